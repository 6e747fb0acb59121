// SPDX-License-Identifier: GPL-3.0-or-later
// The 30-day query per UTC hour for wspr.live, and its reply read into hours.
#include "sources/wspr_live/hours.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each level is k / 100 less 1e-12. quantilesExact takes the value at index floor(level * n)
// of the sorted figures (0 first). With k * n / 100 whole, the hair below makes that
// k * n / 100 - 1; otherwise its fraction is at least 0.1 (k being 10, 50 or 90), and a hair of
// less than 0.1 (n below 10^11 spots in an hour) leaves the floor alone. Either way it is the
// nearest rank ceil(k * n / 100), counted from 1. The figures are widened before the
// subtraction, so that no version of the engine does it in the columns' Int8: -128 - 127 does
// not fit.
constexpr std::string_view kSpread =
    "quantilesExact(0.099999999999, 0.499999999999, 0.899999999999)"
    "(toInt16(snr) - toInt16(power))";

template <typename Number>
std::optional<Number> ReadNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct HourRow {
    int hour = 0;
    HourFigures figures;
};

std::optional<HourRow> ReadRow(std::string_view row) {
    std::array<std::string_view, 5> columns;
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
    const auto hour = ReadNumber<int>(columns[0]);
    const auto count = ReadNumber<int>(columns[1]);
    const auto p10 = ReadNumber<int64_t>(columns[2]);
    const auto median = ReadNumber<int64_t>(columns[3]);
    const auto p90 = ReadNumber<int64_t>(columns[4]);
    if (!hour || !count || !p10 || !median || !p90 || *hour < 0 || *hour >= kHoursPerDay ||
        *count < 1 || *p10 > *median || *median > *p90) {
        return std::nullopt;
    }
    return HourRow{*hour, {*count, *p10, *median, *p90}};
}

}  // namespace

// The engine keeps one state for the three uses of the same expression.
std::string WsprLiveSpreadAt(int index) {
    return std::string(kSpread) + "[" + std::to_string(index) + "]";
}

std::string BuildWsprLiveHoursSql(const WsprLiveQuery& query) {
    std::vector<std::string> conditions = WsprLiveConditions(query);
    conditions.push_back("time >= now() - INTERVAL " + std::to_string(kWsprLiveHoursDays) + " DAY");
    return "SELECT toHour(time) AS hour, count(), " + WsprLiveSpreadAt(1) + ", " +
           WsprLiveSpreadAt(2) + ", " + WsprLiveSpreadAt(3) + " FROM wspr.rx" +
           WhereClause(conditions) + " GROUP BY hour ORDER BY hour FORMAT TabSeparated";
}

HttpUrl BuildWsprLiveHoursRequest(const WsprLiveQuery& query) {
    return WsprLiveRequestFor(BuildWsprLiveHoursSql(query));
}

DayFigures HourFiguresFromWsprLiveReply(std::string_view reply) {
    DayFigures day{};
    while (true) {
        const std::size_t end = reply.find('\n');
        if (end == std::string_view::npos) {
            break;  // a last row without its line feed may have been cut
        }
        if (const std::optional<HourRow> row = ReadRow(reply.substr(0, end))) {
            HourFigures& hour = day[static_cast<std::size_t>(row->hour)];
            if (hour.count == 0) {
                hour = row->figures;
            }
        }
        reply.remove_prefix(end + 1);
    }
    return day;
}
