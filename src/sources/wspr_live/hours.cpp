// SPDX-License-Identifier: GPL-3.0-or-later
// The 30-day query per UTC hour for wspr.live, and its reply read into hours.
#include "sources/wspr_live/hours.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sources/wspr_live/tsv_reader.h"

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
constexpr std::string_view kMedianLevel = "0.499999999999";

struct HourRow {
    int hour = 0;
    HourFigures figures;
};

// The hour of the current row of `rows`, or nothing when the row does not read. Numbers are read
// as ClickHouse writes them, so their Raw fields.
std::optional<HourRow> ReadRow(const TsvReader& rows) {
    if (rows.size() != 5) {
        return std::nullopt;
    }
    const auto hour = ReadTsvNumber<int>(rows.Raw(0));
    const auto count = ReadTsvNumber<int>(rows.Raw(1));
    const auto p10 = ReadTsvNumber<int64_t>(rows.Raw(2));
    const auto median = ReadTsvNumber<int64_t>(rows.Raw(3));
    const auto p90 = ReadTsvNumber<int64_t>(rows.Raw(4));
    if (!hour || !count || !p10 || !median || !p90) {
        return std::nullopt;
    }
    const HourRow row{*hour, {*count, *p10, *median, *p90}};
    if (!IsFiguresRow(row.hour, row.figures)) {
        return std::nullopt;
    }
    return row;
}

}  // namespace

// The engine keeps one state for the three uses of the same expression.
std::string WsprLiveSpreadAt(int index) {
    return std::string(kSpread) + "[" + std::to_string(index) + "]";
}

std::string BuildWsprLiveHoursSql(const SpotQueryFields& query) {
    std::vector<std::string> conditions = WsprLiveConditions(query);
    conditions.push_back("time >= now() - INTERVAL " + std::to_string(kWsprLiveHoursDays) + " DAY");
    return "SELECT toHour(time) AS hour, count(), " + WsprLiveSpreadAt(1) + ", " +
           WsprLiveSpreadAt(2) + ", " + WsprLiveSpreadAt(3) + " FROM wspr.rx" +
           WhereClause(conditions) + " GROUP BY hour ORDER BY hour FORMAT TabSeparated";
}

std::string WsprLiveMedianIf(std::string_view value, std::string_view condition) {
    return "quantileExactIf(" + std::string(kMedianLevel) + ")(" + std::string(value) + ", " +
           std::string(condition) + ")";
}

HttpUrl BuildWsprLiveHoursRequest(const SpotQueryFields& query) {
    return WsprLiveRequestFor(BuildWsprLiveHoursSql(query));
}

DayFigures HourFiguresFromWsprLiveReply(std::string_view reply) {
    DayFigures day{};
    TsvReader rows(reply);
    while (rows.Next()) {
        if (const std::optional<HourRow> row = ReadRow(rows)) {
            HourFigures& hour = day[static_cast<std::size_t>(row->hour)];
            if (hour.count == 0) {
                hour = row->figures;
            }
        }
    }
    return day;
}
