// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison query for wspr.live and its reply read into comparisons.
#include "sources/wspr_live/now_query.h"

#include <cstddef>

#include "calc/locator_area.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/tsv_reader.h"

namespace {

// The columns are band, way, hour, usual paths, heard paths, delta and recent paths, in the order
// BuildComparisonSql's outer SELECT writes them.
constexpr std::size_t kColumns = 7;

// "has([toHour(now() - INTERVAL 3 HOUR), ..., toHour(now())], toHour(time))": the spot's hour is
// one that the last hours touch, which at 22:40 are 19, 20, 21 and 22.
std::string TouchedHourSql() {
    // The loop writes the hours 3, 2 and 1 back, and the current hour follows it, giving four
    // hours because the current one is only partly in the window. toHour wraps at midnight, so at
    // 01:10 the list is 22, 23, 0 and 1.
    std::string hours;
    for (int back = kRecentHours; back > 0; --back) {
        hours += "toHour(now() - INTERVAL " + std::to_string(back) + " HOUR), ";
    }
    return "has([" + hours + "toHour(now())], toHour(time))";
}

struct ComparisonRow {
    std::size_t band = 0;
    std::size_t way = 0;
    std::size_t hour = 0;
    HourComparison comparison;
};

// A heard path is both usual and recent, so heard can exceed neither count. A row with neither
// usual nor recent paths is refused, so every row read differs from an empty HourComparison, which
// ComparisonsFromWsprLiveReply relies on.
std::optional<ComparisonRow> ReadRow(const TsvReader& row) {
    if (row.size() != kColumns) {
        return std::nullopt;
    }
    const auto band = ReadTsvNumber<int>(row.Raw(0));
    const auto way = ReadTsvNumber<int>(row.Raw(1));
    const auto hour = ReadTsvNumber<int>(row.Raw(2));
    const auto usual = ReadTsvNumber<int>(row.Raw(3));
    const auto heard = ReadTsvNumber<int>(row.Raw(4));
    const auto delta = ReadTsvNumber<int64_t>(row.Raw(5));
    const auto recent = ReadTsvNumber<int>(row.Raw(6));
    if (!band || !way || !hour || !usual || !heard || !delta || !recent) {
        return std::nullopt;
    }
    // The band number is turned into its index in the band table; a number outside the table drops
    // the row.
    const std::optional<std::size_t> bandIndex = BandIndexOfWsprLive(*band);
    if (!bandIndex || *way < 0 || *way >= static_cast<int>(kPathWays) || *hour < 0 ||
        *hour >= kHoursPerDay || *heard < 0 || *heard > *usual || *heard > *recent ||
        (*usual == 0 && *recent == 0)) {
        return std::nullopt;
    }
    return ComparisonRow{*bandIndex,
                         static_cast<std::size_t>(*way),
                         static_cast<std::size_t>(*hour),
                         {*usual, *heard, *delta, *recent}};
}

}  // namespace

std::string BuildComparisonSql(const OpeningsQuery& query) {
    const LocatorArea& a = query.from;
    const LocatorArea& b = query.to;
    const OpeningsSpan& span = OpeningsSpanAt(query.span);
    // The recent and usual conditions split at the same instant with > and <=, so each spot in the
    // span falls on exactly one side.
    const std::string recent = "time > now() - INTERVAL " + std::to_string(kRecentHours) + " HOUR";
    const std::string usual = "time <= now() - INTERVAL " + std::to_string(kRecentHours) + " HOUR";
    const std::string figure = "toInt16(snr) - toInt16(power)";
    // These conditions name the inner query's per-path columns `usual` and `recent`, which are
    // counts of spots, not times.
    const std::string usualPath = "usual >= " + std::to_string(kUsualPathSpots);
    const std::string heard = usualPath + " AND recent >= 1";
    // Each path's spots at each hour first, then the paths of each band, way and hour, so that a
    // busy path counts once however many spots it has.
    const std::string paths =
        "SELECT band, " + OpeningsWaySql(a, b) + " AS way, toHour(time) AS hour, countIf(" + usual +
        ") AS usual, countIf(" + recent + ") AS recent, " + WsprLiveMedianIf(figure, usual) +
        " AS usualMedian, " + WsprLiveMedianIf(figure, recent) +
        " AS recentMedian FROM wspr.rx WHERE time > now() - INTERVAL " +
        std::to_string(span.count) + " " + std::string(span.unit) + " AND " + TouchedHourSql() +
        " AND " + OpeningsSpotsSql(a, b) + " GROUP BY band, way, hour, tx_sign, rx_sign";
    // The outer query counts the paths of each band, way and hour. The delta median covers only
    // the heard usual paths, and it is 0 where none are heard.
    return "SELECT band, way, hour, countIf(" + usualPath + "), countIf(" + heard + "), " +
           WsprLiveMedianIf("recentMedian - usualMedian", heard) + ", countIf(recent >= 1) FROM (" +
           paths + ") GROUP BY band, way, hour ORDER BY band, way, hour FORMAT TabSeparated";
}

std::optional<HttpUrl> BuildComparisonRequest(const OpeningsQuery& query) {
    const std::string sql = BuildComparisonSql(query);
    // Only a span counted in days gets a request; a span in any other unit gets none.
    if (OpeningsSpanAt(query.span).unit != "DAY") {
        return std::nullopt;
    }
    return WsprLiveRequestFor(sql);
}

BandWayComparisons ComparisonsFromWsprLiveReply(std::string_view reply) {
    BandWayComparisons comparisons{};
    TsvReader rows(reply);
    while (rows.Next()) {
        if (const std::optional<ComparisonRow> row = ReadRow(rows)) {
            // A row read is never empty, so an empty place has had none.
            HourComparison& hour = comparisons[row->band][row->way][row->hour];
            // Only the first row for a band, way and hour is kept. Once a place has been filled it
            // no longer equals the empty value, so a later duplicate is ignored.
            if (hour == HourComparison{}) {
                hour = row->comparison;
            }
        }
    }
    return comparisons;
}
