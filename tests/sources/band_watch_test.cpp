// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the band watch: its periods, which runs call for a notification, and its texts.
#include "sources/band_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t k20m = 7;  // kBands' index
// Another band's index in kBands. The cases move a watched cell from k20m onto it to check that a
// change of band starts the watch afresh.
constexpr std::size_t k40m = 5;

using W = WatchVerdict;
using U = NowAgainstUsual;

// The 20m cell at 22 UTC from FN42 to JO for PSK31, as a run saw it.
WatchedCell Cell(WatchVerdict verdict, NowAgainstUsual usual = U::None) {
    // Each call builds the same band, hour, direction, areas and mode. Successive runs built this
    // way therefore count as one watched cell unless a case changes one of those fields.
    WatchedCell cell;
    cell.band = k20m;
    cell.hour = 22;
    cell.direction = OpeningsDirection::FromMe;
    cell.from = "FN42";
    cell.to = "JO";
    cell.mode = "PSK31";
    cell.verdict = verdict;
    cell.usual = usual;
    // This text is passed through unchanged as a notification's body, which the tests compare
    // against.
    cell.text = "20m 22 UTC, FN42 to JO: 11 spots, median margin 7 dB, 80% between 1 and 12 dB";
    return cell;
}

// There are exactly three periods and kWatchStartPeriod selects the 15 minute one. Indices outside
// 0 to 2, such as -1 or 3, also fall back to that start period rather than failing.
TEST(WatchPeriodTest, TheEveryListsItemsAndItsStart) {
    ASSERT_EQ(kWatchPeriods.size(), 3u);
    EXPECT_EQ(kWatchPeriods[0].label, "5 minutes");
    EXPECT_EQ(kWatchPeriods[0].every, std::chrono::minutes(5));
    EXPECT_EQ(kWatchPeriods[1].label, "15 minutes");
    EXPECT_EQ(kWatchPeriods[1].every, std::chrono::minutes(15));
    EXPECT_EQ(kWatchPeriods[2].label, "30 minutes");
    EXPECT_EQ(kWatchPeriods[2].every, std::chrono::minutes(30));
    EXPECT_EQ(WatchPeriodAt(kWatchStartPeriod).label, "15 minutes");
    EXPECT_EQ(WatchPeriodAt(-1).label, "15 minutes");
    EXPECT_EQ(WatchPeriodAt(3).label, "15 minutes");
}

// Only a Judged state passes the verdict through. NoSpots and NotKnown win over any verdict, so
// NotKnown with Verdict::Yes still yields NotKnown.
TEST(WatchVerdictTest, ACellsStateAndVerdict) {
    const struct {
        CellState state;
        Verdict verdict;
        WatchVerdict expected;
    } cases[] = {
        {CellState::NoSpots, Verdict::No, W::NoSpots},
        {CellState::NotKnown, Verdict::Yes, W::NotKnown},
        {CellState::Judged, Verdict::No, W::No},
        {CellState::Judged, Verdict::Maybe, W::Maybe},
        {CellState::Judged, Verdict::Yes, W::Yes},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WatchVerdictOf({c.state, c.verdict, ""}), c.expected)
            << static_cast<int>(c.state) << " " << static_cast<int>(c.verdict);
    }
}

// A rise needs the new verdict to be Maybe or Yes and the old one to rank below it. Moves among
// NoSpots, NotKnown and No never count, and neither does staying at or falling from Maybe or Yes.
TEST(WatchVerdictTest, RisesOnlyIntoMaybeOrYes) {
    const struct {
        WatchVerdict before;
        WatchVerdict after;
        bool rose;
    } cases[] = {
        {W::NoSpots, W::Maybe, true}, {W::NotKnown, W::Yes, true}, {W::No, W::Maybe, true},
        {W::No, W::Yes, true},        {W::Maybe, W::Yes, true},    {W::NoSpots, W::No, false},
        {W::No, W::NotKnown, false},  {W::NotKnown, W::No, false}, {W::Maybe, W::Maybe, false},
        {W::Yes, W::Yes, false},      {W::Yes, W::Maybe, false},   {W::Maybe, W::NoSpots, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerdictRose(c.before, c.after), c.rose)
            << static_cast<int>(c.before) << " -> " << static_cast<int>(c.after);
    }
}

