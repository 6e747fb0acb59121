// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the wspr.live query builder: a callsign it accepts appears only inside its own string
// literal, whatever the bytes, in the spot query and in the 30-day hours query alike; anything
// else is refused; and a literal of any bytes reads back as those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The SQL read as ClickHouse's lexer reads quoted strings: the text outside them, with "?" for
// each, and the strings' contents with their backslash escapes undone.
struct Lexed {
    std::string outside;
    std::vector<std::string> literals;
};

Lexed Lex(std::string_view sql) {
    Lexed lexed;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
            lexed.outside += sql[i];
            continue;
        }
        std::string literal;
        for (++i;; ++i) {
            Check(i < sql.size());  // every literal is closed
            if (sql[i] == '\\') {
                ++i;
                Check(i < sql.size());
                literal += sql[i];
            } else if (sql[i] == '\'') {
                break;
            } else {
                literal += sql[i];
            }
        }
        lexed.outside += '?';
        lexed.literals.push_back(literal);
    }
    return lexed;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The target's query value decoded; aborts on a byte a URL would not carry as it is.
std::string Decoded(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            Check(i + 2 < value.size());
            const int high = HexValue(value[i + 1]);
            const int low = HexValue(value[i + 2]);
            Check(high >= 0 && low >= 0);
            text += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.' || c == '_' || c == '~');
            text += c;
        }
    }
    return text;
}

}  // namespace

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
