// SPDX-License-Identifier: GPL-3.0-or-later
// The 30-day query per UTC hour for wspr.live, and its reply read into hours.
#include "spotlog/wspr_live_hours.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <optional>

namespace {

// Int8 - Int8 would be done in Int8 by some engines; widened first, every figure is exact.
constexpr std::string_view kFigures = "arraySort(groupArray(toInt16(snr) - toInt16(power)))";

// The figure at the k-th percentile's nearest rank; arrays count from 1, and count() is at least
// 1 in every group, so the rank is too.
std::string PercentileAt(int k) {
    return std::string(kFigures) + "[intDiv(" + std::to_string(k) + " * count() + 99, 100)]";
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

std::string BuildWsprLiveHoursSql(const WsprLiveQuery& query) {
    std::vector<std::string> conditions = WsprLiveConditions(query);
    conditions.push_back("time >= now() - INTERVAL " + std::to_string(kWsprLiveHoursDays) + " DAY");
    return "SELECT toHour(time) AS hour, count(), " + PercentileAt(10) + ", " + PercentileAt(50) +
           ", " + PercentileAt(90) + " FROM wspr.rx" + WhereClause(conditions) +
           " GROUP BY hour ORDER BY hour FORMAT TabSeparated";
}

WsprLiveRequest BuildWsprLiveHoursRequest(const WsprLiveQuery& query) {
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
