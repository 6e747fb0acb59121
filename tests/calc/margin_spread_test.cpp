// SPDX-License-Identifier: GPL-3.0-or-later
// Margins of many spots: the nearest-rank percentiles, the verdict counts and the hour texts.
#include "calc/margin_spread.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Each figure is added once, so a repeated figure counts again and the order of the vector does
// not matter.
FigureCounts CountsOf(const std::vector<int64_t>& figures) {
    FigureCounts counts;
    for (const int64_t figure : figures) {
        counts.Add(figure);
    }
    return counts;
}

struct PercentileCase {
    std::vector<int64_t> figures;  // in no order: the counts sort them
    int64_t p10;
    int64_t median;
    int64_t p90;
};

// Ranks: N = 1 -> 1, 1, 1; N = 2 -> 1, 1, 2; N = 10 -> 1, 5, 9; N = 11 -> 2, 6, 10.
TEST(MarginSpreadTest, PercentilesTakeTheValueAtTheNearestRank) {
    // With ten figures the ranks come from rounding p·N/100 up: 10% gives rank 1, so value 1, and
    // 90% gives rank 9, so value 9. In the last case the 90th rank is 9, still a 0, so the lone 5
    // would show only at rank 10.
    const std::vector<PercentileCase> cases = {
        {{-7}, -7, -7, -7},
        {{4, -3}, -3, -3, 4},
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 5, 9},
        {{11, 1, 10, 2, 9, 3, 8, 4, 7, 5, 6}, 2, 6, 10},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 0, 0, 0},  // repeated values count once each
    };
    // The size in the message tells which case failed, since every case has a different count.
    for (const PercentileCase& c : cases) {
        const FigureCounts counts = CountsOf(c.figures);
        EXPECT_EQ(counts.Percentile(10), c.p10) << c.figures.size();
        EXPECT_EQ(counts.Percentile(50), c.median) << c.figures.size();
        EXPECT_EQ(counts.Percentile(90), c.p90) << c.figures.size();
    }
}

// 10% of 1 is 0.1 and 90% of 2 is 1.8, both rounded up; a percentile of 0 would round to rank 0
// and is held at 1, the smallest figure.
TEST(MarginSpreadTest, NearestRankIsAtLeastOne) {
    EXPECT_EQ(NearestRank(10, 1), 1);
    EXPECT_EQ(NearestRank(0, 5), 1);
    EXPECT_EQ(NearestRank(90, 2), 2);
    EXPECT_EQ(NearestRank(10, 11), 2);
    EXPECT_EQ(NearestRank(100, 11), 11);
}

// After the removals {1, 2} remain, and the 90th rank of two figures is 2, the 2. A third removal
// of 3 finds no count left and throws.
TEST(MarginSpreadTest, RemovingAFigureTakesBackItsAdd) {
    FigureCounts counts = CountsOf({1, 2, 2, 3});
    counts.Remove(2);
    counts.Remove(3);
    EXPECT_EQ(counts.Total(), 2);
    EXPECT_EQ(counts.Percentile(90), 2);
    EXPECT_THROW(counts.Remove(3), std::logic_error);
}

// The window's rule: below 0 no, 0 to 5 maybe (0 included, as the calculation shows it), 6 yes.
TEST(MarginSpreadTest, VerdictCountsFollowTheCalculationsRuleAtItsEdges) {
    // The offset shifts each figure before it is judged. With offset 1 the margins are 0, 1, 6 and
    // 7: maybe, maybe, yes, yes, so {yes 2, maybe 2, no 0}. With -6 they are -7, -6, -1 and 0, and
    // only 0 is a maybe.
    const FigureCounts counts = CountsOf({-1, 0, 5, 6});
    EXPECT_EQ(CountVerdicts(counts, 0), (VerdictCounts{1, 2, 1}));
    EXPECT_EQ(CountVerdicts(counts, 1), (VerdictCounts{2, 2, 0}));
    EXPECT_EQ(CountVerdicts(counts, -6), (VerdictCounts{0, 1, 3}));
    // The counting rule and the single-margin rule must agree on both sides of each edge.
    for (int32_t margin : {-1, 0, 1, 5, 6}) {
        EXPECT_EQ(VerdictOf(margin), VerdictForMargin(margin)) << margin;
    }
}

// Adding the offset holds at the int64 limits instead of wrapping, and margins outside the 32-bit
// range still get the verdict of their sign.
TEST(MarginSpreadTest, MarginsBeyondTheRangeHoldAtItsEnds) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t least = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(MarginOf(most, 10), most);
    EXPECT_EQ(MarginOf(least, -10), least);
    EXPECT_EQ(VerdictOf(most), Verdict::Yes);
    EXPECT_EQ(VerdictOf(least), Verdict::No);
    EXPECT_EQ(VerdictOf(int64_t{1} << 32), Verdict::Yes);
    EXPECT_EQ(VerdictOf(-(int64_t{1} << 32)), Verdict::No);
}

TEST(MarginSpreadTest, OffsetIsOwnPowerAndGainsLessTheRequirement) {
    LinkState state;
    state.TxPower = 50;
    state.TxGain = 3;
    state.SpotGain = 2;
    state.RequiredSnr = -27;
    state.ReportedSnr = -15;  // the spot's own numbers play no part
    state.SpotTxPower = 37;
    EXPECT_EQ(MarginOffset(state), 78);
}

