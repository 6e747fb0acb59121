// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the openings grid's cells, texts, caption and first selection.
#include "sources/openings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sources/band_rows.h"

namespace {

constexpr std::size_t k20m = BandRow("20m");
constexpr std::size_t k40m = BandRow("40m");
constexpr std::size_t kLf = BandRow("LF");

// FN42 and JO without spots.
OpeningsResult NoSpots() {
    // Only the two areas are set; the span keeps its default, which the caption test shows as 30
    // days.
    return {LocatorArea::Checked("FN42"), LocatorArea::Checked("JO")};
}

// FN42 and JO over the last 30 days: 20m at 14 UTC both ways, 40m at 21 UTC from FN42 only.
OpeningsResult AResult() {
    OpeningsResult result = NoSpots();
    // Figures are {count, p10, median, p90} of SNR minus power. With kOffset, -82, -74, -66 give
    // margins -5, 3 and 11. Back, -70, -65, -60 give 7, 12, 17. The 40m line gives 7, 16, 22.
    result.figures[k20m][0][14] = {11, -82, -74, -66};
    result.figures[k20m][1][14] = {4, -70, -65, -60};
    result.figures[k40m][0][21] = {3, -70, -61, -55};
    return result;
}

// With own power 50 dBm, no gains and WSPR (-27): margin = figure + 77. The figures above are
// chosen for margins 3 (median), -5, 11 and 12; 16 on 40m.
constexpr int64_t kOffset = 77;
// The typed station's offsets, with kOffset for every band and both ways and nothing measured.
const StationOffsets kTyped = TypedStationOffsets(kOffset);

// 2026-12-14 22:36:30 UTC.
constexpr int64_t kNewestSpot = 1797287790;

// A verdict comes from the median's margin alone: 3 gives maybe though p90 reaches 11. When one
// way has no spots the both-ways cell is not known. A cell with no spots names only band and hour.
TEST(OpeningsCellTest, EachDirectionGivesItsTextAndVerdict) {
    const OpeningsResult result = AResult();
    const struct {
        OpeningsDirection direction;
        std::size_t band;
        int hour;
        CellState state;
        Verdict verdict;
        std::string text;
    } cases[] = {
        {OpeningsDirection::FromMe, k20m, 14, CellState::Judged, Verdict::Maybe,
         "20m 14 UTC, FN42 to JO: 11 spots, median margin 3 dB, 80% between -5 and 11 dB: maybe"},
        {OpeningsDirection::ToMe, k20m, 14, CellState::Judged, Verdict::Yes,
         "20m 14 UTC, JO to FN42: 4 spots, median margin 12 dB, 80% between 7 and 17 dB: yes"},
        {OpeningsDirection::BothWays, k20m, 14, CellState::Judged, Verdict::Maybe,
         "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 3 dB; JO to FN42: 4 "
         "spots, median margin 12 dB)"},
        {OpeningsDirection::BothWays, k40m, 21, CellState::NotKnown, Verdict::No,
         "40m 21 UTC, both ways: not known (FN42 to JO: 3 spots, median margin 16 dB; JO to "
         "FN42: no spots)"},
        {OpeningsDirection::FromMe, k40m, 21, CellState::Judged, Verdict::Yes,
         "40m 21 UTC, FN42 to JO: 3 spots, median margin 16 dB, 80% between 7 and 22 dB: yes"},
        {OpeningsDirection::ToMe, k40m, 21, CellState::NoSpots, Verdict::No,
         "40m 21 UTC: no spots"},
        {OpeningsDirection::BothWays, k20m, 17, CellState::NoSpots, Verdict::No,
         "20m 17 UTC: no spots"},
        {OpeningsDirection::FromMe, kLf, 3, CellState::NoSpots, Verdict::No, "LF 03 UTC: no spots"},
        // Two digits on either side of ten.
        {OpeningsDirection::FromMe, k20m, 9, CellState::NoSpots, Verdict::No,
         "20m 09 UTC: no spots"},
        {OpeningsDirection::FromMe, k20m, 10, CellState::NoSpots, Verdict::No,
         "20m 10 UTC: no spots"},
    };
    // The verdict is checked only for judged cells; for the others the expected verdict is a
    // placeholder.
    for (const auto& c : cases) {
        const OpeningsCell cell = OpeningsCellAt(result, c.direction, c.band, c.hour, kTyped);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.state, c.state) << c.text;
        if (c.state == CellState::Judged) {
            EXPECT_EQ(cell.verdict, c.verdict) << c.text;
        }
    }
}

