// SPDX-License-Identifier: GPL-3.0-or-later
// What a map of the whole world shows, as plain values in degrees: day and night as a grid of
// daylight shares, a filled box, an outlined box and a path. The map's arithmetic (calc/) makes a
// scene and the GTK layer's world map draws it; it computes nothing and draws nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct MapPoint {
    double lat = 0;
    double lon = 0;
};

// An area of the map from its south-west corner, in degrees.
struct MapBox {
    MapPoint southWest;
    double width = 0;
    double height = 0;
};

struct MapScene {
    // The share of daylight, 0 (night) to 255 (day), of the cells of a grid laid over the whole
    // map, row by row from the north-west; the map blends between the cells. Empty: all day.
    std::vector<uint8_t> daylight;
    int daylightWidth = 0;
    int daylightHeight = 0;
    std::optional<MapBox> filledBox;
    std::optional<MapBox> outlinedBox;
    // Lines through the points of each piece, in order.
    std::vector<std::vector<MapPoint>> path;
};
