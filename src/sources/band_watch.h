// SPDX-License-Identifier: GPL-3.0-or-later
// The band watch: Get openings run again and again while the user does something else, and a
// desktop notification when the watched band's cell at the current UTC hour rises. Here: the
// periods it may run at, what one run saw of the watched cell, the decision whether that calls
// for a notification, and the texts of the notification and of the caption. No GTK: it neither
// runs queries, keeps time nor notifies.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "sources/openings.h"

// The Every list's items and the period each stands for, in the list's order.
struct WatchPeriod {
    std::string_view label;
    std::chrono::minutes every;
};
inline constexpr std::array<WatchPeriod, 3> kWatchPeriods{{
    {"5 minutes", std::chrono::minutes(5)},
    {"15 minutes", std::chrono::minutes(15)},
    {"30 minutes", std::chrono::minutes(30)},
}};
// The Every list's item at start: 15 minutes.
inline constexpr int kWatchStartPeriod = 1;

// The period of the Every list's item; the start period for an index off the list.
const WatchPeriod& WatchPeriodAt(int index);

// A cell's verdict as the watch ranks it: no spots, not known and no are all "not open"; maybe is
// above them and yes above maybe.
enum class WatchVerdict { NoSpots, NotKnown, No, Maybe, Yes };

// The watch's verdict of a cell of the grid.
WatchVerdict WatchVerdictOf(const OpeningsCell& cell);

// How the cell's recent spots compare with the usual ones at its hour: None where no comparison
// is made (24 hours, an hour the last 3 hours do not touch, no usual paths and no recent spots).
enum class NowAgainstUsual { None, Better, Worse, AsUsual, NotUsualAtThisHour, TooFew };

// The comparison of `band`'s `hour` in `result` for `direction`: for both ways, better or not usual
// when either way is (the news the watch is for), otherwise the first way's that says anything.
NowAgainstUsual NowAgainstUsualAt(const OpeningsResult& result, OpeningsDirection direction,
                                  std::size_t band, int hour);

// What one run of the watch saw of the watched cell: where it is (band, UTC hour, direction, the
// areas and the mode as on screen), its verdict and comparison, and its text as the window shows
// it.
struct WatchedCell {
    std::size_t band = 0;  // an index of kBands
    int hour = 0;
    OpeningsDirection direction = OpeningsDirection::BothWays;
    std::string from;
    std::string to;
    std::string mode;  // as the mode list shows or the user typed it: "PSK31"
    WatchVerdict verdict = WatchVerdict::NoSpots;
    NowAgainstUsual usual = NowAgainstUsual::None;
    std::string text;
};

// True when the verdict went up from one run to the next: from no spots, not known or no to maybe
// or yes, or from maybe to yes.
bool VerdictRose(WatchVerdict before, WatchVerdict after);

// True when the comparison turned to better than usual or to not usual at this hour from anything
// else.
bool TurnedUnusuallyGood(NowAgainstUsual before, NowAgainstUsual after);

struct WatchNotification {
    std::string summary;
    std::string body;
    bool operator==(const WatchNotification&) const = default;
};

// The notification for `cell`: the summary "20m to JO: yes for PSK31" (From me), "20m from JO:
// ..." (To me), "20m to and from JO: ..." (Both ways, whose verdict is the lower of the two ways'),
// ", now better than usual" or ", now heard, not usual at this hour" after it when the comparison
// says so, and the cell's text as the body.
WatchNotification WatchNotificationFor(const WatchedCell& cell);

// The watch's memory from one run to the next, from its switch-on to its switch-off: a new watch
// is a new BandWatch.
class BandWatch {
  public:
    // After a run that brought a result: the notification the watched cell calls for, if any,
    // and the cell remembered for the next run. The first run of the watch only sets what the
    // next compares with; so does the first after the band, the direction, an area or the mode
    // changed, since the grid then already shows the user the new cell. A later run calls for one
    // when the verdict rose against the previous run, or the comparison turned to better than
    // usual or not usual at this hour; but a verdict calls for one only once per cell (band, hour,
    // direction, areas and mode), and so does each of the two comparisons. A run that failed is
    // not shown here: the next one compares with the last that brought a result.
    std::optional<WatchNotification> AfterRun(const WatchedCell& seen);

    // "Notifications not available: MESSAGE" the first time a notification of this watch failed;
    // nothing after that, so the caption says it once.
    std::optional<std::string> AfterNotificationFailed(std::string_view message);

  private:
    // Band, hour, direction, areas and mode.
    using Place =
        std::tuple<std::size_t, int, OpeningsDirection, std::string, std::string, std::string>;

    std::optional<WatchedCell> previous_;
    std::vector<std::pair<Place, WatchVerdict>> verdictsSent_;
    std::vector<std::pair<Place, NowAgainstUsual>> comparisonsSent_;
    bool failureSaid_ = false;
};

// "; watching 20m, next check 22:55 UTC": what the caption ends in while the watch is on.
std::string WatchingCaptionEnd(std::string_view bandLabel,
                               std::chrono::system_clock::time_point nextCheck);

// "Watch: " and a failure of a run, worded as Get openings words its own.
std::string WatchFailureCaption(std::string_view failure);

// "Notifications not available: MESSAGE".
std::string NotificationsNotAvailableText(std::string_view message);
