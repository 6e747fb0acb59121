// SPDX-License-Identifier: GPL-3.0-or-later
// The band watch's periods, its decision after each run and its texts.
#include "sources/band_watch.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// No spots, not known and no are alike to the watch: the band is not open.
int Rank(WatchVerdict verdict) {
    // The three not-open verdicts share rank 0, so VerdictRose sees no spots to no as no rise, but
    // no to maybe as one.
    switch (verdict) {
        case WatchVerdict::Maybe:
            return 1;
        case WatchVerdict::Yes:
            return 2;
        case WatchVerdict::NoSpots:
        case WatchVerdict::NotKnown:
        case WatchVerdict::No:
            break;
    }
    return 0;
}

// The empty return is reached only by a value outside the enum.
std::string_view VerdictWords(WatchVerdict verdict) {
    switch (verdict) {
        case WatchVerdict::NoSpots:
            return "no spots";
        case WatchVerdict::NotKnown:
            return "not known";
        case WatchVerdict::No:
            return "no";
        case WatchVerdict::Maybe:
            return "maybe";
        case WatchVerdict::Yes:
            return "yes";
    }
    return "";
}

bool UnusuallyGood(NowAgainstUsual usual) {
    return usual == NowAgainstUsual::Better || usual == NowAgainstUsual::NotUsualAtThisHour;
}

// "to JO", "from JO", "to and from JO": the way the cell looks from the own area.
std::string WayTo(OpeningsDirection direction, const std::string& to) {
    // FromMe paths leave the own area, so the cell is written "to"; ToMe "from".
    switch (direction) {
        case OpeningsDirection::FromMe:
            return "to " + to;
        case OpeningsDirection::ToMe:
            return "from " + to;
        case OpeningsDirection::BothWays:
            break;
    }
    return "to and from " + to;
}

// The same band, direction, areas and mode: the runs look at the same thing.
bool SameWatch(const WatchedCell& a, const WatchedCell& b) {
    // Hour, verdict, comparison and text are not compared: the same watch at a new UTC hour still
    // compares with the previous run.
    return a.band == b.band && a.direction == b.direction && a.from == b.from && a.to == b.to &&
           a.mode == b.mode;
}

// True, and `key` remembered, when `sent` does not hold it yet.
template <typename Key>
bool FirstTime(std::vector<Key>& sent, Key key) {
    // A linear search; a key already present is never stored twice.
    if (std::find(sent.begin(), sent.end(), key) != sent.end()) {
        return false;
    }
    sent.push_back(std::move(key));
    return true;
}

}  // namespace

// A negative index or one of 3 and above falls back to the 15-minute start item.
const WatchPeriod& WatchPeriodAt(int index) {
    if (index < 0 || index >= static_cast<int>(kWatchPeriods.size())) {
        return kWatchPeriods[kWatchStartPeriod];
    }
    return kWatchPeriods[static_cast<std::size_t>(index)];
}

// Only a judged cell's verdict field counts; no spots and not known decide before it.
WatchVerdict WatchVerdictOf(const OpeningsCell& cell) {
    switch (cell.state) {
        case CellState::NoSpots:
            return WatchVerdict::NoSpots;
        case CellState::NotKnown:
            return WatchVerdict::NotKnown;
        case CellState::Judged:
            break;
    }
    switch (cell.verdict) {
        case Verdict::No:
            return WatchVerdict::No;
        case Verdict::Maybe:
            return WatchVerdict::Maybe;
        case Verdict::Yes:
            break;
    }
    return WatchVerdict::Yes;
}

bool VerdictRose(WatchVerdict before, WatchVerdict after) {
    return Rank(after) > Rank(before);
}

// A change is needed: better on two runs in a row notifies once; better to not usual at this hour
// notifies again.
bool TurnedUnusuallyGood(NowAgainstUsual before, NowAgainstUsual after) {
    return after != before && UnusuallyGood(after);
}

// For band 7, FromMe, to JO, Yes, PSK31 and Better: "20m to JO: yes for PSK31, now better than
// usual".
WatchNotification WatchNotificationFor(const WatchedCell& cell) {
    std::string summary = std::string(kBands[cell.band].label) + " " +
                          WayTo(cell.direction, cell.to) + ": " +
                          std::string(VerdictWords(cell.verdict)) + " for " + cell.mode;
    if (cell.usual == NowAgainstUsual::Better) {
        summary += ", now better than usual";
    } else if (cell.usual == NowAgainstUsual::NotUsualAtThisHour) {
        summary += ", now heard, not usual at this hour";
    }
    return {summary, cell.text};
}

