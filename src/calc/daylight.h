// SPDX-License-Identifier: GPL-3.0-or-later
// Day, night and the twilight between, as a map blends them: full day where the sun is above the
// horizon, full night where it is more than 6 degrees below it (civil twilight's end), and a share
// in proportion to the altitude between. Nothing here draws.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/geo_point.h"

inline constexpr double kNightBelowDegrees = -6.0;
inline constexpr double kDayAboveDegrees = 0.0;

// 0 (night) ... 255 (day) for the sun's altitude in degrees.
uint8_t DaylightShare(double altitude);

// The share of each cell of an equirectangular grid `width` x `height` over the whole globe
// (longitude -180 ... 180 left to right, latitude 90 ... -90 top to bottom), taken at the cells'
// centres, row by row from the north-west, for the sun overhead at `subSolar`.
std::vector<uint8_t> DaylightGrid(const GeoPoint& subSolar, int width, int height);
