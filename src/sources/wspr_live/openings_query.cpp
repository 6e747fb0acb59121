// SPDX-License-Identifier: GPL-3.0-or-later
// The openings query for wspr.live and its reply read into figures.
#include "sources/wspr_live/openings_query.h"

#include <cstddef>
#include <optional>

#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/tsv_reader.h"

namespace {

constexpr std::size_t kColumns = 8;

// "upper(substring(tx_loc, 1, 4)) = 'FN42' AND upper(substring(rx_loc, 1, 2)) = 'JO'".
std::string WayCondition(const LocatorArea& tx, const LocatorArea& rx) {
    return "upper(substring(tx_loc, 1, " + std::to_string(tx.Text().size()) +
           ")) = " + ClickHouseStringLiteral(tx.Text()) + " AND upper(substring(rx_loc, 1, " +
           std::to_string(rx.Text().size()) + ")) = " + ClickHouseStringLiteral(rx.Text());
}

struct OpeningsRow {
    std::size_t band = 0;
    std::size_t way = 0;
    std::size_t hour = 0;
    HourFigures figures;
    int64_t newest = 0;  // 0 but in the rows that hold the reply's newest spot
};

std::optional<OpeningsRow> ReadRow(const TsvReader& row) {
    if (row.size() != kColumns) {
        return std::nullopt;
    }
    const auto band = ReadTsvNumber<int>(row.Raw(0));
    const auto way = ReadTsvNumber<int>(row.Raw(1));
    const auto hour = ReadTsvNumber<int>(row.Raw(2));
    const auto count = ReadTsvNumber<int>(row.Raw(3));
    const auto p10 = ReadTsvNumber<int64_t>(row.Raw(4));
    const auto median = ReadTsvNumber<int64_t>(row.Raw(5));
    const auto p90 = ReadTsvNumber<int64_t>(row.Raw(6));
    const auto newest = ReadTsvNumber<uint32_t>(row.Raw(7));
    if (!band || !way || !hour || !count || !p10 || !median || !p90 || !newest) {
        return std::nullopt;
    }
    const std::optional<std::size_t> bandIndex = BandIndexOfWsprLive(*band);
    const HourFigures figures{*count, *p10, *median, *p90};
    if (!bandIndex || *way < 0 || *way >= static_cast<int>(kPathWays) ||
        !IsFiguresRow(*hour, figures)) {
        return std::nullopt;
    }
    return OpeningsRow{*bandIndex, static_cast<std::size_t>(*way), static_cast<std::size_t>(*hour),
                       figures, *newest};
}

// Each row of `reply` that reads, the first of each band, way and hour.
template <typename Use>
void ForEachRow(std::string_view reply, Use use) {
    std::array<std::array<std::array<bool, kHoursPerDay>, kPathWays>, kBands.size()> seen{};
    TsvReader rows(reply);
    while (rows.Next()) {
        if (const std::optional<OpeningsRow> row = ReadRow(rows)) {
            bool& before = seen[row->band][row->way][row->hour];
            if (!before) {
                before = true;
                use(*row);
            }
        }
    }
}

}  // namespace

std::string OpeningsWaySql(const LocatorArea& a, const LocatorArea& b) {
    return "if((" + WayCondition(a, b) + "), 0, 1)";
}

std::string OpeningsSpotsSql(const LocatorArea& a, const LocatorArea& b) {
    return "band IN (" + WsprLiveBandList() + ") AND ((" + WayCondition(a, b) + ") OR (" +
           WayCondition(b, a) + "))";
}

std::string BuildOpeningsSql(const OpeningsQuery& query) {
    const OpeningsSpan& span = OpeningsSpanAt(query.span);
    const LocatorArea& a = query.from;
    const LocatorArea& b = query.to;
    // Time and band first: wspr.live's table is split by month and sorted by band and time, so
    // these two decide how much of it is read.
    const std::string cells =
        "SELECT band, " + OpeningsWaySql(a, b) +
        " AS way, toHour(time) AS hour, count() AS spots, " + WsprLiveSpreadAt(1) + " AS p10, " +
        WsprLiveSpreadAt(2) + " AS p50, " + WsprLiveSpreadAt(3) +
        " AS p90, toUInt32(max(time)) AS newest FROM wspr.rx WHERE time > now() - INTERVAL " +
        std::to_string(span.count) + " " + std::string(span.unit) + " AND " +
        OpeningsSpotsSql(a, b) + " GROUP BY band, way, hour";
    // The engine of Debian 12 has no window functions: the newest of all rows comes from one
    // array of them, which costs two bytes a row where a time on every row would cost eleven.
    return "SELECT cell.1, cell.2, cell.3, cell.4, cell.5, cell.6, cell.7, if(cell.8 = "
           "newestOfAll, newestOfAll, 0) FROM (SELECT groupArray((band, way, hour, spots, p10, "
           "p50, p90, newest)) AS cells, max(newest) AS newestOfAll FROM (" +
           cells +
           ")) ARRAY JOIN cells AS cell ORDER BY cell.1, cell.2, cell.3 FORMAT TabSeparated";
}

HttpUrl BuildOpeningsRequest(const OpeningsQuery& query) {
    return WsprLiveRequestFor(BuildOpeningsSql(query));
}

BandWayFigures OpeningsFiguresFromWsprLiveReply(std::string_view reply) {
    BandWayFigures figures{};
    ForEachRow(reply,
               [&](const OpeningsRow& row) { figures[row.band][row.way][row.hour] = row.figures; });
    return figures;
}

std::optional<int64_t> NewestSpotFromWsprLiveReply(std::string_view reply) {
    std::optional<int64_t> newest;
    ForEachRow(reply, [&](const OpeningsRow& row) {
        if (row.newest != 0 && (!newest || row.newest > *newest)) {
            newest = row.newest;
        }
    });
    return newest;
}

OpeningsResult OpeningsResultFromWsprLiveReplies(const OpeningsQuery& query,
                                                 std::string_view openingsReply,
                                                 std::string_view comparisonReply) {
    OpeningsResult result(query.from, query.to, query.span);
    result.figures = OpeningsFiguresFromWsprLiveReply(openingsReply);
    result.newestSpot = NewestSpotFromWsprLiveReply(openingsReply);
    result.comparisons = ComparisonsFromWsprLiveReply(comparisonReply);
    return result;
}
