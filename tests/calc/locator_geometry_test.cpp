// SPDX-License-Identifier: GPL-3.0-or-later
// Locator areas, the path figures between their centres and the points of the short path.
#include "calc/locator_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>

namespace {

// The area of a text that names one.
GlobeArea AreaOf(const char* typed) {
    return AreaOfLocator(LocatorArea::Checked(typed));
}

struct AreaCase {
    const char* locator;
    double south, west, width, height;
};

TEST(LocatorGeometryTest, AFieldOrSquareHasItsCornerAndSize) {
    const AreaCase cases[] = {
        {"AA", -90, -180, 20, 10}, {"RR", 80, 160, 20, 10},   {"jo", 50, 0, 20, 10},
        {"FN42", 42, -72, 2, 1},   {"fn42", 42, -72, 2, 1},   {"PM95", 35, 138, 2, 1},
        {"RR99", 89, 178, 2, 1},   {"fn42hn", 42, -72, 2, 1},
    };
    for (const AreaCase& c : cases) {
        const GlobeArea area = AreaOf(c.locator);
        EXPECT_EQ(area.southWest.lat, c.south) << c.locator;
        EXPECT_EQ(area.southWest.lon, c.west) << c.locator;
        EXPECT_EQ(area.width, c.width) << c.locator;
        EXPECT_EQ(area.height, c.height) << c.locator;
    }
    EXPECT_EQ(AreaOf("fn42").name, "FN42");
    EXPECT_EQ(AreaOf("FN42hn").name, "FN42");
    EXPECT_EQ(AreaOf("FN42").Centre().lon, -71);
    EXPECT_EQ(AreaOf("FN42").Centre().lat, 42.5);
    EXPECT_EQ(AreaOf("JO").Centre().lon, 10);
    EXPECT_EQ(AreaOf("JO").Centre().lat, 55);
}

struct PathCase {
    const char* from;
    const char* to;
    const char* text;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.from << " to " << c.to;
}

class PathTextTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, GivesDistanceAndHeadingsBetweenTheCentres) {
    EXPECT_EQ(PathText(AreaOf(GetParam().from), AreaOf(GetParam().to)), GetParam().text);
}

// The expected figures were computed apart from this code, by the haversine formula for the
// distance and by the east and north parts of the direction to the far centre for the heading
// (Python, double precision): FN42 -> JO 5750.516 km, 46.197°; JO22 -> PM95 9264.092 km, 36.131°;
// PM95 -> CN87 7718.622 km, 45.614°; JO -> FN42 291.920°; BL11 -> RL88 2726.854 km, 291.848°.
INSTANTIATE_TEST_SUITE_P(
    Table, PathTextTest,
    testing::Values(
        PathCase{"FN42", "JO", "FN42 to JO: 5751 km, heading 46\u00b0, long path 226\u00b0"},
        PathCase{"JO22", "PM95", "JO22 to PM95: 9264 km, heading 36\u00b0, long path 216\u00b0"},
        // Across ±180° both ways: Japan to the Pacific north-west, Hawaii to the Kermadecs' north.
        PathCase{"PM95", "CN87", "PM95 to CN87: 7719 km, heading 46\u00b0, long path 226\u00b0"},
        PathCase{"BL11", "RL88", "BL11 to RL88: 2727 km, heading 292\u00b0, long path 112\u00b0"},
        PathCase{"FN42", "FN42", "FN42 to FN42: 0 km, heading 0\u00b0, long path 180\u00b0"},
        PathCase{"JO", "FN42", "JO to FN42: 5751 km, heading 292\u00b0, long path 112\u00b0"},
        // Antipodes: every heading is as short, the path is said to leave northwards.
        PathCase{"AA", "JR", "AA to JR: 20015 km, heading 0\u00b0, long path 180\u00b0"}));

TEST(LocatorGeometryTest, AHeadingJustUnder360RoundsToNorth) {
    // Due north but a hair to the west: 359.9999° is 0° once rounded, never 360°.
    const PathFigures figures = PathBetween({10, 0}, {20, -0.0001});
    EXPECT_EQ(figures.heading, 0);
    EXPECT_EQ(figures.longPathHeading, 180);
}

struct Vector {
    double x, y, z;
};

