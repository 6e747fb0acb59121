// SPDX-License-Identifier: GPL-3.0-or-later
// The own station measured against its neighbours: per band, how much stronger or weaker my
// signal arrives than theirs at the same reporters in the same two-minute slots (sending), and how
// much better or worse I hear the same transmitters (hearing); the radius list that says who is a
// neighbour; the texts that report a measurement; and the offsets the openings grid takes from
// it. It asks nothing and reads no reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/station.h"
#include "sources/bands.h"
#include "sources/openings.h"

// How far back a measurement reaches, in days before the server's own clock.
inline constexpr int kStationDays = 14;
// A reporter (transmitter) is counted with at least this many shared slots...
inline constexpr int kMinSharedSlots = 3;
// ...and a side's offset is known with at least this many counted.
inline constexpr int kMinCountedPeers = 5;

// The Neighbours-within list's items: the label and the radius around the From square's centre.
struct NeighbourRadius {
    std::string_view label;
    int km;
};
inline constexpr std::array<NeighbourRadius, 3> kNeighbourRadii{{
    {"50 km", 50},
    {"100 km", 100},
    {"250 km", 250},
}};
// The list's item at start: 100 km.
inline constexpr int kNeighbourStartRadius = 1;

// The radius of the list's item; the start radius for an index off the list.
const NeighbourRadius& NeighbourRadiusAt(int index);

// True when `km` is one of the list's radii.
bool IsNeighbourRadius(int km);

// The two sides of the own station: my signal at the reporters, and my hearing of transmitters.
enum class StationSide { Sending = 0, Hearing = 1 };
inline constexpr std::size_t kStationSides = 2;

// One band's side: the reporters (transmitters) counted, their shared slots summed, and the
// median of their median deltas in dB, positive where my station does better.
struct SideFigures {
    int counted = 0;
    int64_t slots = 0;
    int64_t offset = 0;  // meaningful when counted > 0
    bool operator==(const SideFigures&) const = default;
};

// The side's offset when enough were counted for it to be known.
std::optional<int64_t> KnownOffset(const SideFigures& side);

// Each band's sides, in kBands' order.
using StationFigures = std::array<std::array<SideFigures, kStationSides>, kBands.size()>;

// One measurement: whom it was for and what it found.
struct StationMeasurement {
    std::string callsign;  // upper case
    std::string square;    // the From area's square: "FN42"
    int radiusKm = kNeighbourRadii[kNeighbourStartRadius].km;
    StationFigures figures{};
};

// lbStationOffset for band `band` (an index of kBands):
//   "20m over the last 14 days, against stations within 100 km: sending 3 dB below them
//    (6 reporters, 40 shared slots); hearing 2 dB above them (5 transmitters, 21 shared slots)"
// with "as strong as them" for 0 dB, and for a side not known
// "sending: too few shared reporters (2 of 5 needed)" / "hearing: too few shared transmitters
// (0 of 5 needed)". A count of 1 is singular.
std::string StationOffsetText(const StationMeasurement& measurement, std::size_t band);

// What lbStationOffset says before any measurement for the chosen callsign, square and radius.
inline constexpr std::string_view kStationNotMeasuredYetText = "My station not measured yet";
// What it says once Escape gave a measurement up.
inline constexpr std::string_view kMeasuringCancelledText = "Measuring cancelled";

// "Station not measured: MESSAGE".
std::string StationNotMeasuredText(std::string_view message);

// The grid's offsets for my station as typed (its power, gains and threshold, whose margin offset
// is `typedOffset`) and, with `useMeasured`, `measurement`: a band's side that is known takes the
// typed gains' place in its way's margins (sending for A to B, hearing for B to A), as own power +
// measured dB - threshold. Without a threshold no way has a margin or a measured note.
StationOffsets StationOffsetsFor(const Station& station, std::optional<int64_t> typedOffset,
                                 const std::optional<StationMeasurement>& measurement,
                                 bool useMeasured);
