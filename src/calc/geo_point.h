// SPDX-License-Identifier: GPL-3.0-or-later
// A point on the globe, in degrees: latitude north and longitude east positive.
#pragma once

struct GeoPoint {
    double lat = 0;
    double lon = 0;
};
