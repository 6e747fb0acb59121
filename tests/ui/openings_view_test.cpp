// SPDX-License-Identifier: GPL-3.0-or-later
// The openings window's view as a value: the caption of each thing the window may hold, the
// legend of the grid's looks, and the clock's arithmetic behind the current hour.
#include "ui/openings_view.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cstdio>
#include <string>

#include "ui/verdict_colour.h"

namespace {

// Each case gives a time in milliseconds since the epoch and the wait until the next whole UTC
// hour. A time exactly on the hour waits a full hour, not zero.
TEST(OpeningsView, MillisecondsToTheNextHourTurn) {
    struct Case {
        int64_t now;
        int64_t expected;
    };
    const int64_t hour = 3600 * 1000;
    // The large case is 14:59:00 on some day, which leaves one minute (60000 ms). The case at -1
    // shows that times before the epoch count from the hour below, so one millisecond remains.
    for (const Case& c :
         {Case{0, hour}, Case{1, hour - 1}, Case{hour - 1, 1},
          Case{20000LL * 24 * hour + 14 * hour + 59 * 60 * 1000, 60 * 1000}, Case{-1, 1}}) {
        EXPECT_EQ(MillisecondsToNextHour(c.now), c.expected) << c.now;
    }
}

// UtcHourOf takes seconds, not milliseconds. The second case is the last second of an hour 23, and
// -1 second falls in hour 23 of the day before.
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
    // The station and its measurement are default-made; the captions checked here depend only on
    // what is held and on the chosen areas.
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
        // The time passed is kept.arrived, so every case, even one holding nothing, reports hour
        // 14 as the current hour.
        const OpeningsView view = OpeningsViewOf(c.held, mine, choices, kept.arrived);
        EXPECT_EQ(view.caption, c.caption);
        // Only the two results build grid cells; the empty, not-yet and not-available states give
        // a caption alone.
        EXPECT_EQ(!view.cells.empty(), c.grid) << c.caption;
        EXPECT_EQ(view.currentHour, 14);
    }
    // A one-letter destination with now at 0 gives an empty caption, even for the not-yet state
    // that gave text with two full areas.
    choices.to = LocatorArea::Of("J");
    EXPECT_EQ(OpeningsViewOf(OpeningsHeld::NoneYet(), mine, choices, 0).caption, "");
}

}  // namespace

namespace {

std::string HexOf(const gtkpp::Rgb& colour) {
    // Eight bytes hold the hash, six hex digits and the terminating null.
    char text[8];
    // Each channel in 0..1 is scaled to 0..255 and rounded by adding 0.5 before truncation, so 0.5
    // becomes 128.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(colour.r * 255 + 0.5),
                  static_cast<int>(colour.g * 255 + 0.5), static_cast<int>(colour.b * 255 + 0.5));
    return text;
}

// The legend names every look of the grid, each verdict in the colour the grid fills it with, and
// is markup a label takes.
TEST(OpeningsLegend, NamesEveryLookInTheGridsColours) {
    const std::string markup = OpeningsLegendMarkup();
    char* plain = nullptr;
    GError* error = nullptr;
    // An accelerator marker of 0 turns off underscore handling, so the parsed text is exactly what
    // a label shows. Pango allocates plain, and it is freed below.
    ASSERT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, &plain, nullptr, &error))
        << (error ? error->message : "");
    EXPECT_STREQ(plain,
                 "\u25a0\u00a0no   \u25a0\u00a0maybe   \u25a0\u00a0yes   \u25a1\u00a0no spots   "
                 "\u25a8\u00a0not known\n\u25b2\u00a0now better than usual   \u25bc\u00a0now "
                 "worse than usual");
    g_free(plain);
    for (const Verdict verdict : {Verdict::No, Verdict::Maybe, Verdict::Yes}) {
        // The colour must appear as a quoted attribute value, so the same hex digits elsewhere in
        // the text do not count.
        EXPECT_NE(markup.find("\"" + HexOf(VerdictColour(verdict)) + "\""), std::string::npos);
    }
}

}  // namespace
