// SPDX-License-Identifier: GPL-3.0-or-later
// The station measurement's query for wspr.live and its reply read into a measurement.
#include "sources/wspr_live/station_query.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>

#include "calc/locator_area.h"
#include "calc/locator_geometry.h"
#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/tsv_reader.h"
#include "text/ascii_case.h"

namespace {

constexpr std::size_t kColumns = 5;

// The nearest-rank median of `figures` (of those where `condition` holds), as the hours'
// percentiles take it: the level a hair below 0.5 is explained in hours.cpp.
std::string Median(const std::string& figures) {
    return "quantileExact(0.499999999999)(" + figures + ")";
}
std::string MedianIf(const std::string& figures, const std::string& condition) {
    return "quantileExactIf(0.499999999999)(" + figures + ", " + condition + ")";
}

// Any delta lies within this: SNR and power are each one signed byte.
constexpr int64_t kMaxOffsetDb = 510;

// The box around the centre that holds every point within the radius, in degrees. The server's
// own distance may take the earth a little larger or reckon it a little otherwise than
// kEarthRadiusKm: the box is wider by a twentieth, and the distance decides.
struct Box {
    double south = 0;
    double north = 0;
    double west = 0;  // may lie below -180 ...
    double east = 0;  // ... or above 180, where the box crosses that meridian
    bool allLongitudes = false;
};

Box BoxAround(const GeoPoint& centre, int radiusKm) {
    const double angle = 1.05 * radiusKm / kEarthRadiusKm;  // radians of arc
    const double degrees = angle * 180 / std::numbers::pi;
    Box box{centre.lat - degrees, centre.lat + degrees, 0, 0, false};
    if (box.north >= 90 || box.south <= -90) {
        box.allLongitudes = true;  // a pole lies inside: every longitude is near
        return box;
    }
    // The widest a circle of that arc reaches east or west of its centre. With no pole inside,
    // the sine is below 1 but for rounding.
    const double sine = std::sin(angle) / std::cos(centre.lat * std::numbers::pi / 180);
    const double halfWidth = std::asin(std::min(sine, 1.0)) * 180 / std::numbers::pi;
    box.west = centre.lon - halfWidth;
    box.east = centre.lon + halfWidth;
    return box;
}

std::string Between(const std::string& column, double low, double high) {
    return column + " BETWEEN " + ClickHouseDecimalLiteral(low) + " AND " +
           ClickHouseDecimalLiteral(high);
}

std::string LongitudeCondition(const std::string& lon, const Box& box) {
    if (box.west < -180) {
        return "(" + lon + " >= " + ClickHouseDecimalLiteral(box.west + 360) + " OR " + lon +
               " <= " + ClickHouseDecimalLiteral(box.east) + ")";
    }
    if (box.east > 180) {
        return "(" + lon + " >= " + ClickHouseDecimalLiteral(box.west) + " OR " + lon +
               " <= " + ClickHouseDecimalLiteral(box.east - 360) + ")";
    }
    return Between(lon, box.west, box.east);
}

// The spot's station at end `end` ("tx" or "rx") is me: my callsign from my square.
std::string MeAt(const std::string& end, const StationQuery& query) {
    return end + "_sign = " + ClickHouseStringLiteral(query.Callsign()) + " AND upper(substring(" +
           end + "_loc, 1, 4)) = " + ClickHouseStringLiteral(query.Square().Text());
}

// The spot's station at end `end` is a neighbour.
std::string NeighbourAt(const std::string& end, const StationQuery& query) {
    const GeoPoint centre = AreaOfLocator(query.Square()).Centre();
    const Box box = BoxAround(centre, query.RadiusKm());
    const std::string sign = end + "_sign";
    const std::string lat = end + "_lat";
    const std::string lon = end + "_lon";
    std::string condition = sign + " != " + ClickHouseStringLiteral(query.Callsign()) +
                            " AND substring(" + sign + ", 1, 1) NOT IN ('Q', '0', '1') AND NOT (" +
                            lat + " = 0 AND " + lon + " = 0) AND " +
                            Between(lat, box.south, box.north);
    if (!box.allLongitudes) {
        condition += " AND " + LongitudeCondition(lon, box);
    }
    // Debian 12's engine takes Float64 only; the columns are Float32.
    return condition + " AND greatCircleDistance(toFloat64(" + lon + "), toFloat64(" + lat + "), " +
           ClickHouseDecimalLiteral(centre.lon) + ", " + ClickHouseDecimalLiteral(centre.lat) +
           ") <= " + std::to_string(query.RadiusKm() * 1000);
}

// Time and band first: wspr.live's table is split by month and sorted by band and time, so these
// two decide how much of it is read.
std::string Recent() {
    return "time > now() - INTERVAL " + std::to_string(kStationDays) + " DAY AND band IN (" +
           WsprLiveBandList() + ")";
}

// Every spot of `rows` taken once per side (1 sending, 2 hearing) with its band, slot, peer (the
// reporter when sending, the transmitter when hearing), whether it is mine, and `columns` after
// these. `rows` has the columns band, slot, tx_sign, rx_sign and the conditions meTx and meRx.
std::string SidesOf(const std::string& rows, const std::string& columns) {
    return "SELECT arrayJoin([1, 2]) AS side, band, slot, if(side = 1, rx_sign, tx_sign) AS peer, "
           "if(side = 1, meTx, meRx) AS mine" +
           columns + " FROM (" + rows + ")";
}

// The two-minute slot of a spot: WSPR's transmissions start on even minutes.
constexpr std::string_view kSlot = "intDiv(toUInt32(time), 120) AS slot";

// The band, slot and peer of each spot of mine, per side.
std::string MySlots(const StationQuery& query) {
    const std::string rows = "SELECT band, " + std::string(kSlot) + ", tx_sign, rx_sign, " +
                             MeAt("tx", query) + " AS meTx, " + MeAt("rx", query) +
                             " AS meRx FROM wspr.rx WHERE " + Recent() + " AND (meTx OR meRx)";
    return "SELECT side, band, slot, peer FROM (" + SidesOf(rows, "") + ") WHERE mine";
}

// Each spot of mine or a neighbour's per side, with its figure: SNR - power when sending (widened
// first: -128 - 127 does not fit the columns' Int8), the SNR when hearing.
std::string SpotsBySide(const StationQuery& query) {
    const std::string rows =
        "SELECT band, " + std::string(kSlot) +
        ", tx_sign, rx_sign, toInt16(snr) - toInt16(power) AS sent, toInt16(snr) AS heard, " +
        MeAt("tx", query) + " AS meTx, " + NeighbourAt("tx", query) + " AS theirTx, " +
        MeAt("rx", query) + " AS meRx, " + NeighbourAt("rx", query) + " AS theirRx FROM wspr.rx " +
        "WHERE " + Recent() + " AND (meTx OR theirTx OR meRx OR theirRx)";
    return SidesOf(rows,
                   ", if(side = 1, theirTx, theirRx) AS theirs, if(side = 1, sent, heard) "
                   "AS figure");
}

std::optional<std::size_t> BandIndexOf(int number) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].wsprLive == number) {
            return i;
        }
    }
    return std::nullopt;
}

