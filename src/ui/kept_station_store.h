// SPDX-License-Identifier: GPL-3.0-or-later
// Where the station measurements are kept between runs: one file per callsign, From square and
// radius in the user's cache folder, beside the kept openings, written the moment a measurement
// arrives and read back when the window names them again. A file that is missing, cut, spoilt or
// for another station reads as nothing; a folder that cannot be written loses only the keeping. No
// dialog, no exception.
#pragma once

#include <optional>
#include <string_view>

#include "sources/kept_station.h"

// Keeps `kept` in the user's cache folder, replacing what was kept for its callsign, square and
// radius.
bool KeepStation(const KeptStation& kept);

// What is kept for `callsign` (upper case, as measured), `square` (as shown) and `radiusKm`.
std::optional<KeptStation> KeptStationFor(std::string_view callsign, std::string_view square,
                                          int radiusKm);
