// SPDX-License-Identifier: GPL-3.0-or-later
// The openings query for wspr.live and its reply read into figures.
#include "sources/wspr_live/openings_query.h"

#include <cstddef>
#include <optional>

#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/tsv_reader.h"

namespace {

constexpr std::size_t kColumns = 7;

// "upper(substring(tx_loc, 1, 4)) = 'FN42' AND upper(substring(rx_loc, 1, 2)) = 'JO'".
std::string WayCondition(const LocatorArea& tx, const LocatorArea& rx) {
    return "upper(substring(tx_loc, 1, " + std::to_string(tx.Text().size()) +
           ")) = " + ClickHouseStringLiteral(tx.Text()) + " AND upper(substring(rx_loc, 1, " +
           std::to_string(rx.Text().size()) + ")) = " + ClickHouseStringLiteral(rx.Text());
}

std::string BandNumbers() {
    std::string numbers;
    for (const Band& band : kBands) {
        numbers += numbers.empty() ? "" : ", ";
        numbers += std::to_string(band.wsprLive);
    }
    return numbers;
}

struct OpeningsRow {
    std::size_t band = 0;
    std::size_t way = 0;
    std::size_t hour = 0;
    HourFigures figures;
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
    if (!band || !way || !hour || !count || !p10 || !median || !p90) {
        return std::nullopt;
    }
    const std::optional<std::size_t> bandIndex = BandIndexOfWsprLive(*band);
    const HourFigures figures{*count, *p10, *median, *p90};
    if (!bandIndex || *way < 0 || *way >= static_cast<int>(kPathWays) ||
        !IsFiguresRow(*hour, figures)) {
        return std::nullopt;
    }
    return OpeningsRow{*bandIndex, static_cast<std::size_t>(*way), static_cast<std::size_t>(*hour),
                       figures};
}

}  // namespace

std::string BuildOpeningsSql(const OpeningsQuery& query) {
    const OpeningsSpan& span = OpeningsSpanAt(query.span);
    const std::string aToB = "(" + WayCondition(query.from, query.to) + ")";
    const std::string bToA = "(" + WayCondition(query.to, query.from) + ")";
    // Time and band first: wspr.live's table is split by month and sorted by band and time, so
    // these two decide how much of it is read.
    return "SELECT band, if(" + aToB + ", 0, 1) AS way, toHour(time) AS hour, count(), " +
           WsprLiveSpreadAt(1) + ", " + WsprLiveSpreadAt(2) + ", " + WsprLiveSpreadAt(3) +
           " FROM wspr.rx WHERE time > now() - INTERVAL " + std::to_string(span.count) + " " +
           std::string(span.unit) + " AND band IN (" + BandNumbers() + ") AND (" + aToB + " OR " +
           bToA + ") GROUP BY band, way, hour ORDER BY band, way, hour FORMAT TabSeparated";
}

HttpUrl BuildOpeningsRequest(const OpeningsQuery& query) {
    return WsprLiveRequestFor(BuildOpeningsSql(query));
}

BandWayFigures OpeningsFiguresFromWsprLiveReply(std::string_view reply) {
    BandWayFigures figures{};
    TsvReader rows(reply);
    while (rows.Next()) {
        if (const std::optional<OpeningsRow> row = ReadRow(rows)) {
            HourFigures& hour = figures[row->band][row->way][row->hour];
            if (hour.count == 0) {
                hour = row->figures;
            }
        }
    }
    return figures;
}
