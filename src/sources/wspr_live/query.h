// SPDX-License-Identifier: GPL-3.0-or-later
// The wspr.live query: the SQL asked of its spot table for the window's query fields, and the
// HTTPS request that carries it. Pure text; it reads no control and sends nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/http_url.h"
#include "sources/query_fields.h"

// The host that serves wspr.live's database.
inline constexpr std::string_view kWsprLiveHost = "db1.wspr.live";

// The wspr.live band number of the band list's item, or nothing: "All" (0) and a typed band
// (-1, any index off the list) ask for every band.
struct WsprLiveBand {
    bool any = true;
    int number = 0;
};
WsprLiveBand WsprLiveBandAt(int index);

// `text` as a ClickHouse string literal: in single quotes, with backslash and quote escaped by a
// backslash. Any bytes may go in; the literal ends only at its closing quote.
std::string ClickHouseStringLiteral(std::string_view text);

// `value` as a ClickHouse number literal with four decimals ("42.5000", "-71.0000"), whatever the
// user's locale. Throws std::invalid_argument for a value that is not finite.
std::string ClickHouseDecimalLiteral(double value);

// The band table's wspr.live numbers for `band IN (...)`: "-1, 0, 1, 3, ...".
std::string WsprLiveBandList();

// The conditions that `query`'s filled-in fields ask for, in this order: `band = B`,
// `tx_sign = 'S'`, `rx_sign = 'R'`, callsigns in upper case. Throws WsprLiveCallsignError for a
// callsign that IsWsprLiveCallsign refuses (the spotted callsign is checked first).
std::vector<std::string> WsprLiveConditions(const SpotQueryFields& query);

// " WHERE a AND b ...", or nothing for no conditions.
std::string WhereClause(const std::vector<std::string>& conditions);

// How far back the spot query reaches, in days before the server's own clock.
inline constexpr int kWsprLiveSpotDays = 30;

// The SQL for `query`:
// SELECT <kSpotColumns: time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc,
// distance> FROM wspr.rx WHERE time > now() - INTERVAL 30 DAY [AND band = B AND tx_sign = 'S' AND
// rx_sign = 'R'] ORDER BY time DESC LIMIT n FORMAT TabSeparated, one condition for each field
// filled in, callsigns in upper case. Throws WsprLiveCallsignError for a callsign that
// IsWsprLiveCallsign refuses (the spotted callsign is checked first).
std::string BuildWsprLiveSql(const SpotQueryFields& query);

// The request that asks `sql`: https to wspr.live's host on port 443, the target "/?query=" and
// the encoded SQL.
HttpUrl WsprLiveRequestFor(std::string_view sql);

// The request for `query`; throws as BuildWsprLiveSql.
HttpUrl BuildWsprLiveRequest(const SpotQueryFields& query);