// The part about unread lines appears only when that count is not zero. For CW the five figures
// give median rank 3, that is 0 + 2 = 2, and ranks 1 and 5 for the spread: -20 + 2 = -18 and 9 + 2
// = 11.
TEST(MarginSpreadTest, TextsSayTheCountsAndTheSpread) {
    EXPECT_EQ(SpotCountText(12, {5, 4, 3}, 0), "Spots in the log: 12 (yes 5, maybe 4, no 3)");
    EXPECT_EQ(SpotCountText(500, {120, 80, 300}, 3),
              "Spots in the log: 500 (yes 120, maybe 80, no 300) \u00b7 3 lines not read");
    EXPECT_EQ(MarginSpreadText("CW", CountsOf({-20, -5, 0, 4, 9}), 2),
              "Margin for CW: median 2 dB, 80% between -18 and 11 dB");
    EXPECT_EQ(MarginUnknownModeText("FT8"), "Margin for FT8: unknown mode");
}

// Hours with no spots are left out, hours are two digits, and lines are joined by newlines with
// none at the end. The spread is said only when both percentiles are present.
TEST(MarginSpreadTest, HourTextListsTheHoursWithSpots) {
    DayMargins day{};
    EXPECT_EQ(HourMarginsText(day), "");
    day[4] = {3, -2, std::nullopt, std::nullopt};
    day[17] = {1, 12, std::nullopt, std::nullopt};
    EXPECT_EQ(HourMarginsText(day),
              "04 UTC: 3 spots, median margin -2 dB\n17 UTC: 1 spot, median margin 12 dB");
    day[4] = {30, -2, -9, 4};
    EXPECT_EQ(HourMarginsText(day),
              "04 UTC: 30 spots, median margin -2 dB, 80% between -9 and 4 dB\n"
              "17 UTC: 1 spot, median margin 12 dB");
}

// Hour 0 has median rank 2 of three, -20 + 20 = 0. Hour 23 has rank 1 of two, the 1, so 1 + 20 =
// 21. This path gives no spread, and untouched hours keep a count of 0.
TEST(MarginSpreadTest, HourMediansAreEachHoursOwn) {
    std::array<FigureCounts, kHoursPerDay> hours;
    hours[0] = CountsOf({-30, -20, -10});
    hours[23] = CountsOf({5, 1});
    const DayMargins day = MedianMarginsByHour(hours, 20);
    EXPECT_EQ(day[0], (HourMargins{3, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(day[23], (HourMargins{2, 21, std::nullopt, std::nullopt}));
    EXPECT_EQ(day[12].count, 0);
}

// HourFigures lists count, 10th percentile, median and 90th percentile, while HourMargins lists
// count, median, then the two percentiles. So hour 3 becomes median -58 + 60 = 2, spread 0 to 10.
// SpotsInDay sums counts from either kind.
TEST(MarginSpreadTest, HourFiguresBecomeMarginsWithTheirSpreadAndAnEmptyHourStaysEmpty) {
    DayFigures figures{};
    figures[3] = {4, -60, -58, -50};
    figures[21] = {1000000, -45, -40, -31};
    const DayMargins day = MarginsByHour(figures, 60);  // e.g. 50 dBm + 10 dB gain, WSPR: -27
    EXPECT_EQ(day[3], (HourMargins{4, 2, 0, 10}));
    EXPECT_EQ(day[21], (HourMargins{1000000, 20, 15, 29}));
    EXPECT_EQ(day[4], HourMargins{});
    EXPECT_EQ(SpotsInDay(day), 1000004);
    EXPECT_EQ(SpotsInDay(figures), 1000004);
}

// One spot is "1 spot" wherever a text counts spots.
TEST(MarginSpreadTest, OneSpotIsNotSaidAsSpots) {
    // Only exactly 1 is singular; 11 and 21 take the plural.
    const struct {
        int64_t spots;
        const char* text;
    } cases[] = {{0, "0 spots"}, {1, "1 spot"}, {2, "2 spots"}, {11, "11 spots"}, {21, "21 spots"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpotCount(c.spots), c.text);
    }
}

// The one rule every reader of figures keeps, at its edges.
TEST(MarginSpreadTest, AFiguresRowNeedsAnHourOfTheDaySpotsAndItsPercentilesInOrder) {
    // A row is taken only for hours 0 to 23, a count of at least 1, and 10th percentile ≤ median ≤
    // 90th percentile. Equal percentiles pass.
    const struct {
        int hour;
        HourFigures figures;
        bool taken;
    } cases[] = {
        {0, {1, -5, -5, -5}, true}, {23, {3, -9, -5, 2}, true}, {-1, {1, 0, 0, 0}, false},
        {24, {1, 0, 0, 0}, false},  {12, {0, 0, 0, 0}, false},  {12, {-1, 0, 0, 0}, false},
        {12, {2, 1, 0, 2}, false},   // the 10th percentile above the median
        {12, {2, -2, 3, 2}, false},  // the median above the 90th
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFiguresRow(c.hour, c.figures), c.taken)
            << c.hour << " " << c.figures.count << " " << c.figures.p10 << " " << c.figures.median
            << " " << c.figures.p90;
    }
}

}  // namespace
