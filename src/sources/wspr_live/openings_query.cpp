// SPDX-License-Identifier: GPL-3.0-or-later
// The openings query for wspr.live and its reply read into figures.
#include "sources/wspr_live/openings_query.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

#include "calc/locator_area.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"

namespace {

constexpr std::size_t kColumns = 7;

// "upper(substring(tx_loc, 1, 4)) = 'FN42' AND upper(substring(rx_loc, 1, 2)) = 'JO'".
std::string WayCondition(const std::string& tx, const std::string& rx) {
    return "upper(substring(tx_loc, 1, " + std::to_string(tx.size()) +
           ")) = " + ClickHouseStringLiteral(tx) + " AND upper(substring(rx_loc, 1, " +
           std::to_string(rx.size()) + ")) = " + ClickHouseStringLiteral(rx);
}

std::string BandNumbers() {
    std::string numbers;
    for (const Band& band : kBands) {
        numbers += numbers.empty() ? "" : ", ";
        numbers += std::to_string(band.wsprLive);
    }
    return numbers;
}

std::optional<std::size_t> BandIndexOf(int number) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].wsprLive == number) {
            return i;
        }
    }
    return std::nullopt;
}

template <typename Number>
std::optional<Number> ReadNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct OpeningsRow {
    std::size_t band = 0;
    std::size_t way = 0;
    std::size_t hour = 0;
    HourFigures figures;
};

std::optional<OpeningsRow> ReadRow(std::string_view row) {
    std::array<std::string_view, kColumns> columns;
    std::size_t column = 0;
    while (true) {
        const std::size_t tab = row.find('\t');
        if (column == columns.size()) {
            return std::nullopt;
        }
        columns[column++] = row.substr(0, tab);
        if (tab == std::string_view::npos) {
            break;
        }
        row.remove_prefix(tab + 1);
    }
    if (column != columns.size()) {
        return std::nullopt;
    }
    const auto band = ReadNumber<int>(columns[0]);
    const auto way = ReadNumber<int>(columns[1]);
    const auto hour = ReadNumber<int>(columns[2]);
    const auto count = ReadNumber<int>(columns[3]);
    const auto p10 = ReadNumber<int64_t>(columns[4]);
    const auto median = ReadNumber<int64_t>(columns[5]);
    const auto p90 = ReadNumber<int64_t>(columns[6]);
    if (!band || !way || !hour || !count || !p10 || !median || !p90) {
        return std::nullopt;
    }
    const std::optional<std::size_t> bandIndex = BandIndexOf(*band);
    if (!bandIndex || *way < 0 || *way >= static_cast<int>(kPathWays) || *hour < 0 ||
        *hour >= kHoursPerDay || *count < 1 || *p10 > *median || *median > *p90) {
        return std::nullopt;
    }
    return OpeningsRow{*bandIndex,
                       static_cast<std::size_t>(*way),
                       static_cast<std::size_t>(*hour),
                       {*count, *p10, *median, *p90}};
}

}  // namespace

std::string BuildOpeningsSql(const OpeningsQuery& query) {
    const std::string a = CheckedLocatorArea(query.from);
    const std::string b = CheckedLocatorArea(query.to);
    const OpeningsSpan& span = OpeningsSpanAt(query.span);
    const std::string aToB = "(" + WayCondition(a, b) + ")";
    const std::string bToA = "(" + WayCondition(b, a) + ")";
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
    while (true) {
        const std::size_t end = reply.find('\n');
        if (end == std::string_view::npos) {
            break;  // a last row without its line feed may have been cut
        }
        if (const std::optional<OpeningsRow> row = ReadRow(reply.substr(0, end))) {
            HourFigures& hour = figures[row->band][row->way][row->hour];
            if (hour.count == 0) {
                hour = row->figures;
            }
        }
        reply.remove_prefix(end + 1);
    }
    return figures;
}