Vector UnitVector(const GeoPoint& p) {
    const double k = std::numbers::pi / 180;
    return {std::cos(p.lat * k) * std::cos(p.lon * k), std::cos(p.lat * k) * std::sin(p.lon * k),
            std::sin(p.lat * k)};
}

double Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double ArcDegrees(const GeoPoint& a, const GeoPoint& b) {
    return std::acos(std::clamp(Dot(UnitVector(a), UnitVector(b)), -1.0, 1.0)) * 180 /
           std::numbers::pi;
}

// Every point lies in the plane through the two ends and the earth's centre, the points run from
// one end to the other in steps of at most the step, and no piece jumps across the map.
void ExpectOnTheShortPath(const GeoPoint& from, const GeoPoint& to, size_t expectedPieces) {
    const auto pieces = GreatCirclePieces(from, to, 1.0);
    ASSERT_EQ(pieces.size(), expectedPieces);
    Vector normal = Cross(UnitVector(from), UnitVector(to));
    const double length = std::sqrt(Dot(normal, normal));
    normal = {normal.x / length, normal.y / length, normal.z / length};
    const double total = ArcDegrees(from, to);
    double travelled = 0;
    const GeoPoint* previous = nullptr;
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 2u);
        for (size_t i = 0; i < piece.size(); ++i) {
            const GeoPoint& p = piece[i];
            EXPECT_NEAR(Dot(UnitVector(p), normal), 0, 1e-9) << p.lat << " " << p.lon;
            EXPECT_LE(std::abs(p.lon), 180.0);
            if (i > 0) {
                EXPECT_LE(std::abs(p.lon - piece[i - 1].lon), 180.0);
            }
            if (previous) {
                const double step = ArcDegrees(*previous, p);
                EXPECT_LE(step, 1.0 + 1e-9);
                travelled += step;
            }
            previous = &p;
        }
    }
    EXPECT_NEAR(travelled, total, 1e-6);  // never back and forth
    EXPECT_NEAR(pieces.front().front().lat, from.lat, 1e-9);
    EXPECT_NEAR(pieces.front().front().lon, from.lon, 1e-9);
    EXPECT_NEAR(pieces.back().back().lat, to.lat, 1e-9);
    EXPECT_NEAR(pieces.back().back().lon, to.lon, 1e-9);
}

TEST(LocatorGeometryTest, TheShortPathBendsAlongTheGreatCircle) {
    ExpectOnTheShortPath(AreaOf("FN42").Centre(), AreaOf("JO").Centre(), 1);
    ExpectOnTheShortPath(AreaOf("JO22").Centre(), AreaOf("PM95").Centre(), 1);
}

TEST(LocatorGeometryTest, TheShortPathSplitsWhereItCrosses180Degrees) {
    for (const auto& [from, to] :
         {std::pair{"PM95", "CN87"}, std::pair{"CN87", "PM95"}, std::pair{"BL11", "RL88"}}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const GeoPoint a = AreaOf(from).Centre();
        const GeoPoint b = AreaOf(to).Centre();
        ExpectOnTheShortPath(a, b, 2);
        const auto pieces = GreatCirclePieces(a, b);
        const GeoPoint end = pieces[0].back();
        const GeoPoint start = pieces[1].front();
        EXPECT_EQ(std::abs(end.lon), 180.0);
        EXPECT_EQ(start.lon, -end.lon);
        EXPECT_EQ(start.lat, end.lat);
    }
}

TEST(LocatorGeometryTest, TheSameCentreIsOnePoint) {
    const auto pieces = GreatCirclePieces({42.5, -71}, {42.5, -71});
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 1u);
}

TEST(LocatorGeometryTest, TheWayToTheAntipodeLeavesNorthAndArrives) {
    const GeoPoint from = AreaOf("AA").Centre();
    const GeoPoint to = AreaOf("JR").Centre();
    const auto pieces = GreatCirclePieces(from, to);
    ASSERT_GE(pieces.front().size(), 2u);
    EXPECT_GT(pieces.front()[1].lat, from.lat);
    EXPECT_NEAR(pieces.back().back().lat, to.lat, 1e-9);
    EXPECT_NEAR(pieces.back().back().lon, to.lon, 1e-9);
}

}  // namespace
