// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's measurement of the own station against its neighbours: the checks of what Measure
// my station asks, the one SQL that sums up both sides of every band of the band table, and the
// reading of its reply into a measurement. Pure text; it sends nothing and shows nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/locator_area.h"

#include "net/http_url.h"
#include "sources/station_measurement.h"

// What lbStationOffset says when there is no callsign to measure.
inline constexpr std::string_view kNoCallsignToMeasureText =
    "Type your callsign to measure your station";
// What it says when the From area is a field: a measurement needs a square.
inline constexpr std::string_view kMeasuringNeedsSquareText =
    "Measuring needs a From locator of 4 or 6 characters";

struct StationQueryCheck;

// A measurement that may be asked: whose station, from which square, against neighbours how far.
// Made only by CheckStationQuery, so its callsign has passed the callsign wall and its square the
// locator's check; it builds no SQL and asks nothing itself.
class StationQuery {
  public:
    const std::string& Callsign() const { return callsign_; }  // upper case
    const LocatorArea& Square() const { return square_; }      // "FN42"
    int RadiusKm() const { return radiusKm_; }                 // one of kNeighbourRadii

  private:
    friend StationQueryCheck CheckStationQuery(std::string_view callsign, std::string_view from,
                                               int radiusKm);
    StationQuery(std::string callsign, LocatorArea square, int radiusKm)
        : callsign_(std::move(callsign)), square_(std::move(square)), radiusKm_(radiusKm) {}

    std::string callsign_;
    LocatorArea square_;
    int radiusKm_;
};

// The query, or what lbStationOffset says instead (one of the texts above).
struct StationQueryCheck {
    std::optional<StationQuery> query;
    std::string_view refusal;
};

// The query for the typed callsign and From area and the radius in km, checked in this order: no
// callsign gives kNoCallsignToMeasureText; a callsign that IsWsprLiveCallsign refuses throws
// WsprLiveCallsignError; a From that LocatorArea refuses throws LocatorError; a field gives
// kMeasuringNeedsSquareText. A radius off the list is the program's own fault: it throws
// std::invalid_argument.
StationQueryCheck CheckStationQuery(std::string_view callsign, std::string_view from, int radiusKm);

// The SQL for `query`, "me" being the callsign sending or hearing from the square and a neighbour
// any other station at most the radius from the square's centre (its reported latitude and
// longitude not 0/0, its callsign not beginning with Q, 0 or 1). Over the last 14 days, on the band
// table's bands, each spot of me or a neighbour is taken once per side it plays: sending, with its
// reporter as peer and its SNR minus power; hearing, with its transmitter as peer and its SNR; a
// peer is never me. A shared slot is a band, two-minute slot (intDiv(toUInt32(time), 120)) and peer
// that has a spot of mine and one of a neighbour, the neighbours' restricted to the band, slot and
// peer of a spot of mine first; its delta is my figure's median less the neighbours' median. A peer
// with at least 3 shared slots gives its deltas' median; each band and side gives
// `side\tband\tcounted\tslots\toffset`: the peers counted, their shared slots summed and the
// median of their medians (side 1 sending, 2 hearing). Medians are nearest-rank. At most 14 x 2
// rows, whatever the number of spots.
std::string BuildStationSql(const StationQuery& query);

// The request for it.
HttpUrl BuildStationRequest(const StationQuery& query);

// The measurement a reply brings for `query`. A row is skipped when it does not have five
// columns, when a number does not read (a side 1 or 2, a band of the band table, a count of at
// least 1 that fits an int, at least 3 shared slots per peer counted, an offset within what SNR
// and power can give, ±510 dB), when its side and band came before, or when it is the reply's
// last and no line feed ends it.
StationMeasurement StationMeasurementFromWsprLiveReply(const StationQuery& query,
                                                       std::string_view reply);
