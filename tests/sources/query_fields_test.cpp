// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what each source makes of the line-count list.
#include "sources/query_fields.h"

#include <gtest/gtest.h>

namespace {

// IndexCase pairs an index into the line-count list with the text LineLimitAt must give for it; an
// empty text marks an index outside the list.
struct IndexCase {
    int index;
    const char* value;
};

TEST(LineLimitAtTest, GivesTheValueOfEachItemAndNothingOutsideTheList) {
    // Indexes -1 and 8 sit just outside the eight items 0 to 7, so both edges of the list are
    // checked for the empty text.
    const IndexCase cases[] = {
        {-1, ""},   {0, "25"},  {1, "50"},  {2, "75"},  {3, "100"},
        {4, "150"}, {5, "200"}, {6, "250"}, {7, "500"}, {8, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineLimitAt(c.index), c.value) << "index " << c.index;
    }
}

TEST(WsprLiveLineLimitTest, GivesTheItemsNumberAnd100WhenTyped) {
    const int expected[] = {25, 50, 75, 100, 150, 200, 250, 500};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(WsprLiveLineLimitAt(i), expected[i]) << i;
    }
    // Unlike LineLimitAt, an index outside the list here gives 100, not an empty answer.
    EXPECT_EQ(WsprLiveLineLimitAt(-1), 100);
    EXPECT_EQ(WsprLiveLineLimitAt(8), 100);
}

}  // namespace