// This is true only when the new comparison is Better or NotUsualAtThisHour and differs from the
// old one. Better to NotUsualAtThisHour therefore counts, but keeping either value, or landing on
// AsUsual, Worse or TooFew, does not.
TEST(NowAgainstUsualTest, TurnsUnusuallyGoodIntoBetterOrNotUsualAtThisHour) {
    const struct {
        NowAgainstUsual before;
        NowAgainstUsual after;
        bool turned;
    } cases[] = {
        {U::None, U::Better, true},
        {U::AsUsual, U::Better, true},
        {U::Worse, U::NotUsualAtThisHour, true},
        {U::TooFew, U::NotUsualAtThisHour, true},
        {U::Better, U::NotUsualAtThisHour, true},
        {U::Better, U::Better, false},
        {U::NotUsualAtThisHour, U::NotUsualAtThisHour, false},
        {U::None, U::AsUsual, false},
        {U::Better, U::Worse, false},
        {U::AsUsual, U::TooFew, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnedUnusuallyGood(c.before, c.after), c.turned)
            << static_cast<int>(c.before) << " -> " << static_cast<int>(c.after);
    }
}

// The first run only sets the baseline, so even a Yes sends nothing. A later No then Yes is a
// rise, and its notification carries the summary and the cell's text.
TEST(BandWatchTest, ARiseSendsTheCellsSummaryAndTextButTheFirstRunSendsNothing) {
    BandWatch watch;
    EXPECT_EQ(watch.AfterRun(Cell(W::Yes)), std::nullopt);
    EXPECT_EQ(watch.AfterRun(Cell(W::No)), std::nullopt);
    const std::optional<WatchNotification> sent = watch.AfterRun(Cell(W::Yes));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->summary, "20m to JO: yes for PSK31");
    EXPECT_EQ(sent->body, Cell(W::Yes).text);
}

// Each case is one watch's runs in order; `sent` says which of them call for a notification.
TEST(BandWatchTest, RunsThatCallForANotification) {
    // Copies the cell with only its hour changed. The cases show that a new hour keeps the
    // previous run as the baseline but forgets what was already sent.
    auto at = [](WatchedCell cell, int hour) {
        cell.hour = hour;
        return cell;
    };
    // Copies the cell with only its band changed. Unlike an hour change, this makes the run the
    // first one of a new cell, so it sends nothing.
    auto on = [](WatchedCell cell, std::size_t band) {
        cell.band = band;
        return cell;
    };
    // Each of these three differs from Cell in exactly one key field: direction, destination area
    // or mode. A run with any of them is treated as a first run and sends nothing.
    WatchedCell toMe = Cell(W::Yes);
    toMe.direction = OpeningsDirection::ToMe;
    WatchedCell otherArea = Cell(W::Yes);
    otherArea.to = "JA";
    WatchedCell otherMode = Cell(W::Yes);
    otherMode.mode = "CW";
    const struct {
        const char* name;
        std::vector<WatchedCell> runs;
        // Written as 0 and 1 in the cases. "Not again for the same verdict" shows a verdict
        // already sent for this hour is not sent again after a dip. "A rise once sent, then better
        // than usual" shows rises and unusual comparisons are tracked apart, so each can send
        // once.
        std::vector<bool> sent;
    } cases[] = {
        {"no spots, maybe, yes", {Cell(W::NoSpots), Cell(W::Maybe), Cell(W::Yes)}, {0, 1, 1}},
        {"not known to maybe", {Cell(W::NotKnown), Cell(W::Maybe)}, {0, 1}},
        {"nothing new", {Cell(W::No), Cell(W::Yes), Cell(W::Yes)}, {0, 1, 0}},
        {"a fall", {Cell(W::Yes), Cell(W::Maybe), Cell(W::No)}, {0, 0, 0}},
        {"no to no spots", {Cell(W::No), Cell(W::NoSpots), Cell(W::NotKnown)}, {0, 0, 0}},
        {"not again for the same verdict",
         {Cell(W::No), Cell(W::Yes), Cell(W::Maybe), Cell(W::Yes)},
         {0, 1, 0, 0}},
        {"the next hour opens", {at(Cell(W::No), 22), at(Cell(W::Yes), 23)}, {0, 1}},
        {"the next hour is as open", {at(Cell(W::Yes), 22), at(Cell(W::Yes), 23)}, {0, 0}},
        {"the same verdict at another hour",
         {at(Cell(W::No), 22), at(Cell(W::Yes), 22), at(Cell(W::No), 23), at(Cell(W::Yes), 23)},
         {0, 1, 0, 1}},
        {"moved to another band", {Cell(W::No), on(Cell(W::Yes), k40m)}, {0, 0}},
        {"moved, then a rise there",
         {Cell(W::No), on(Cell(W::No), k40m), on(Cell(W::Yes), k40m)},
         {0, 0, 1}},
        {"another direction", {Cell(W::No), toMe}, {0, 0}},
        {"another area", {Cell(W::No), otherArea}, {0, 0}},
        {"another mode", {Cell(W::No), otherMode}, {0, 0}},
        {"better than usual", {Cell(W::No, U::AsUsual), Cell(W::No, U::Better)}, {0, 1}},
        {"not usual at this hour", {Cell(W::NoSpots), Cell(W::No, U::NotUsualAtThisHour)}, {0, 1}},
        {"still better than usual", {Cell(W::No, U::Better), Cell(W::No, U::Better)}, {0, 0}},
        {"worse than usual", {Cell(W::Yes, U::AsUsual), Cell(W::Yes, U::Worse)}, {0, 0}},
        {"better again",
         {Cell(W::No), Cell(W::No, U::Better), Cell(W::No), Cell(W::No, U::Better)},
         {0, 1, 0, 0}},
        {"a rise once sent, then better than usual",
         {Cell(W::No), Cell(W::Yes), Cell(W::Yes, U::Better)},
         {0, 1, 1}},
    };
    for (const auto& c : cases) {
        // Every case starts from a new watch so no baseline or record of sent notifications leaks
        // from one case into the next.
        BandWatch watch;
        for (std::size_t run = 0; run < c.runs.size(); ++run) {
            EXPECT_EQ(watch.AfterRun(c.runs[run]).has_value(), c.sent[run])
                << c.name << ", run " << run + 1;
        }
    }
}

