// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the wspr.live query: the SQL for the window's fields, its literals and the request.
#include "sources/wspr_live/query.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "sources/wspr_live/callsign.h"

namespace {

constexpr const char* kSelect =
    "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance FROM "
    "wspr.rx";

// The numbers themselves are kBands'; what matters here is that each item finds its own.
TEST(WsprLiveBandTest, GivesWsprLiveBandNumbersAndNoneForAllOrTyped) {
    const struct {
        int index;
        bool any;
        int number;
    } cases[] = {
        {-1, true, 0}, {0, true, 0}, {1, false, -1}, {8, false, 14}, {14, false, 70}, {15, true, 0},
    };
    for (const auto& c : cases) {
        const WsprLiveBand band = WsprLiveBandAt(c.index);
        EXPECT_EQ(band.any, c.any) << c.index;
        if (!c.any) {
            EXPECT_EQ(band.number, c.number) << c.index;
        }
    }
}

TEST(WsprLiveSqlTest, HasOneConditionPerFilledFieldJoinedByAnd) {
    const struct {
        SpotQueryFields query;
        std::string where;
        int limit;
    } cases[] = {
        {{0, 3, "", ""}, "", 100},
        {{-1, -1, "", ""}, "", 100},
        {{8, 0, "", ""}, " AND band = 14", 25},
        {{1, 7, "", ""}, " AND band = -1", 500},
        {{2, 1, "", ""}, " AND band = 0", 50},
        {{0, 3, "k1abc", ""}, " AND tx_sign = 'K1ABC'", 100},
        {{0, 3, "", "qq9zz/2"}, " AND rx_sign = 'QQ9ZZ/2'", 100},
        {{14, 5, "pa/k1abc/p", "Qq9Zz"},
         " AND band = 70 AND tx_sign = 'PA/K1ABC/P' AND rx_sign = 'QQ9ZZ'",
         200},
        {{-1, 4, "K1ABC", "QQ9ZZ"}, " AND tx_sign = 'K1ABC' AND rx_sign = 'QQ9ZZ'", 150},
    };
    // Every query is bounded to the last 30 days first, whatever the fields.
    for (const auto& c : cases) {
        EXPECT_EQ(BuildWsprLiveSql(c.query), kSelect +
                                                 std::string(" WHERE time > now() - INTERVAL 30 "
                                                             "DAY") +
                                                 c.where + " ORDER BY time DESC LIMIT " +
                                                 std::to_string(c.limit) + " FORMAT TabSeparated");
    }
}

TEST(WsprLiveSqlTest, ChecksTheSpottedCallsignFirst) {
    SpotQueryFields query{0, 3, "a'", "b'"};
    try {
        BuildWsprLiveSql(query);
        FAIL() << "no error";
    } catch (const WsprLiveCallsignError& e) {
        EXPECT_NE(std::string(e.what()).find("\"a'\""), std::string::npos) << e.what();
    }
}

// The second wall: whatever the check lets through, a literal ends only at its own quote.
TEST(ClickHouseStringLiteralTest, EscapesBackslashAndQuote) {
    const struct {
        std::string text;
        std::string literal;
    } cases[] = {
        {"", "''"},           {"K1ABC", "'K1ABC'"},
        {"a'b", "'a\\'b'"},   {"a\\b", "'a\\\\b'"},
        {"\\'", "'\\\\\\''"}, {"'; DROP TABLE x; --", "'\\'; DROP TABLE x; --'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClickHouseStringLiteral(c.text), c.literal);
    }
}

TEST(ClickHouseDecimalLiteralTest, FourDecimalsForFiniteNumbersOnly) {
    EXPECT_EQ(ClickHouseDecimalLiteral(42.5), "42.5000");
    EXPECT_EQ(ClickHouseDecimalLiteral(-71), "-71.0000");
    EXPECT_EQ(ClickHouseDecimalLiteral(178.62844), "178.6284");
    EXPECT_EQ(ClickHouseDecimalLiteral(0), "0.0000");
    EXPECT_THROW(ClickHouseDecimalLiteral(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(ClickHouseDecimalLiteral(std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

TEST(WsprLiveRequestTest, GoesToDb1WsprLiveOverHttpsWithTheEncodedSql) {
    const HttpUrl request = BuildWsprLiveRequest({8, 3, "", "qq9zz/2"});
    EXPECT_EQ(request.scheme, "https");
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(request.port, 443);
    const std::string target =
        "/?query=SELECT%20time%2C%20tx_sign%2C%20frequency%2C%20snr%2C%20drift%2C%20tx_loc%2C%"
        "20power%2C%20rx_sign%2C%20rx_loc%2C%20distance%20FROM%20wspr.rx%20WHERE%20time%20%3E%20"
        "now%28%29%20-%20INTERVAL%2030%20DAY%20AND%20band%20%3D%2014%20AND%20rx_sign%20%3D%20%"
        "27QQ9ZZ%2F2%27%20ORDER%20BY%20time%20DESC%20LIMIT%20100%"
        "20FORMAT%20TabSeparated";
    EXPECT_EQ(request.target, target);
    EXPECT_EQ(request.Text(), "https://db1.wspr.live" + target);

    HttpUrl local = request;
    local.host = "127.0.0.1";
    local.port = 8443;
    EXPECT_EQ(local.Text(), "https://127.0.0.1:8443" + target);
}

}  // namespace
