// SPDX-License-Identifier: GPL-3.0-or-later
// Daylight shares: day above the horizon, night below -6 degrees, in proportion between, over the
// grid as the sun's altitude gives them.
#include "calc/daylight.h"

#include <gtest/gtest.h>

#include "calc/solar_position.h"

namespace {

TEST(DaylightTest, ShareFollowsTheAltitudeBetweenNightAndDay) {
    EXPECT_EQ(DaylightShare(90), 255);
    EXPECT_EQ(DaylightShare(0), 255);
    EXPECT_EQ(DaylightShare(-3), 128);  // 127.5, rounded half away from zero
    EXPECT_EQ(DaylightShare(-6), 0);
    EXPECT_EQ(DaylightShare(-90), 0);
    EXPECT_EQ(DaylightShare(-1.5), 191);
}

TEST(DaylightTest, EachCellHasTheShareOfItsCentre) {
    const GeoPoint sun{-23.0, 47.0};
    const int width = 72;
    const int height = 36;
    const auto grid = DaylightGrid(sun, width, height);
    ASSERT_EQ(grid.size(), static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const GeoPoint centre{90.0 - (y + 0.5) * 5.0, -180.0 + (x + 0.5) * 5.0};
            ASSERT_EQ(grid[static_cast<size_t>(y * width + x)],
                      DaylightShare(SunAltitude(sun, centre)))
                << y << " " << x;
        }
    }
    // The cell under the sun (x 45, y 22: 45 ... 50 east, 20 ... 25 south) and the one opposite.
    EXPECT_EQ(grid[22 * width + 45], 255);
    EXPECT_EQ(grid[13 * width + 9], 0);
}

TEST(DaylightTest, AnEmptyGridForNoSize) {
    EXPECT_TRUE(DaylightGrid({0, 0}, 0, 10).empty());
    EXPECT_TRUE(DaylightGrid({0, 0}, 10, -1).empty());
}

}  // namespace
