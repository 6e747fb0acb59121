// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's approximate coordinates by the Astronomical Almanac's low-precision formulas (mean
// anomaly, mean longitude and the equation of centre's first two terms, mean obliquity).
#include "calc/solar_position.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kJ2000JulianDay = 2451545.0;

// -180 ... 180
double SignedDegrees(double degrees) {
    return std::remainder(degrees, 360.0);
}

}  // namespace

SunPosition SunAt(int64_t unixSeconds) {
    const double days = static_cast<double>(unixSeconds) / 86400.0;
    const double n = days + kUnixEpochJulianDay - kJ2000JulianDay;
    const double meanAnomaly = (357.529 + 0.98560028 * n) * kDegree;
    const double meanLongitude = 280.459 + 0.98564736 * n;
    const double eclipticLongitude =
        (meanLongitude + 1.915 * std::sin(meanAnomaly) + 0.020 * std::sin(2 * meanAnomaly)) *
        kDegree;
    const double obliquity = (23.439 - 0.00000036 * n) * kDegree;
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(eclipticLongitude), std::cos(eclipticLongitude));

    SunPosition sun;
    sun.declination = std::asin(std::sin(obliquity) * std::sin(eclipticLongitude)) / kDegree;
    const double equationOfTime = SignedDegrees(meanLongitude - rightAscension / kDegree);
    sun.equationOfTimeMinutes = equationOfTime * 4.0;
    // The sun culminates where the apparent solar time is noon: the Greenwich hour angle is the
    // UTC hour angle of the mean sun plus the equation of time.
    const double utcDegrees = (days - std::floor(days)) * 360.0;
    sun.subSolar = {sun.declination, SignedDegrees(180.0 - utcDegrees - equationOfTime)};
    return sun;
}

double SunAltitude(const GeoPoint& subSolar, const GeoPoint& place) {
    const double sinAltitude = std::sin(place.lat * kDegree) * std::sin(subSolar.lat * kDegree) +
                               std::cos(place.lat * kDegree) * std::cos(subSolar.lat * kDegree) *
                                   std::cos((place.lon - subSolar.lon) * kDegree);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, sinAltitude))) / kDegree;
}