struct SideRow {
    std::size_t side = 0;
    std::size_t band = 0;
    SideFigures figures;
};

std::optional<SideRow> ReadRow(const TsvReader& row) {
    if (row.size() != kColumns) {
        return std::nullopt;
    }
    const auto side = ReadTsvNumber<int>(row.Raw(0));
    const auto band = ReadTsvNumber<int>(row.Raw(1));
    const auto counted = ReadTsvNumber<int>(row.Raw(2));
    const auto slots = ReadTsvNumber<int64_t>(row.Raw(3));
    const auto offset = ReadTsvNumber<int64_t>(row.Raw(4));
    if (!side || !band || !counted || !slots || !offset) {
        return std::nullopt;
    }
    const std::optional<std::size_t> bandIndex = BandIndexOf(*band);
    if (!bandIndex || *side < 1 || *side > static_cast<int>(kStationSides) || *counted < 1 ||
        *slots / kMinSharedSlots < *counted || *offset < -kMaxOffsetDb || *offset > kMaxOffsetDb) {
        return std::nullopt;
    }
    return SideRow{static_cast<std::size_t>(*side - 1), *bandIndex, {*counted, *slots, *offset}};
}

}  // namespace

StationQueryCheck CheckStationQuery(std::string_view callsign, std::string_view from,
                                    int radiusKm) {
    if (!IsNeighbourRadius(radiusKm)) {
        throw std::invalid_argument("a neighbour radius off the list: " + std::to_string(radiusKm));
    }
    if (callsign.empty()) {
        return {std::nullopt, kNoCallsignToMeasureText};
    }
    CheckWsprLiveCallsign(callsign);
    const LocatorArea area = LocatorArea::Checked(from);
    if (area.IsField()) {
        return {std::nullopt, kMeasuringNeedsSquareText};
    }
    return {StationQuery(AsciiUpper(callsign), area, radiusKm), {}};
}

std::string BuildStationSql(const StationQuery& query) {
    // The neighbours' spots are cut to the slots and peers of mine before they are grouped, so the
    // server holds no more groups than I have spots, however busy the neighbourhood.
    const std::string sharedSlots =
        "SELECT side, band, slot, peer, " + MedianIf("figure", "mine") + " - " +
        MedianIf("figure", "theirs") + " AS delta FROM (" + SpotsBySide(query) +
        ") WHERE (mine OR theirs) AND peer != " + ClickHouseStringLiteral(query.Callsign()) +
        " AND (side, band, slot, peer) IN (" + MySlots(query) +
        ") GROUP BY side, band, slot, peer HAVING countIf(mine) > 0 AND countIf(theirs) > 0";
    const std::string peers =
        "SELECT side, band, peer, count() AS slots, " + Median("delta") + " AS peerDelta FROM (" +
        sharedSlots +
        ") GROUP BY side, band, peer HAVING slots >= " + std::to_string(kMinSharedSlots);
    return "SELECT side, band, count(), sum(slots), " + Median("peerDelta") + " FROM (" + peers +
           ") GROUP BY side, band ORDER BY side, band FORMAT TabSeparated";
}

HttpUrl BuildStationRequest(const StationQuery& query) {
    return WsprLiveRequestFor(BuildStationSql(query));
}

StationMeasurement StationMeasurementFromWsprLiveReply(const StationQuery& query,
                                                       std::string_view reply) {
    StationMeasurement measurement{query.Callsign(), query.Square().Text(), query.RadiusKm(), {}};
    TsvReader rows(reply);
    while (rows.Next()) {
        if (const std::optional<SideRow> row = ReadRow(rows)) {
            SideFigures& figures = measurement.figures[row->band][row->side];
            if (figures.counted == 0) {
                figures = row->figures;
            }
        }
    }
    return measurement;
}
