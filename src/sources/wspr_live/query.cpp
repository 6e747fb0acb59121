// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL and the request URL of a wspr.live query.
#include "sources/wspr_live/query.h"

#include <array>
#include <cstddef>

#include "sources/wsprnet/query_url.h"
#include "sources/wspr_live/callsign.h"
#include "text/ascii_case.h"

namespace {

// wspr.live's band numbers, in the order of the band list's items after "All": LF, MF, 160m,
// 80m, 60m, 40m, 30m, 20m, 17m, 15m, 12m, 10m, 6m, 4m.
constexpr std::array<int, 14> kBandNumbers = {-1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70};

constexpr int kTypedLineLimit = 100;

constexpr std::string_view kSelect =
    "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance "
    "FROM wspr.rx";

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace

WsprLiveBand WsprLiveBandAt(int index) {
    if (index < 1 || static_cast<std::size_t>(index) > kBandNumbers.size()) {
        return {};
    }
    return {false, kBandNumbers[static_cast<std::size_t>(index - 1)]};
}

int WsprLiveLineLimitAt(int index) {
    const std::string limit = LineLimitAt(index);
    return limit.empty() ? kTypedLineLimit : std::stoi(limit);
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

std::vector<std::string> WsprLiveConditions(const WsprLiveQuery& query) {
    CheckWsprLiveCallsign(query.spottedCall);
    CheckWsprLiveCallsign(query.reporterCall);

    std::vector<std::string> conditions;
    const WsprLiveBand band = WsprLiveBandAt(query.bandIndex);
    if (!band.any) {
        conditions.push_back("band = " + std::to_string(band.number));
    }
    if (!query.spottedCall.empty()) {
        conditions.push_back("tx_sign = " + ClickHouseStringLiteral(Upper(query.spottedCall)));
    }
    if (!query.reporterCall.empty()) {
        conditions.push_back("rx_sign = " + ClickHouseStringLiteral(Upper(query.reporterCall)));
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

std::string BuildWsprLiveSql(const WsprLiveQuery& query) {
    std::vector<std::string> conditions = WsprLiveConditions(query);
    // wspr.live's table is split by month: without a bound in time every Get log would read each
    // month of the band since 2008.
    conditions.insert(conditions.begin(),
                      "time > now() - INTERVAL " + std::to_string(kWsprLiveSpotDays) + " DAY");
    std::string sql(kSelect);
    sql += WhereClause(conditions);
    sql += " ORDER BY time DESC LIMIT ";
    sql += std::to_string(WsprLiveLineLimitAt(query.lineLimitIndex));
    sql += " FORMAT TabSeparated";
    return sql;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '-' || ch == '.' || ch == '_' ||
            ch == '~') {
            out += ch;
        } else {
            const auto c = static_cast<unsigned char>(ch);
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

HttpUrl WsprLiveRequestFor(std::string_view sql) {
    return HttpUrl{"https", std::string(kWsprLiveHost), 443, "/?query=" + PercentEncode(sql)};
}

HttpUrl BuildWsprLiveRequest(const WsprLiveQuery& query) {
    return WsprLiveRequestFor(BuildWsprLiveSql(query));
}
