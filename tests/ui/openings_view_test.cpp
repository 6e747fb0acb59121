// SPDX-License-Identifier: GPL-3.0-or-later
// The openings window's view as a value: the caption of each thing the window may hold, and the
// clock's arithmetic behind the current hour.
#include "ui/openings_view.h"

#include <gtest/gtest.h>

namespace {

TEST(OpeningsView, MillisecondsToTheNextHourTurn) {
    struct Case {
        int64_t now;
        int64_t expected;
    };
    const int64_t hour = 3600 * 1000;
    for (const Case& c :
         {Case{0, hour}, Case{1, hour - 1}, Case{hour - 1, 1},
          Case{20000LL * 24 * hour + 14 * hour + 59 * 60 * 1000, 60 * 1000}, Case{-1, 1}}) {
        EXPECT_EQ(MillisecondsToNextHour(c.now), c.expected) << c.now;
    }
}

TEST(OpeningsView, UtcHourOfATime) {
    EXPECT_EQ(UtcHourOf(0), 0);
    EXPECT_EQ(UtcHourOf(20000LL * 86400 + 23 * 3600 + 3599), 23);
    EXPECT_EQ(UtcHourOf(-1), 23);
}

TEST(OpeningsView, TheCaptionSaysWhatTheWindowHolds) {
    OpeningsChoices choices;
    choices.from = LocatorArea::Of("fn42hn");
    choices.to = LocatorArea::Of("ja");
    const KeptOpenings kept{{LocatorArea::Checked("FN42"), LocatorArea::Checked("JA")},
                            1728050400};  // 2024-10-04 14:00 UTC
    const Station station;
    const MeasurementHeld notMeasured;
    const StationJudged mine{station, 0, notMeasured};
    struct Case {
        OpeningsHeld held;
        std::string caption;
        bool grid;
    };
    for (const Case& c : {
             Case{OpeningsHeld{}, "", false},
             Case{OpeningsHeld::NoneYet(), "No openings yet from FN42 to JA: press Get openings",
                  false},
             Case{OpeningsHeld::NotAvailable("busy"), "Openings not available: busy", false},
             Case{OpeningsHeld::Result(kept, true),
                  "Saved at 2024-10-04 14:00 UTC: 0 spots from FN42 to JA, 0 from JA to FN42",
                  true},
             Case{OpeningsHeld::Result(kept, false),
                  "Last 30 days on wspr.live: 0 spots from FN42 to JA, 0 from JA to FN42", true},
         }) {
        const OpeningsView view = OpeningsViewOf(c.held, mine, choices, kept.arrived);
        EXPECT_EQ(view.caption, c.caption);
        EXPECT_EQ(!view.cells.empty(), c.grid) << c.caption;
        EXPECT_EQ(view.currentHour, 14);
    }
    choices.to = LocatorArea::Of("J");
    EXPECT_EQ(OpeningsViewOf(OpeningsHeld::NoneYet(), mine, choices, 0).caption, "");
}

}  // namespace
