// SPDX-License-Identifier: GPL-3.0-or-later
// Locator areas on the sphere: centres, distance, headings and the points of the short path.
#include "calc/locator_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct Vector3 {
    double x, y, z;
};

Vector3 ToVector(const GeoPoint& p) {
    return {std::cos(p.lat * kDegree) * std::cos(p.lon * kDegree),
            std::cos(p.lat * kDegree) * std::sin(p.lon * kDegree), std::sin(p.lat * kDegree)};
}

GeoPoint ToPoint(const Vector3& v) {
    return {std::atan2(v.z, std::hypot(v.x, v.y)) / kDegree, std::atan2(v.y, v.x) / kDegree};
}

// The central angle in radians, by the atan2 form that holds for near and antipodal points alike.
double CentralAngle(const GeoPoint& from, const GeoPoint& to) {
    const Vector3 a = ToVector(from);
    const Vector3 b = ToVector(to);
    const Vector3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    return std::atan2(std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z), dot);
}

// Within this much of a radian two points count as the same or as antipodes: far below anything
// the map or the rounded figures can show, far above the noise of the arithmetic.
constexpr double kSameAngle = 1e-9;

// The point `angle` radians along the great circle that leaves `from` at `heading` degrees.
GeoPoint PointAlong(const GeoPoint& from, double heading, double angle) {
    const double lat1 = from.lat * kDegree;
    const double theta = heading * kDegree;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(angle) +
                                  std::cos(lat1) * std::sin(angle) * std::cos(theta));
    const double dLon = std::atan2(std::sin(theta) * std::sin(angle) * std::cos(lat1),
                                   std::cos(angle) - std::sin(lat1) * std::sin(lat2));
    double lon = from.lon + dLon / kDegree;
    lon = std::remainder(lon, 360.0);  // -180 ... 180
    return {lat2 / kDegree, lon};
}

int RoundedHeading(double heading) {
    return static_cast<int>(std::lround(heading)) % 360;
}

}  // namespace

GlobeArea AreaOfLocator(const LocatorArea& locator) {
    GlobeArea area;
    area.name = locator.Text();
    area.southWest = {-90.0 + 10.0 * (area.name[1] - 'A'), -180.0 + 20.0 * (area.name[0] - 'A')};
    area.width = 20;
    area.height = 10;
    if (!locator.IsField()) {
        area.southWest.lon += 2.0 * (area.name[2] - '0');
        area.southWest.lat += 1.0 * (area.name[3] - '0');
        area.width = 2;
        area.height = 1;
    }
    return area;
}

double DistanceKm(const GeoPoint& from, const GeoPoint& to) {
    return kEarthRadiusKm * CentralAngle(from, to);
}

double InitialHeading(const GeoPoint& from, const GeoPoint& to) {
    const double angle = CentralAngle(from, to);
    if (angle < kSameAngle || angle > std::numbers::pi - kSameAngle) {
        return 0;
    }
    const double lat1 = from.lat * kDegree;
    const double lat2 = to.lat * kDegree;
    const double dLon = (to.lon - from.lon) * kDegree;
    const double heading = std::atan2(
        std::sin(dLon) * std::cos(lat2),
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon));
    const double degrees = std::fmod(heading / kDegree + 360.0, 360.0);
    return degrees >= 360.0 ? 0.0 : degrees;
}

PathFigures PathBetween(const GeoPoint& from, const GeoPoint& to) {
    PathFigures figures;
    figures.distanceKm = std::lround(DistanceKm(from, to));
    figures.heading = RoundedHeading(InitialHeading(from, to));
    figures.longPathHeading = (figures.heading + 180) % 360;
    return figures;
}

std::string PathText(const GlobeArea& from, const GlobeArea& to) {
    const PathFigures figures = PathBetween(from.Centre(), to.Centre());
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ": %ld km, heading %d\u00b0, long path %d\u00b0",
                  figures.distanceKm, figures.heading, figures.longPathHeading);
    return from.name + " to " + to.name + numbers;
}

std::vector<std::vector<GeoPoint>> GreatCirclePieces(const GeoPoint& from, const GeoPoint& to,
                                                     double stepDegrees) {
    const double angle = CentralAngle(from, to);
    if (angle < kSameAngle) {
        return {{from}};
    }
    const double heading = InitialHeading(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(angle / kDegree / stepDegrees)));
    std::vector<std::vector<GeoPoint>> pieces(1);
    GeoPoint previous = from;
    pieces.back().push_back(from);
    for (int i = 1; i <= steps; ++i) {
        const GeoPoint next = i == steps && angle <= std::numbers::pi - kSameAngle
                                  ? to
                                  : PointAlong(from, heading, angle * i / steps);
        if (std::abs(next.lon - previous.lon) > 180.0) {
            // The chord between two points of a great circle lies in its plane, so where the chord
            // meets the plane of the ±180° meridian (y = 0) lies, once on the sphere, on both.
            const Vector3 a = ToVector(previous);
            const Vector3 b = ToVector(next);
            const double t = a.y / (a.y - b.y);
            GeoPoint crossing = ToPoint({a.x + t * (b.x - a.x), 0.0, a.z + t * (b.z - a.z)});
            crossing.lon = previous.lon < 0 ? -180.0 : 180.0;
            pieces.back().push_back(crossing);
            pieces.push_back({{crossing.lat, -crossing.lon}});
        }
        pieces.back().push_back(next);
        previous = next;
    }
    return pieces;
}
