// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the wspr.live query builder: a callsign it accepts appears only inside its own string
// literal, whatever the bytes, in the spot query and in the 30-day hours query alike; anything
// else is refused; and a literal of any bytes reads back as those bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"
#include "sql_text.h"

using fuzzsql::Check;
using fuzzsql::Decoded;
using fuzzsql::Lex;
using fuzzsql::Lexed;
using fuzzsql::Upper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SpotQueryFields query;
    query.bandIndex = static_cast<int8_t>(bytes[0]);
    query.lineLimitIndex = static_cast<int8_t>(bytes[1]);
    // The two callsigns, split at the first NUL.
    const std::string_view calls = bytes.substr(2);
    const std::size_t split = calls.find('\0');
    query.spottedCall = std::string(calls.substr(0, split));
    query.reporterCall =
        split == std::string_view::npos ? "" : std::string(calls.substr(split + 1));

    // Any bytes make a literal that reads back as those bytes and nothing more.
    const Lexed literal = Lex(ClickHouseStringLiteral(calls));
    Check(literal.outside == "?" && literal.literals.size() == 1 && literal.literals[0] == calls);

    const bool accepted =
        IsWsprLiveCallsign(query.spottedCall) && IsWsprLiveCallsign(query.reporterCall);
    HttpUrl request;
    try {
        request = BuildWsprLiveRequest(query);
    } catch (const WsprLiveCallsignError&) {
        Check(!accepted);
        return 0;
    }
    Check(accepted);

    const std::string_view prefix = "/?query=";
    Check(request.target.starts_with(prefix));
    const std::string sql = Decoded(std::string_view(request.target).substr(prefix.size()));
    Check(sql == BuildWsprLiveSql(query));

    // Outside its literals the SQL is the fixed text with the band and limit numbers: no byte of
    // a callsign stands there. The literals are the callsigns in upper case, in field order.
    const Lexed lexed = Lex(sql);
    std::vector<std::string> expectedLiterals;
    std::string where;
    const WsprLiveBand band = WsprLiveBandAt(query.bandIndex);
    if (!band.any) {
        where += " WHERE band = " + std::to_string(band.number);
    }
    if (!query.spottedCall.empty()) {
        where += where.empty() ? " WHERE " : " AND ";
        where += "tx_sign = ?";
        expectedLiterals.push_back(Upper(query.spottedCall));
    }
    if (!query.reporterCall.empty()) {
        where += where.empty() ? " WHERE " : " AND ";
        where += "rx_sign = ?";
        expectedLiterals.push_back(Upper(query.reporterCall));
    }
    // The spots reach back 30 days before the conditions of the fields.
    const std::string spotWhere =
        " WHERE time > now() - INTERVAL 30 DAY" +
        (where.empty() ? "" : " AND " + where.substr(sizeof " WHERE " - 1));
    Check(lexed.outside ==
          "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance "
          "FROM wspr.rx" +
              spotWhere + " ORDER BY time DESC LIMIT " +
              std::to_string(WsprLiveLineLimitAt(query.lineLimitIndex)) + " FORMAT TabSeparated");
    Check(lexed.literals == expectedLiterals);

    // The hours ask the same conditions, and the last 30 days.
    const Lexed hours = Lex(BuildWsprLiveHoursSql(query));
    const std::string spread =
        "quantilesExact(0.099999999999, 0.499999999999, 0.899999999999)"
        "(toInt16(snr) - toInt16(power))";
    Check(hours.outside == "SELECT toHour(time) AS hour, count(), " + spread + "[1], " + spread +
                               "[2], " + spread + "[3] FROM wspr.rx" +
                               (where.empty() ? " WHERE " : where + " AND ") +
                               "time >= now() - INTERVAL 30 DAY GROUP BY hour ORDER BY hour "
                               "FORMAT TabSeparated");
    Check(hours.literals == expectedLiterals);
    return 0;
}
