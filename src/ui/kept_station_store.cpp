// SPDX-License-Identifier: GPL-3.0-or-later
// Kept station measurements in the user's cache folder.
#include "ui/kept_station_store.h"

#include "store/user_files.h"

bool KeepStation(const KeptStation& kept) {
    const StationMeasurement& m = kept.measurement;
    const auto name = KeptStationFileName(m.callsign, m.square, m.radiusKm);
    return name && WriteFileWhole(UserCacheFolder(), *name, KeptStationText(kept));
}

std::optional<KeptStation> KeptStationFor(std::string_view callsign, std::string_view square,
                                          int radiusKm) {
    const auto name = KeptStationFileName(callsign, square, radiusKm);
    const auto text = name ? ReadCacheFile(*name, kKeptStationMaxBytes) : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    auto kept = ReadKeptStation(*text);
    // A file copied or renamed under another name holds another station's: not this one's.
    if (!kept || kept->measurement.callsign != callsign || kept->measurement.square != square ||
        kept->measurement.radiusKm != radiusKm) {
        return std::nullopt;
    }
    return kept;
}
