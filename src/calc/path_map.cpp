// SPDX-License-Identifier: GPL-3.0-or-later
// The path map's scene and label from the locator geometry and the sun's position.
#include "calc/path_map.h"

#include <vector>

#include "calc/daylight.h"
#include "calc/locator_geometry.h"
#include "calc/solar_position.h"

namespace {

MapBox BoxOf(const GlobeArea& area) {
    // The corner and size are copied as they are, in degrees.
    return {{area.southWest.lat, area.southWest.lon}, area.width, area.height};
}

}  // namespace

PathMapView PathMapFor(const std::optional<LocatorArea>& from, const std::optional<LocatorArea>& to,
                       int64_t unixSeconds) {
    // The daylight grid is always filled, so the map shows day and night even before both locators
    // are known.
    PathMapView view;
    const SunPosition sun = SunAt(unixSeconds);
    view.scene.daylight = DaylightGrid(sun.subSolar, kPathMapDaylightWidth, kPathMapDaylightHeight);
    view.scene.daylightWidth = kPathMapDaylightWidth;
    view.scene.daylightHeight = kPathMapDaylightHeight;

    // Without both areas the scene has no boxes and no path, and the label keeps its default.
    if (!from || !to) {
        return view;
    }
    const GlobeArea a = AreaOfLocator(*from);
    const GlobeArea b = AreaOfLocator(*to);
    view.scene.filledBox = BoxOf(a);
    view.scene.outlinedBox = BoxOf(b);
    // Each piece becomes its own point list. A line drawn through one list never joins the two
    // sides of the ±180° meridian.
    for (const std::vector<GeoPoint>& piece : GreatCirclePieces(a.Centre(), b.Centre())) {
        std::vector<MapPoint>& points = view.scene.path.emplace_back();
        for (const GeoPoint& point : piece) {
            points.push_back({point.lat, point.lon});
        }
    }
    view.label = PathText(a, b);
    return view;
}

int64_t HalfPastHourToday(int64_t nowUnixSeconds, int hour) {
    constexpr int64_t kDay = 86400;
    // The double modulo keeps the remainder non-negative for times before 1970, so midnight is the
    // start of the UTC day holding now. Example: now 90000 gives midnight 86400, and hour 7 gives
    // 113400.
    const int64_t midnight = nowUnixSeconds - ((nowUnixSeconds % kDay) + kDay) % kDay;
    return midnight + hour * 3600 + 1800;
}
