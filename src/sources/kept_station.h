// SPDX-License-Identifier: GPL-3.0-or-later
// A station measurement kept for use without a network: the last measurement for a callsign, From
// square and radius with the UTC time it arrived, as the text of a file of its own, and the text
// read back. A text is read only when it is exactly what KeptStationText wrote (cut, spoilt or
// foreign text gives nothing), and file names are made only from a callsign the wspr.live wall
// takes, written as measured. Nothing here touches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sources/station_measurement.h"

struct KeptStation {
    StationMeasurement measurement;
    int64_t measured = 0;  // seconds since 1970-01-01 00:00 UTC
};

std::string KeptStationText(const KeptStation& kept);

// The measurement of a text KeptStationText wrote; nothing for any other text.
std::optional<KeptStation> ReadKeptStation(std::string_view text);

// "K1ABC-FN42-100km.station", a "/" of the callsign written "_" ("PA_K1ABC_P-JO22-50km.station"):
// the file of this callsign, square and radius; nothing unless the callsign is one the wspr.live
// wall takes, in upper case and not empty, the square a square written as shown and the radius
// one of the list's.
std::optional<std::string> KeptStationFileName(std::string_view callsign, std::string_view square,
                                               int radiusKm);

// "Measured at 2026-12-14 19:55 UTC: " and lbStationOffset's text for band `band`.
std::string KeptStationOffsetText(const KeptStation& kept, std::size_t band);

// A kept file is never larger than this; a larger one is no kept file.
inline constexpr size_t kKeptStationMaxBytes = 16 * 1024;
