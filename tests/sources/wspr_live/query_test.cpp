// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the wspr.live query: the SQL for the window's fields, its literals and the request.
#include "sources/wspr_live/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/spot_columns.h"
#include "support/sources/band_rows.h"
#include "text/percent_encoding.h"

namespace {

// The numbers themselves are kBands'; what matters here is that each item finds its own.
TEST(WsprLiveBandTest, GivesWsprLiveBandNumbersAndNoneForAllOrTyped) {
    // Each of these items sets any, so the band is left open; the first case below shows that an
    // open band writes no band condition.
    for (const int index : {-1, 0, BandListIndexOf(kBands.size())}) {
        EXPECT_TRUE(WsprLiveBandAt(index).any) << index;
    }
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        // Each band's own item must map back to that same kBands entry, so an item shifted by one
        // fails at the first band.
        const WsprLiveBand asked = WsprLiveBandAt(BandListIndexOf(band));
        EXPECT_FALSE(asked.any) << kBands[band].label;
        EXPECT_EQ(asked.number, kBands[band].wsprLive) << kBands[band].label;
    }
}

// The SQL's parts, each on its own; the whole runs against the real engine in server_test.cpp.
TEST(WsprLiveSqlTest, HasOneConditionPerFilledFieldInOrder) {
    using Conditions = std::vector<std::string>;
    // The fields are the band item, the line count item, the transmitter sign and the receiver
    // sign; the line count never adds a condition, and signs are upper-cased.
    const struct {
        SpotQueryFields query;
        Conditions conditions;
    } cases[] = {
        {{0, 3, "", ""}, {}},
        {{-1, -1, "", ""}, {}},
        {{BandItem("20m"), 0, "", ""}, {"band = 14"}},
        {{BandItem("LF"), 7, "", ""}, {"band = -1"}},
        {{BandItem("MF"), 1, "", ""}, {"band = 0"}},
        {{0, 3, "k1abc", ""}, {"tx_sign = 'K1ABC'"}},
        {{0, 3, "", "qq9zz/2"}, {"rx_sign = 'QQ9ZZ/2'"}},
        {{BandItem("4m"), 5, "pa/k1abc/p", "Qq9Zz"},
         {"band = 70", "tx_sign = 'PA/K1ABC/P'", "rx_sign = 'QQ9ZZ'"}},
        {{-1, 4, "K1ABC", "QQ9ZZ"}, {"tx_sign = 'K1ABC'", "rx_sign = 'QQ9ZZ'"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WsprLiveConditions(c.query), c.conditions);
    }
    // With no conditions the clause is empty, so the SQL never ends in a bare WHERE; otherwise the
    // conditions are joined by AND.
    EXPECT_EQ(WhereClause({}), "");
    EXPECT_EQ(WhereClause({"a = 1", "b = 2"}), " WHERE a = 1 AND b = 2");
}

// wspr.live's table is split by month: every query is bounded to the last 30 days, and first,
// whatever the fields.
TEST(WsprLiveSqlTest, AsksTheSpotColumnsOfTheLast30DaysFirstThenTheFields) {
    for (const SpotQueryFields& query :
         {SpotQueryFields{0, 3, "", ""}, SpotQueryFields{BandItem("20m"), 3, "k1abc", "w1aw"}}) {
        const std::string sql = BuildWsprLiveSql(query);
        // rfind at position 0 returning 0 is a starts-with check.
        EXPECT_EQ(sql.rfind("SELECT " + SpotSelectList() + " FROM wspr.rx WHERE ", 0), 0u) << sql;
        const std::vector<std::string> fields = WsprLiveConditions(query);
        // The time bound goes first and the fields follow, so the expected WHERE has the 30-day
        // limit as its first condition.
        std::vector<std::string> conditions{"time > now() - INTERVAL 30 DAY"};
        conditions.insert(conditions.end(), fields.begin(), fields.end());
        EXPECT_NE(sql.find(WhereClause(conditions) + " ORDER BY time DESC "), std::string::npos)
            << sql;
    }
}

TEST(WsprLiveSqlTest, AsksForTheNewestSpotsUpToTheLineCount) {
    const struct {
        int lineCountItem;
        int limit;
    } cases[] = {{0, 25}, {1, 50}, {3, 100}, {4, 150}, {7, 500}, {-1, 100}};
    for (const auto& c : cases) {
        const std::string sql = BuildWsprLiveSql({0, c.lineCountItem, "", ""});
        const std::string tail =
            " ORDER BY time DESC LIMIT " + std::to_string(c.limit) + " FORMAT TabSeparated";
        // std::min keeps substr's start at zero or above, so an SQL shorter than the tail fails
        // the comparison instead of throwing out_of_range.
        EXPECT_EQ(sql.substr(sql.size() - std::min(sql.size(), tail.size())), tail)
            << c.lineCountItem;
    }
}

TEST(WsprLiveSqlTest, ChecksTheSpottedCallsignFirst) {
    // Both signs are hostile, and the error must quote "a'", the first field's text.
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
    // Values are rounded to four places and padded: 178.62844 gives 178.6284, and -71 gives
    // -71.0000.
    EXPECT_EQ(ClickHouseDecimalLiteral(42.5), "42.5000");
    EXPECT_EQ(ClickHouseDecimalLiteral(-71), "-71.0000");
    EXPECT_EQ(ClickHouseDecimalLiteral(178.62844), "178.6284");
    EXPECT_EQ(ClickHouseDecimalLiteral(0), "0.0000");
    // NaN and infinity throw instead of writing text that is not a number.
    EXPECT_THROW(ClickHouseDecimalLiteral(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(ClickHouseDecimalLiteral(std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

TEST(WsprLiveRequestTest, GoesToDb1WsprLiveOverHttpsWithTheEncodedSql) {
    const SpotQueryFields query{BandItem("20m"), 3, "", "qq9zz/2"};
    const HttpUrl request = BuildWsprLiveRequest(query);
    EXPECT_EQ(request.scheme, "https");
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(request.port, 443);
    // The whole target is /?query= followed by the percent-encoded SQL; a space becomes %20 and a
    // comma %2C.
    const std::string target = "/?query=" + PercentEncode(BuildWsprLiveSql(query));
    EXPECT_EQ(request.target.rfind("/?query=SELECT%20time%2C%20tx_sign%2C%20", 0), 0u);
    EXPECT_EQ(request.target, target);
    EXPECT_EQ(request.Text(), "https://db1.wspr.live" + target);

    // Text() leaves out https's port 443, but any other port is written after the host.
    HttpUrl local = request;
    local.host = "127.0.0.1";
    local.port = 8443;
    EXPECT_EQ(local.Text(), "https://127.0.0.1:8443" + target);
}

}  // namespace