// Only the first failure on a watch returns text; later failures return nothing even with a
// different reason. The state belongs to the instance, so a fresh BandWatch reports again.
TEST(BandWatchTest, SaysOnceThatNotificationsAreNotAvailable) {
    BandWatch watch;
    EXPECT_EQ(watch.AfterNotificationFailed("no service"),
              "Notifications not available: no service");
    EXPECT_EQ(watch.AfterNotificationFailed("no service"), std::nullopt);
    EXPECT_EQ(watch.AfterNotificationFailed("another reason"), std::nullopt);
    EXPECT_EQ(BandWatch().AfterNotificationFailed("no service"),
              "Notifications not available: no service");
}

// The summary reads band, then "to", "from" or "to and from" by direction, then area, verdict word
// and mode. A comparison is appended only for Better and NotUsualAtThisHour; None, AsUsual, Worse
// and TooFew add nothing.
TEST(WatchNotificationTest, SummaryNamesBandWayVerdictModeAndAnUnusualComparison) {
    auto cell = [](OpeningsDirection direction, WatchVerdict verdict, NowAgainstUsual usual) {
        WatchedCell watched = Cell(verdict, usual);
        watched.direction = direction;
        return watched;
    };
    using D = OpeningsDirection;
    const struct {
        WatchedCell cell;
        std::string summary;
    } cases[] = {
        {cell(D::FromMe, W::Yes, U::None), "20m to JO: yes for PSK31"},
        {cell(D::ToMe, W::Maybe, U::AsUsual), "20m from JO: maybe for PSK31"},
        {cell(D::BothWays, W::Yes, U::Worse), "20m to and from JO: yes for PSK31"},
        {cell(D::FromMe, W::Maybe, U::Better), "20m to JO: maybe for PSK31, now better than usual"},
        {cell(D::ToMe, W::NoSpots, U::NotUsualAtThisHour),
         "20m from JO: no spots for PSK31, now heard, not usual at this hour"},
        {cell(D::FromMe, W::NotKnown, U::TooFew), "20m to JO: not known for PSK31"},
        {cell(D::FromMe, W::No, U::Better), "20m to JO: no for PSK31, now better than usual"},
    };
    for (const auto& c : cases) {
        const WatchNotification notification = WatchNotificationFor(c.cell);
        EXPECT_EQ(notification.summary, c.summary);
        EXPECT_EQ(notification.body, c.cell.text);
    }
}

TEST(WatchCaptionTest, NextCheckInUtcMinutesTheFailurePrefixAndNoNotifications) {
    using namespace std::chrono;
    const sys_days day = 2026y / December / 14;
    // The time given is itself the next check time. It prints as zero-padded hours and minutes in
    // UTC, so the 40 seconds are dropped and a time 5 minutes past midnight prints 00:05.
    EXPECT_EQ(WatchingCaptionEnd("20m", day + hours(22) + minutes(55) + seconds(40)),
              "; watching 20m, next check 22:55 UTC");
    EXPECT_EQ(WatchingCaptionEnd("160m", day + minutes(5)),
              "; watching 160m, next check 00:05 UTC");
    EXPECT_EQ(WatchFailureCaption("Openings not available: wspr.live is busy"),
              "Watch: Openings not available: wspr.live is busy");
    // This is the same wording AfterNotificationFailed returns on a watch's first failure.
    EXPECT_EQ(NotificationsNotAvailableText("Could not connect: No such file or directory"),
              "Notifications not available: Could not connect: No such file or directory");
}

}  // namespace
