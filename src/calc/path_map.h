// SPDX-License-Identifier: GPL-3.0-or-later
// What the openings window's path map and its label show for the two areas and a moment: day and
// night for that moment, the From area filled, the To area outlined, the short path between their
// centres, and "FN42 to JO: 5751 km, heading 46°, long path 226°". Without either area the boxes,
// the path and the label stay out; the day and night stay. No GTK call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/locator_area.h"
#include "map/map_scene.h"

// The grid the daylight is worked out on: a cell per degree, which the map blends between.
inline constexpr int kPathMapDaylightWidth = 360;
inline constexpr int kPathMapDaylightHeight = 180;

struct PathMapView {
    MapScene scene;
    std::string label;
};

// The map for the areas `from` and `to` at `unixSeconds`.
PathMapView PathMapFor(const std::optional<LocatorArea>& from, const std::optional<LocatorArea>& to,
                       int64_t unixSeconds);

// Half past `hour` UTC on the UTC day of `nowUnixSeconds`: the moment a grid cell's map shows.
int64_t HalfPastHourToday(int64_t nowUnixSeconds, int hour);
