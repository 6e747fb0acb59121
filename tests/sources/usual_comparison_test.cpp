// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the now-against-usual rule: the words and mark of a comparison at the rule's edges, the
// mark of both ways, and when a comparison speaks of then.
#include "sources/usual_comparison.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Per these cases, a delta within 2 dB either way is "as usual" with no mark, and 3 dB earns
// Better or Worse. Fewer than three heard usual paths is "too few" whatever the delta, while 3 of
// 3 is enough. Zero usual paths with recent ones gives "not usual at this hour". A count of one
// takes the singular "path". All zeros give empty words.
TEST(ComparisonWordsTest, EachCaseHasItsWordsAndMark) {
    const struct {
        HourComparison comparison;  // usual paths, heard, delta, recent paths
        std::string words;
        ComparisonMark mark;
    } cases[] = {
        {{9, 5, 4, 6}, "4 dB better than usual (5 of 9 usual paths heard)", ComparisonMark::Better},
        {{9, 4, -3, 4}, "3 dB worse than usual (4 of 9 usual paths heard)", ComparisonMark::Worse},
        {{7, 6, 2, 6}, "as usual (6 of 7 usual paths heard)", ComparisonMark::None},
        {{7, 6, -2, 6}, "as usual (6 of 7 usual paths heard)", ComparisonMark::None},
        {{7, 6, 0, 6}, "as usual (6 of 7 usual paths heard)", ComparisonMark::None},
        {{3, 3, 3, 3}, "3 dB better than usual (3 of 3 usual paths heard)", ComparisonMark::Better},
        {{9, 2, 12, 2},
         "too few paths to compare (2 of 9 usual paths heard)",
         ComparisonMark::None},
        {{9, 0, 0, 0}, "too few paths to compare (0 of 9 usual paths heard)", ComparisonMark::None},
        {{1, 1, -9, 1}, "too few paths to compare (1 of 1 usual path heard)", ComparisonMark::None},
        {{1, 0, 0, 4}, "too few paths to compare (0 of 1 usual path heard)", ComparisonMark::None},
        {{0, 0, 0, 3}, "heard, not usual at this hour (3 paths)", ComparisonMark::None},
        {{0, 0, 0, 1}, "heard, not usual at this hour (1 path)", ComparisonMark::None},
        {{0, 0, 0, 0}, "", ComparisonMark::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComparisonWords(c.comparison), c.words);
        // The words are streamed so that a failing mark names the case it came from.
        EXPECT_EQ(MarkOf(c.comparison), c.mark) << c.words;
    }
}

// A mark on one way with None on the other keeps that mark, matching marks stay, and opposite
// marks cancel to None.
TEST(ComparisonMarkTest, BothWaysKeepAMarkUnlessTheWaysDisagree) {
    using enum ComparisonMark;
    const struct {
        ComparisonMark aToB;
        ComparisonMark bToA;
        ComparisonMark both;
    } cases[] = {
        {None, None, None},       {Better, None, Better}, {None, Worse, Worse},
        {Better, Better, Better}, {Worse, Worse, Worse},  {Better, Worse, None},
        {Worse, Better, None},
    };
    for (const auto& c : cases) {
        // The marks are cast to int so that a failure prints readable values for the two ways.
        EXPECT_EQ(BothWaysMark(c.aToB, c.bToA), c.both)
            << static_cast<int>(c.aToB) << " " << static_cast<int>(c.bToA);
    }
}

TEST(ComparisonTenseTest, ThenOnceMoreThanThreeHoursHavePassed) {
    // Times are in seconds. Exactly three hours after arrival is still Now, and one second more is
    // Then, so the three-hour bound belongs to Now.
    const int64_t arrived = 1797288600;
    EXPECT_EQ(ComparisonTenseAt(arrived, arrived), ComparisonTense::Now);
    EXPECT_EQ(ComparisonTenseAt(arrived, arrived + 3 * 3600), ComparisonTense::Now);
    EXPECT_EQ(ComparisonTenseAt(arrived, arrived + 3 * 3600 + 1), ComparisonTense::Then);
    EXPECT_EQ(TenseWord(ComparisonTense::Now), "now");
    EXPECT_EQ(TenseWord(ComparisonTense::Then), "then");
}

}  // namespace
