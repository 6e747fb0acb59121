// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sun stands for a moment in UTC: its declination, the equation of time, the point of
// the earth where it is overhead, and its altitude seen from any point. Low precision (about a
// hundredth of a degree for the years around 2000), which is plenty for a day-and-night map; no
// refraction, no parallax, UTC taken for the astronomers' time scale.
#pragma once

#include <cstdint>

#include "calc/geo_point.h"

struct SunPosition {
    double declination = 0;            // degrees
    double equationOfTimeMinutes = 0;  // apparent minus mean solar time
    GeoPoint subSolar;                 // where the sun is in the zenith
};

// The sun at `unixSeconds` (seconds since 1970-01-01 00:00 UTC).
SunPosition SunAt(int64_t unixSeconds);

// The sun's altitude above the horizon at `place`, in degrees (-90 ... 90).
double SunAltitude(const GeoPoint& subSolar, const GeoPoint& place);
