// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's position against published figures, and its altitude seen from a place.
#include "calc/solar_position.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

int64_t UnixSeconds(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return duration_cast<seconds>(date.time_since_epoch()).count() + hour * 3600 + minute * 60;
}

struct SeasonCase {
    unsigned month, day;
    double declination;      // degrees
    double equationMinutes;  // apparent minus mean solar time
};

// 2026's equinoxes and solstices (USNO, Earth's seasons: Mar 20 14:46, Jun 21 08:24, Sep 23 00:05,
// Dec 21 20:50 UTC), each at 12:00 UTC of its day: the sun on the equator or 23.44° (the
// obliquity) from it, and overhead where its hour angle from Greenwich is the equation of time
// (-7.5, -1.7, +7.6 and +2.0 minutes on these days, as equation-of-time tables give them).
TEST(SolarPositionTest, EquinoxesAndSolsticesAtNoonUtc) {
    const SeasonCase cases[] = {
        {3, 20, 0.0, -7.5},
        {6, 21, 23.44, -1.7},
        {9, 23, 0.0, 7.6},
        {12, 21, -23.44, 2.0},
    };
    for (const SeasonCase& c : cases) {
        const SunPosition sun = SunAt(UnixSeconds(2026, c.month, c.day, 12));
        EXPECT_NEAR(sun.subSolar.lat, c.declination, 0.5) << c.month;
        EXPECT_NEAR(sun.subSolar.lon, -c.equationMinutes / 4.0, 0.5) << c.month;
    }
}

// J. Meeus, Astronomical Algorithms (2nd ed., 1998), examples 25.a and 28.a, for 1992 October 13
// at 0h: the sun's apparent declination -7°47'06" and the equation of time +13m42.6s (the
// examples' time is dynamical time, a minute off UTC then, which moves neither figure visibly).
TEST(SolarPositionTest, DeclinationAndEquationOfTimeMatchAnAlmanacsFigures) {
    const SunPosition sun = SunAt(UnixSeconds(1992, 10, 13, 0));
    EXPECT_NEAR(sun.declination, -(7 + 47 / 60.0 + 6 / 3600.0), 0.02);
    EXPECT_NEAR(sun.equationOfTimeMinutes, 13 + 42.6 / 60.0, 0.1);
    // At 0h UTC the sun is overhead near the date line, east of it by the equation of time.
    EXPECT_NEAR(sun.subSolar.lon, 180 - (13 + 42.6 / 60.0) / 4.0, 0.05);
    EXPECT_EQ(sun.subSolar.lat, sun.declination);
}

TEST(SolarPositionTest, TheSubSolarPointGoesWestFifteenDegreesAnHour) {
    const SunPosition noon = SunAt(UnixSeconds(2026, 12, 14, 12));
    const SunPosition later = SunAt(UnixSeconds(2026, 12, 14, 13));
    EXPECT_NEAR(std::remainder(noon.subSolar.lon - later.subSolar.lon, 360.0), 15.0, 0.01);
    const SunPosition midnight = SunAt(UnixSeconds(2026, 12, 14, 23, 59));
    EXPECT_LE(std::abs(midnight.subSolar.lon), 180.0);
}

TEST(SolarPositionTest, AltitudeIsNinetyBelowTheSunAndMinusNinetyOpposite) {
    const GeoPoint sun{-23.0, 40.0};
    EXPECT_NEAR(SunAltitude(sun, sun), 90.0, 1e-9);
    EXPECT_NEAR(SunAltitude(sun, {23.0, -140.0}), -90.0, 1e-9);
    // A quarter of the way round the globe from the sun it is on the horizon.
    EXPECT_NEAR(SunAltitude(sun, {67.0, 40.0}), 0.0, 1e-9);
    EXPECT_NEAR(SunAltitude({0, 0}, {0, 90}), 0.0, 1e-9);
    EXPECT_NEAR(SunAltitude({0, 0}, {30, 0}), 60.0, 1e-9);
}

}  // namespace
