// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL and the request URL of a wspr.live query.
#include "sources/wspr_live/query.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "sources/bands.h"
#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/spot_columns.h"
#include "text/ascii_case.h"
#include "text/percent_encoding.h"

// A found band carries `any` false and its wspr.live number, which WsprLiveConditions turns into a
// band condition. An index that BandAtListIndex does not resolve gives a default-built
// WsprLiveBand.
WsprLiveBand WsprLiveBandAt(int index) {
    const std::optional<Band> band = BandAtListIndex(index);
    return band ? WsprLiveBand{false, band->wsprLive} : WsprLiveBand{};
}

// Each backslash and single quote gets a backslash before it, so O'K becomes 'O\'K' and the text
// cannot close the literal.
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

// The number is written in fixed notation with four decimals, so 1.5 gives "1.5000". A value that
// is not finite, or one whose text overflows the 64-character buffer, throws invalid_argument.
std::string ClickHouseDecimalLiteral(double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("no number literal for a value that is not finite");
    }
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    if (error != std::errc()) {
        throw std::invalid_argument("number literal too long");
    }
    return std::string(text, end);
}

// The wspr.live numbers are joined with ", " in kBands order, for use inside `band IN (...)`.
std::string WsprLiveBandList() {
    std::string numbers;
    for (const Band& band : kBands) {
        numbers += numbers.empty() ? "" : ", ";
        numbers += std::to_string(band.wsprLive);
    }
    return numbers;
}

std::vector<std::string> WsprLiveConditions(const SpotQueryFields& query) {
    // Both callsigns are checked before any condition is built, so a refused one throws
    // WsprLiveCallsignError and no SQL is produced. An empty callsign passes and adds no
    // condition.
    CheckWsprLiveCallsign(query.spottedCall);
    CheckWsprLiveCallsign(query.reporterCall);

    std::vector<std::string> conditions;
    const WsprLiveBand band = WsprLiveBandAt(query.bandIndex);
    if (!band.any) {
        conditions.push_back("band = " + std::to_string(band.number));
    }
    if (!query.spottedCall.empty()) {
        // The callsign is upper-cased with AsciiUpper before quoting, so typed lower case gives
        // the same condition as upper case.
        conditions.push_back("tx_sign = " + ClickHouseStringLiteral(AsciiUpper(query.spottedCall)));
    }
    if (!query.reporterCall.empty()) {
        conditions.push_back("rx_sign = " +
                             ClickHouseStringLiteral(AsciiUpper(query.reporterCall)));
    }
    return conditions;
}

// An empty list gives an empty clause with no WHERE. The first condition gets " WHERE " and each
// later one gets " AND ".
std::string WhereClause(const std::vector<std::string>& conditions) {
    std::string clause;
    for (const std::string& condition : conditions) {
        clause += clause.empty() ? " WHERE " : " AND ";
        clause += condition;
    }
    return clause;
}

std::string BuildWsprLiveSql(const SpotQueryFields& query) {
    std::vector<std::string> conditions = WsprLiveConditions(query);
    // wspr.live's table is split by month: without a bound in time every Get log would read each
    // month of the band since 2008.
    conditions.insert(conditions.begin(),
                      "time > now() - INTERVAL " + std::to_string(kWsprLiveSpotDays) + " DAY");
    std::string sql = "SELECT " + SpotSelectList() + " FROM wspr.rx";
    sql += WhereClause(conditions);
    sql += " ORDER BY time DESC LIMIT ";
    // The LIMIT comes from the line limit index, and together with ORDER BY time DESC it keeps the
    // newest spots.
    sql += std::to_string(WsprLiveLineLimitAt(query.lineLimitIndex));
    sql += " FORMAT TabSeparated";
    return sql;
}

HttpUrl WsprLiveRequestFor(std::string_view sql) {
    // The whole SQL is percent-encoded into the `query` parameter of an HTTPS URL on port 443.
    return HttpUrl{"https", std::string(kWsprLiveHost), 443, "/?query=" + PercentEncode(sql)};
}

HttpUrl BuildWsprLiveRequest(const SpotQueryFields& query) {
    return WsprLiveRequestFor(BuildWsprLiveSql(query));
}