// Both ways takes the lower of the two medians' verdicts, at the rule's edges: -1 no, 0 and 5
// maybe, 6 yes.
TEST(OpeningsCellTest, BothWaysTakesTheLowerVerdictOfTheTwoMedians) {
    const struct {
        int64_t aToB;
        int64_t bToA;
        Verdict verdict;
    } cases[] = {
        {6, 6, Verdict::Yes}, {6, 5, Verdict::Maybe}, {0, 20, Verdict::Maybe},
        {-1, 6, Verdict::No}, {30, -1, Verdict::No},  {5, 0, Verdict::Maybe},
    };
    for (const auto& c : cases) {
        OpeningsResult result = AResult();
        // Count 2 with p10, median and p90 all set to the wanted margin minus kOffset. Adding the
        // offset back makes each median's margin exactly the case's number, for example 6 and 5
        // giving yes and maybe, so maybe.
        result.figures[k20m][0][14] = {2, c.aToB - kOffset, c.aToB - kOffset, c.aToB - kOffset};
        result.figures[k20m][1][14] = {2, c.bToA - kOffset, c.bToA - kOffset, c.bToA - kOffset};
        const OpeningsCell cell =
            OpeningsCellAt(result, OpeningsDirection::BothWays, k20m, 14, kTyped);
        EXPECT_EQ(cell.state, CellState::Judged);
        EXPECT_EQ(cell.verdict, c.verdict) << c.aToB << " " << c.bToA;
    }
}

TEST(OpeningsCellTest, OneSpotIsOneSpotAndAModeWithoutRequirementGivesNoVerdict) {
    OpeningsResult result = AResult();
    // -74 + 77 = 3, and a count of 1 takes the singular.
    result.figures[k20m][0][14] = {1, -74, -74, -74};
    EXPECT_EQ(OpeningsCellAt(result, OpeningsDirection::FromMe, k20m, 14, kTyped).text,
              "20m 14 UTC, FN42 to JO: 1 spot, median margin 3 dB, 80% between 3 and 3 dB: maybe");
    // Without a mode's requirement there is no offset, so the cell is not known and its text keeps
    // only the counts.
    const OpeningsCell unknown = OpeningsCellAt(result, OpeningsDirection::FromMe, k20m, 14,
                                                TypedStationOffsets(std::nullopt));
    EXPECT_EQ(unknown.state, CellState::NotKnown);
    EXPECT_EQ(unknown.text, "20m 14 UTC, FN42 to JO: 1 spot: unknown mode");
    EXPECT_EQ(OpeningsCellAt(result, OpeningsDirection::BothWays, k20m, 14,
                             TypedStationOffsets(std::nullopt))
                  .text,
              "20m 14 UTC, both ways: unknown mode (FN42 to JO: 1 spot; JO to FN42: 4 spots)");
}