std::optional<WatchNotification> BandWatch::AfterRun(const WatchedCell& seen) {
    // The seen cell becomes previous_ whatever comes of it, so the next run compares with this one
    // even if nothing is sent.
    const std::optional<WatchedCell> previous = std::exchange(previous_, seen);
    if (!previous || !SameWatch(*previous, seen)) {
        return std::nullopt;
    }
    // The key holds the hour, so the same rise at a later hour notifies again.
    const Place place{seen.band, seen.hour, seen.direction, seen.from, seen.to, seen.mode};
    // && short-circuits, so a key is remembered only for a rise; a verdict falling and rising back
    // to yes at this place stays silent for its verdict.
    const bool rose = VerdictRose(previous->verdict, seen.verdict) &&
                      FirstTime(verdictsSent_, std::pair{place, seen.verdict});
    // Evaluated even when rose is true, so both keys are remembered for one notification.
    const bool turned = TurnedUnusuallyGood(previous->usual, seen.usual) &&
                        FirstTime(comparisonsSent_, std::pair{place, seen.usual});
    if (!rose && !turned) {
        return std::nullopt;
    }
    return WatchNotificationFor(seen);
}

std::optional<std::string> BandWatch::AfterNotificationFailed(std::string_view message) {
    // exchange sets the flag and hands back the old one: the first failure gets the text, each
    // later one nothing.
    if (std::exchange(failureSaid_, true)) {
        return std::nullopt;
    }
    return NotificationsNotAvailableText(message);
}

namespace {

NowAgainstUsual NowAgainstUsualOf(const HourComparison& c) {
    // No usual paths at this hour: any recent path is news; none leaves nothing to compare.
    if (c.usualPaths == 0) {
        return c.recentPaths > 0 ? NowAgainstUsual::NotUsualAtThisHour : NowAgainstUsual::None;
    }
    // Fewer heard paths than kComparedPaths are too few to judge, whatever the delta.
    if (c.heardPaths < kComparedPaths) {
        return NowAgainstUsual::TooFew;
    }
    // A delta at or beyond the spread either way decides; one strictly inside is as usual.
    if (c.delta >= kUsualSpreadDb) {
        return NowAgainstUsual::Better;
    }
    return c.delta <= -kUsualSpreadDb ? NowAgainstUsual::Worse : NowAgainstUsual::AsUsual;
}

}  // namespace

NowAgainstUsual NowAgainstUsualAt(const OpeningsResult& result, OpeningsDirection direction,
                                  std::size_t band, int hour) {
    const auto at = [&](PathWay way) {
        return NowAgainstUsualOf(result.comparisons[band][static_cast<std::size_t>(way)]
                                                   [static_cast<std::size_t>(hour)]);
    };
    switch (direction) {
        case OpeningsDirection::FromMe:
            return at(PathWay::AToB);
        case OpeningsDirection::ToMe:
            return at(PathWay::BToA);
        case OpeningsDirection::BothWays:
            break;
    }
    // Better is looked for first, so Better on one way beats not usual on the other; AToB Worse
    // and BToA NotUsualAtThisHour gives NotUsualAtThisHour.
    const NowAgainstUsual aToB = at(PathWay::AToB);
    const NowAgainstUsual bToA = at(PathWay::BToA);
    for (const NowAgainstUsual news :
         {NowAgainstUsual::Better, NowAgainstUsual::NotUsualAtThisHour}) {
        if (aToB == news || bToA == news) {
            return news;
        }
    }
    // Else AToB unless it is None: AsUsual and Worse gives AsUsual.
    return aToB != NowAgainstUsual::None ? aToB : bToA;
}

std::string WatchingCaptionEnd(std::string_view bandLabel,
                               std::chrono::system_clock::time_point nextCheck) {
    using namespace std::chrono;
    // Seconds are dropped, then whole days, leaving the UTC time of day: 22:55:40 reads 22:55.
    const auto minute = floor<minutes>(nextCheck);
    const hh_mm_ss time{minute - floor<days>(minute)};
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02ld:%02ld", static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return "; watching " + std::string(bandLabel) + ", next check " + clock + " UTC";
}

std::string WatchFailureCaption(std::string_view failure) {
    return "Watch: " + std::string(failure);
}

std::string NotificationsNotAvailableText(std::string_view message) {
    return "Notifications not available: " + std::string(message);
}
