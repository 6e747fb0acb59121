// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Maidenhead field or square lies on the globe, and the short great-circle path between
// two of them: its length, its beam headings, its points for a map, and the line that says so.
//
// The earth is a sphere of 6371 km. Angles are in degrees, latitude north and longitude east
// positive. Nothing here checks what a user typed beyond the area's own letters and digits, and
// nothing draws.
#pragma once

#include <string>
#include <vector>

#include "calc/geo_point.h"
#include "calc/locator_area.h"

inline constexpr double kEarthRadiusKm = 6371.0;

// A field (two letters A-R, 20 x 10 degrees) or a square (then two digits, 2 x 1 degrees).
struct GlobeArea {
    std::string name;  // as shown: upper-cased, a subsquare cut to its square
    GeoPoint southWest;
    double width = 0;   // degrees of longitude
    double height = 0;  // degrees of latitude

    GeoPoint Centre() const { return {southWest.lat + height / 2, southWest.lon + width / 2}; }
};

// Where `area` lies.
GlobeArea AreaOfLocator(const LocatorArea& area);

// The great-circle distance in km, unrounded.
double DistanceKm(const GeoPoint& from, const GeoPoint& to);

// The initial heading from `from` towards `to`, in degrees [0, 360). Where the two are the same
// point or antipodes, every heading leads there and the answer is 0 (north).
double InitialHeading(const GeoPoint& from, const GeoPoint& to);

// The figures the map's label shows, rounded as shown.
struct PathFigures {
    long distanceKm = 0;  // to the nearest km
    int heading = 0;      // to the nearest degree, 0 ... 359
    int longPathHeading = 0;
};
PathFigures PathBetween(const GeoPoint& from, const GeoPoint& to);

// "FN42 to JO: 5751 km, heading 46°, long path 226°", between the areas' centres.
std::string PathText(const GlobeArea& from, const GlobeArea& to);

// The short path from `from` to `to` as points at most `stepDegrees` of arc apart (both ends
// included), in pieces that never cross the ±180° meridian: where the path crosses it, one piece
// ends on it and the next begins on the other side. Same point: one piece of that one point.
std::vector<std::vector<GeoPoint>> GreatCirclePieces(const GeoPoint& from, const GeoPoint& to,
                                                     double stepDegrees = 1.0);
