// SPDX-License-Identifier: GPL-3.0-or-later
// Daylight shares by the sun's altitude, and over a grid of the globe.
#include "calc/daylight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

uint8_t DaylightShare(double altitude) {
    const double share = (altitude - kNightBelowDegrees) / (kDayAboveDegrees - kNightBelowDegrees);
    return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 255.0));
}

std::vector<uint8_t> DaylightGrid(const GeoPoint& subSolar, int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    std::vector<uint8_t> grid(static_cast<size_t>(width) * static_cast<size_t>(height));
    // sin(altitude) = sin(lat) sin(dec) + cos(lat) cos(dec) cos(lon - subsolar lon): the latitude's
    // part once per row, the longitude's once per column, and the arc sine only in twilight.
    std::vector<double> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double lon = -180.0 + (x + 0.5) * 360.0 / width;
        columns[static_cast<size_t>(x)] = std::cos((lon - subSolar.lon) * kDegree);
    }
    const double sinDay = std::sin(kDayAboveDegrees * kDegree);
    const double sinNight = std::sin(kNightBelowDegrees * kDegree);
    const double sinDec = std::sin(subSolar.lat * kDegree);
    const double cosDec = std::cos(subSolar.lat * kDegree);
    for (int y = 0; y < height; ++y) {
        const double lat = 90.0 - (y + 0.5) * 180.0 / height;
        const double a = std::sin(lat * kDegree) * sinDec;
        const double b = std::cos(lat * kDegree) * cosDec;
        uint8_t* row = grid.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const double sinAltitude = a + b * columns[static_cast<size_t>(x)];
            if (sinAltitude >= sinDay) {
                row[x] = 255;
            } else if (sinAltitude <= sinNight) {
                row[x] = 0;
            } else {
                row[x] = DaylightShare(std::asin(sinAltitude) / kDegree);
            }
        }
    }
    return grid;
}