// A measured side takes the typed gains' place in its way's margins and says so after the cell;
// here the typed station has no gains, so sending -3 dB gives 77 - 3 and hearing +2 dB 77 + 2.
TEST(OpeningsCellTest, AWayWithAMeasuredSideEndsWithTheMeasuredNote) {
    const OpeningsResult result = AResult();
    StationOffsets both = kTyped;
    // WayOffset pairs the offset used for that way's margins with the measured dB. Sending 77 - 3
    // = 74 and hearing 77 + 2 = 79. Only the 20m row changes, so 40m cells keep the typed offsets
    // and add no note.
    both[k20m] = {WayOffset{74, -3}, WayOffset{79, 2}};
    StationOffsets sending = kTyped;
    sending[k20m][0] = {74, -3};
    StationOffsets even = kTyped;
    // Hearing measured at 0 dB leaves the offset at 77. The margins are unchanged but the note
    // still appears, because a side that is measured is always named.
    even[k20m][1] = {77, 0};
    const struct {
        const StationOffsets& offsets;
        OpeningsDirection direction;
        std::size_t band;
        int hour;
        std::string text;
    } cases[] = {
        {both, OpeningsDirection::FromMe, k20m, 14,
         "20m 14 UTC, FN42 to JO: 11 spots, median margin 0 dB, 80% between -8 and 8 dB: maybe "
         "(my station measured: -3 dB)"},
        {both, OpeningsDirection::ToMe, k20m, 14,
         "20m 14 UTC, JO to FN42: 4 spots, median margin 14 dB, 80% between 9 and 19 dB: yes "
         "(my station measured: +2 dB)"},
        {both, OpeningsDirection::BothWays, k20m, 14,
         "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 0 dB; JO to FN42: 4 "
         "spots, median margin 14 dB) (my station measured: sending -3 dB, hearing +2 dB)"},
        {sending, OpeningsDirection::BothWays, k20m, 14,
         "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 0 dB; JO to FN42: 4 "
         "spots, median margin 12 dB) (my station measured: sending -3 dB, hearing not measured)"},
        // Hearing not measured: the typed station's cell, nothing added.
        {sending, OpeningsDirection::ToMe, k20m, 14,
         "20m 14 UTC, JO to FN42: 4 spots, median margin 12 dB, 80% between 7 and 17 dB: yes"},
        {even, OpeningsDirection::ToMe, k20m, 14,
         "20m 14 UTC, JO to FN42: 4 spots, median margin 12 dB, 80% between 7 and 17 dB: yes "
         "(my station measured: 0 dB)"},
        {both, OpeningsDirection::FromMe, k20m, 17, "20m 17 UTC: no spots"},
        {both, OpeningsDirection::FromMe, k40m, 21,
         "40m 21 UTC, FN42 to JO: 3 spots, median margin 16 dB, 80% between 7 and 22 dB: yes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpeningsCellAt(result, c.direction, c.band, c.hour, c.offsets).text, c.text);
    }
    // The description uses the same per-cell texts, with 40m before 20m, so the measured note
    // appears only on the 20m line.
    EXPECT_EQ(OpeningsDescription(result, OpeningsDirection::FromMe, both),
              "40m 21 UTC, FN42 to JO: 3 spots, median margin 16 dB, 80% between 7 and 22 dB: yes\n"
              "20m 14 UTC, FN42 to JO: 11 spots, median margin 0 dB, 80% between -8 and 8 dB: "
              "maybe (my station measured: -3 dB)");
}

// Two one-spot cells at margin 0 (-77 + 77) are added, one each way. Bands go in row order, so 40m
// precedes 20m, and hours go up within each band. Both ways lists any cell where either way has
// spots.
TEST(OpeningsDescriptionTest, ListsTheCellsWithSpotsBandsFirstThenHours) {
    OpeningsResult result = AResult();
    result.figures[k20m][1][2] = {1, -77, -77, -77};
    result.figures[k20m][0][23] = {1, -77, -77, -77};
    EXPECT_EQ(OpeningsDescription(result, OpeningsDirection::FromMe, kTyped),
              "40m 21 UTC, FN42 to JO: 3 spots, median margin 16 dB, 80% between 7 and 22 dB: yes\n"
              "20m 14 UTC, FN42 to JO: 11 spots, median margin 3 dB, 80% between -5 and 11 dB: "
              "maybe\n"
              "20m 23 UTC, FN42 to JO: 1 spot, median margin 0 dB, 80% between 0 and 0 dB: maybe");
    EXPECT_EQ(OpeningsDescription(result, OpeningsDirection::ToMe, kTyped),
              "20m 02 UTC, JO to FN42: 1 spot, median margin 0 dB, 80% between 0 and 0 dB: maybe\n"
              "20m 14 UTC, JO to FN42: 4 spots, median margin 12 dB, 80% between 7 and 17 dB: yes");
    EXPECT_EQ(OpeningsDescription(result, OpeningsDirection::BothWays, kTyped),
              "40m 21 UTC, both ways: not known (FN42 to JO: 3 spots, median margin 16 dB; JO to "
              "FN42: no spots)\n"
              "20m 02 UTC, both ways: not known (FN42 to JO: no spots; JO to FN42: 1 spot, median "
              "margin 0 dB)\n"
              "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 3 dB; JO to FN42: "
              "4 spots, median margin 12 dB)\n"
              "20m 23 UTC, both ways: not known (FN42 to JO: 1 spot, median margin 0 dB; JO to "
              "FN42: no spots)");
    // With no spots anywhere the description is empty, not a line of "no spots".
    EXPECT_EQ(OpeningsDescription(NoSpots(), OpeningsDirection::BothWays, kTyped), "");
}

TEST(OpeningsCaptionTest, CountsEachWayAndNamesTheSpan) {
    OpeningsResult result = AResult();
    result.newestSpot = kNewestSpot;
    // 11 + 3 = 14 from FN42 to JO; 4 back. The newest spot's time loses its seconds, so 22:36:30
    // shows as 22:36.
    EXPECT_EQ(OpeningsCaption(result),
              "Last 30 days on wspr.live: 14 spots from FN42 to JO, 4 from JO to FN42; spots to "
              "22:36 UTC");
    result.span = 0;
    result.figures = {};
    result.figures[k20m][0][1] = {1, 0, 0, 0};
    result.figures[k20m][1][1] = {1, 0, 0, 0};
    EXPECT_EQ(OpeningsCaption(result),
              "Last 24 hours on wspr.live: 1 spot from FN42 to JO, 1 from JO to FN42; spots to "
              "22:36 UTC");
    result.span = 1;
    result.figures = {};
    // Without a newest spot the "spots to" clause is left out, and zero counts stay plural.
    result.newestSpot.reset();
    EXPECT_EQ(OpeningsCaption(result),
              "Last 7 days on wspr.live: 0 spots from FN42 to JO, 0 from JO to FN42");
    EXPECT_EQ(OpeningsNotAvailableCaption("Get openings cancelled"),
              "Openings not available: Get openings cancelled");
}

// Each shown way's comparison ends the cell's text, after what the figures say; both ways name
// each way that has something to compare.
TEST(OpeningsCellTest, TheComparisonEndsTheTextAndMarksTheCell) {
    OpeningsResult result = AResult();
    // Comparisons are {usual paths, usual paths heard, dB difference, paths heard now}. Here {9,
    // 5, 4, 6} reads as 4 dB better, with 5 of 9 heard. A difference of 0 reads as usual. Zero
    // usual paths reads as heard but not usual, counting the paths heard now.
    result.comparisons[k20m][0][14] = {9, 5, 4, 6};
    result.comparisons[k20m][1][14] = {4, 3, 0, 3};
    result.comparisons[k40m][0][21] = {0, 0, 0, 3};
    // A comparison where the figures have no spots still appends. With one usual path it says too
    // few to compare and leaves the cell unmarked despite its -5.
    result.comparisons[k20m][0][15] = {1, 1, -5, 1};  // no spots in the figures: a later reply
    const struct {
        OpeningsDirection direction;
        std::size_t band;
        int hour;
        ComparisonTense tense;
        std::string suffix;
        ComparisonMark mark;
    } cases[] = {
        {OpeningsDirection::FromMe, k20m, 14, ComparisonTense::Now,
         "; now 4 dB better than usual (5 of 9 usual paths heard)", ComparisonMark::Better},
        {OpeningsDirection::ToMe, k20m, 14, ComparisonTense::Now,
         "; now as usual (3 of 4 usual paths heard)", ComparisonMark::None},
        {OpeningsDirection::BothWays, k20m, 14, ComparisonTense::Now,
         "; now FN42 to JO 4 dB better than usual (5 of 9 usual paths heard), JO to FN42 as usual "
         "(3 of 4 usual paths heard)",
         ComparisonMark::Better},
        {OpeningsDirection::BothWays, k20m, 14, ComparisonTense::Then,
         "; then FN42 to JO 4 dB better than usual (5 of 9 usual paths heard), JO to FN42 as "
         "usual (3 of 4 usual paths heard)",
         ComparisonMark::Better},
        {OpeningsDirection::FromMe, k40m, 21, ComparisonTense::Now,
         "; now heard, not usual at this hour (3 paths)", ComparisonMark::None},
        {OpeningsDirection::BothWays, k40m, 21, ComparisonTense::Now,
         "; now FN42 to JO heard, not usual at this hour (3 paths)", ComparisonMark::None},
        {OpeningsDirection::ToMe, k40m, 21, ComparisonTense::Now, "", ComparisonMark::None},
        {OpeningsDirection::FromMe, k20m, 15, ComparisonTense::Then,
         "; then too few paths to compare (1 of 1 usual path heard)", ComparisonMark::None},
        {OpeningsDirection::FromMe, k20m, 13, ComparisonTense::Now, "", ComparisonMark::None},
    };
    for (const auto& c : cases) {
        // The plain text comes from a result with no comparisons, so each case checks that a
        // comparison only appends to the figures' text. The tense picks "now" or "then", and the
        // cell call at 827 shows "now" when none is passed.
        const std::string plain =
            OpeningsCellAt(AResult(), c.direction, c.band, c.hour, kTyped).text;
        const OpeningsCell cell =
            OpeningsCellAt(result, c.direction, c.band, c.hour, kTyped, c.tense);
        EXPECT_EQ(cell.text, plain + c.suffix);
        EXPECT_EQ(cell.mark, c.mark) << cell.text;
    }
    // The grid's description says the same as the cells.
    EXPECT_EQ(OpeningsDescription(result, OpeningsDirection::ToMe, kTyped, ComparisonTense::Then),
              "20m 14 UTC, JO to FN42: 4 spots, median margin 12 dB, 80% between 7 and 17 dB: yes; "
              "then as usual (3 of 4 usual paths heard)");
}

// Both ways, one way better and the other worse: the cell is marked neither way, its text says
// both.
TEST(OpeningsCellTest, BothWaysBetterAndWorseLeaveTheCellUnmarked) {
    OpeningsResult result = AResult();
    result.comparisons[k20m][0][14] = {9, 5, 4, 6};
    // One way 4 dB better and the other 6 dB worse: the marks cancel, while the text names both.
    result.comparisons[k20m][1][14] = {4, 3, -6, 3};
    const OpeningsCell cell = OpeningsCellAt(result, OpeningsDirection::BothWays, k20m, 14, kTyped);
    EXPECT_EQ(cell.mark, ComparisonMark::None);
    EXPECT_NE(cell.text.find("; now FN42 to JO 4 dB better than usual (5 of 9 usual paths heard), "
                             "JO to FN42 6 dB worse than usual (3 of 4 usual paths heard)"),
              std::string::npos)
        << cell.text;
}

// Each case takes the current hour in the first band (row order) with spots there for the
// direction. Failing that, it takes the first cell with spots in row then hour order. 40m gains a
// back-direction cell at 14, so ToMe and BothWays find 40m first at that hour.
TEST(FirstOpeningsPlaceTest, TheCurrentHourInTheFirstBandWithSpotsThenTheFirstSpots) {
    OpeningsResult result = AResult();
    result.figures[k40m][1][14] = {2, 0, 0, 0};
    const struct {
        OpeningsDirection direction;
        int currentHour;
        OpeningsPlace place;
    } cases[] = {
        {OpeningsDirection::FromMe, 14, {k20m, 14}},
        {OpeningsDirection::ToMe, 14, {k40m, 14}},  // 40m comes before 20m in the list
        {OpeningsDirection::BothWays, 14, {k40m, 14}},
        {OpeningsDirection::FromMe, 3, {k40m, 21}},  // nothing at 03: the first band's first hour
        {OpeningsDirection::ToMe, 3, {k40m, 14}},
        {OpeningsDirection::BothWays, 21, {k40m, 21}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstOpeningsPlace(result, c.direction, c.currentHour), c.place)
            << static_cast<int>(c.direction) << " " << c.currentHour;
    }
    // With no spots at all the place is the first row at the current hour.
    EXPECT_EQ(FirstOpeningsPlace(NoSpots(), OpeningsDirection::BothWays, 9), (OpeningsPlace{0, 9}));
}

TEST(OpeningsListsTest, SpansAndDirectionsFollowTheirListsOrder) {
    EXPECT_EQ(OpeningsSpanAt(0).label, "24 hours");
    EXPECT_EQ(OpeningsSpanAt(1).label, "7 days");
    EXPECT_EQ(OpeningsSpanAt(2).label, "30 days");
    // A position outside the list gives the last span, 30 days.
    EXPECT_EQ(OpeningsSpanAt(-1).label, "30 days");
    EXPECT_EQ(OpeningsDirectionAt(0), OpeningsDirection::FromMe);
    EXPECT_EQ(OpeningsDirectionAt(1), OpeningsDirection::ToMe);
    EXPECT_EQ(OpeningsDirectionAt(2), OpeningsDirection::BothWays);
}

}  // namespace
