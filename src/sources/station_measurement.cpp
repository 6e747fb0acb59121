// SPDX-License-Identifier: GPL-3.0-or-later
// A station measurement's texts and the grid's offsets made from it.
#include "sources/station_measurement.h"

#include <utility>

#include "calc/margin_spread.h"

namespace {

// "1 reporter", "6 reporters".
std::string Counted(int64_t count, std::string_view one) {
    // Every count other than 1 takes an "s", so 0 gives "0 reporters" and 1 gives "1 reporter".
    return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

// "sending 3 dB below them (6 reporters, 40 shared slots)" or
// "sending: too few shared reporters (2 of 5 needed)".
std::string SideText(std::string_view side, std::string_view peer, const SideFigures& figures) {
    const std::optional<int64_t> offset = KnownOffset(figures);
    // A side with fewer than 5 counted has no known offset, and the text says how many it had,
    // e.g. "hearing: too few shared transmitters (2 of 5 needed)".
    if (!offset) {
        return std::string(side) + ": too few shared " + std::string(peer) + "s (" +
               std::to_string(figures.counted) + " of " + std::to_string(kMinCountedPeers) +
               " needed)";
    }
    std::string level = "as strong as them";
    // An offset of 0 keeps "as strong as them"; otherwise the sign picks "below" or "above" and
    // only the magnitude is printed, so -3 gives "3 dB below them".
    if (*offset != 0) {
        // Unsigned, so that no offset's magnitude overflows.
        const uint64_t magnitude =
            *offset < 0 ? 0 - static_cast<uint64_t>(*offset) : static_cast<uint64_t>(*offset);
        level = std::to_string(magnitude) + " dB " + (*offset < 0 ? "below" : "above") + " them";
    }
    return std::string(side) + " " + level + " (" + Counted(figures.counted, peer) + ", " +
           Counted(figures.slots, "shared slot") + ")";
}

}  // namespace

const NeighbourRadius& NeighbourRadiusAt(int index) {
    // An index off the list falls back to the start item, 100 km, so the caller always gets a
    // reference into the table.
    if (index < 0 || index >= static_cast<int>(kNeighbourRadii.size())) {
        return kNeighbourRadii[kNeighbourStartRadius];
    }
    return kNeighbourRadii[static_cast<std::size_t>(index)];
}

bool IsNeighbourRadius(int km) {
    // A plain scan of the three radii: 100 gives true, 75 gives false.
    for (const NeighbourRadius& radius : kNeighbourRadii) {
        if (radius.km == km) {
            return true;
        }
    }
    return false;
}

std::optional<int64_t> KnownOffset(const SideFigures& side) {
    // With 4 counted the answer is nothing even though `offset` may hold a value; from 5 counted
    // on, the stored offset is returned as is.
    if (side.counted < kMinCountedPeers) {
        return std::nullopt;
    }
    return side.offset;
}

std::string StationOffsetText(const StationMeasurement& measurement, std::size_t band) {
    // `band` indexes both the figures and kBands unchecked, so it must be below kBands.size().
    const auto& sides = measurement.figures[band];
    return std::string(kBands[band].label) + " over the last " + std::to_string(kStationDays) +
           " days, against stations within " + std::to_string(measurement.radiusKm) + " km: " +
           SideText("sending", "reporter", sides[static_cast<std::size_t>(StationSide::Sending)]) +
           "; " +
           SideText("hearing", "transmitter",
                    sides[static_cast<std::size_t>(StationSide::Hearing)]);
}

std::string StationNotMeasuredText(std::string_view message) {
    return "Station not measured: " + std::string(message);
}

StationOffsets StationOffsetsFor(const Station& station, std::optional<int64_t> typedOffset,
                                 const std::optional<StationMeasurement>& measurement,
                                 bool useMeasured) {
    // Without a threshold or a typed offset every band and way is left empty, with neither margin
    // nor measured note, whatever the measurement holds.
    if (!station.threshold || !typedOffset) {
        return TypedStationOffsets(std::nullopt);
    }
    StationOffsets offsets = TypedStationOffsets(typedOffset);
    // When the measured figures are not wanted or there are none, every band and way keeps the
    // typed offset.
    if (!useMeasured || !measurement) {
        return offsets;
    }
    // The side a way's own station plays: I send from A to B and hear from B to A.
    constexpr std::array<std::pair<PathWay, StationSide>, kPathWays> kSides{{
        {PathWay::AToB, StationSide::Sending},
        {PathWay::BToA, StationSide::Hearing},
    }};
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (const auto& [way, side] : kSides) {
            const std::optional<int64_t> measured =
                KnownOffset(measurement->figures[band][static_cast<std::size_t>(side)]);
            // Only a known side replaces its way; an unknown one keeps the typed margin, so one
            // band can mix a measured way and a typed way. For 37 dBm and a threshold of -28,
            // MarginOf combines 65 with the measured dB.
            if (measured) {
                offsets[band][static_cast<std::size_t>(way)] = {
                    MarginOf(int64_t{station.txPower} - *station.threshold, *measured), measured};
            }
        }
    }
    return offsets;
}
