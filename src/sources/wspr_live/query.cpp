// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL and the request URL of a wspr.live query.
#include "sources/wspr_live/query.h"

#include <array>
#include <cstddef>

#include "sources/wspr_live/callsign.h"
#include "text/ascii_case.h"
#include "text/percent_encoding.h"

namespace {

// wspr.live's band numbers, in the order of the band list's items after "All": LF, MF, 160m,
// 80m, 60m, 40m, 30m, 20m, 17m, 15m, 12m, 10m, 6m, 4m.
constexpr std::array<int, 14> kBandNumbers = {-1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70};

constexpr std::string_view kSelect =
    "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance "
    "FROM wspr.rx";

}  // namespace

WsprLiveBand WsprLiveBandAt(int index) {
    if (index < 1 || static_cast<std::size_t>(index) > kBandNumbers.size()) {
        return {};
    }
    return {false, kBandNumbers[static_cast<std::size_t>(index - 1)]};
}

std::string ClickHouseStringLiteral(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') {
            literal += '\\';
        }
        literal += c;
    }
    literal += '\'';
    return literal;
}

std::vector<std::string> WsprLiveConditions(const SpotQueryFields& query) {
    CheckWsprLiveCallsign(query.spottedCall);
    CheckWsprLiveCallsign(query.reporterCall);

    std::vector<std::string> conditions;
    const WsprLiveBand band = WsprLiveBandAt(query.bandIndex);
    if (!band.any) {
        conditions.push_back("band = " + std::to_string(band.number));
    }
    if (!query.spottedCall.empty()) {
        conditions.push_back("tx_sign = " + ClickHouseStringLiteral(AsciiUpper(query.spottedCall)));
    }
    if (!query.reporterCall.empty()) {
        conditions.push_back("rx_sign = " +
                             ClickHouseStringLiteral(AsciiUpper(query.reporterCall)));
    }
    return conditions;
}

std::string WhereClause(const std::vector<std::string>& conditions) {
    std::string clause;
    for (const std::string& condition : conditions) {
        clause += clause.empty() ? " WHERE " : " AND ";
        clause += condition;
    }
    return clause;
}

std::string BuildWsprLiveSql(const SpotQueryFields& query) {
    std::string sql(kSelect);
    sql += WhereClause(WsprLiveConditions(query));
    sql += " ORDER BY time DESC LIMIT ";
    sql += std::to_string(WsprLiveLineLimitAt(query.lineLimitIndex));
    sql += " FORMAT TabSeparated";
    return sql;
}

HttpUrl WsprLiveRequestFor(std::string_view sql) {
    return HttpUrl{"https", std::string(kWsprLiveHost), 443, "/?query=" + PercentEncode(sql)};
}

HttpUrl BuildWsprLiveRequest(const SpotQueryFields& query) {
    return WsprLiveRequestFor(BuildWsprLiveSql(query));
}
