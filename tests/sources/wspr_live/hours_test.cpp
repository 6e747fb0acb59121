// SPDX-License-Identifier: GPL-3.0-or-later
// The 30-day query per UTC hour: its SQL, and its reply read into hours.
#include "sources/wspr_live/hours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/wspr_live/callsign.h"
#include "support/sources/band_rows.h"
#include "text/percent_encoding.h"

namespace {

// The nearest-rank levels, a hair below k / 100, each spot's figure widened before the
// subtraction; the engine's answers to them are checked in server_test.cpp.
TEST(WsprLiveHoursSqlTest, TheSpreadIsTheNearestRankPercentilesOfTheWidenedFigure) {
    const std::string spread =
        "quantilesExact(0.099999999999, 0.499999999999, 0.899999999999)"
        "(toInt16(snr) - toInt16(power))";
    EXPECT_EQ(WsprLiveSpreadAt(1), spread + "[1]");
    EXPECT_EQ(WsprLiveSpreadAt(3), spread + "[3]");
}

// The SQL's parts, each on its own; the whole runs against the real engine in server_test.cpp.
TEST(WsprLiveHoursSqlTest, AsksTheSpotQuerysConditionsForThirtyDaysGroupedByHour) {
    const SpotQueryFields cases[] = {
        {BandItem("20m"), 3, "pa/k9x", "qq9zz"},
        // The line count plays no part; no field filled in leaves only the time.
        {0, 7, "", ""},
        {-1, -1, "", "W1AW"},
    };
    for (const SpotQueryFields& query : cases) {
        const std::string sql = BuildWsprLiveHoursSql(query);
        EXPECT_EQ(
            sql.rfind("SELECT toHour(time) AS hour, count(), " + WsprLiveSpreadAt(1) + ", " +
                          WsprLiveSpreadAt(2) + ", " + WsprLiveSpreadAt(3) + " FROM wspr.rx WHERE ",
                      0),
            0u)
            << sql;
        std::vector<std::string> conditions = WsprLiveConditions(query);
        conditions.push_back("time >= now() - INTERVAL 30 DAY");
        EXPECT_NE(sql.find(WhereClause(conditions) + " GROUP BY hour ORDER BY hour "),
                  std::string::npos)
            << sql;
        EXPECT_EQ(sql.substr(sql.rfind(" FORMAT ")), " FORMAT TabSeparated");
    }
}

TEST(WsprLiveHoursSqlTest, RefusesACallsignAsTheSpotQueryDoesAndGoesAsItsRequest) {
    EXPECT_THROW(BuildWsprLiveHoursSql({0, 3, "K1ABC' OR 1=1", ""}), WsprLiveCallsignError);
    EXPECT_THROW(BuildWsprLiveHoursRequest({0, 3, "", "a;b"}), WsprLiveCallsignError);
    const HttpUrl request = BuildWsprLiveHoursRequest({BandItem("20m"), 3, "", "QQ9ZZ"});
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(request.port, 443);
    EXPECT_EQ(request.target,
              "/?query=" + PercentEncode(BuildWsprLiveHoursSql({BandItem("20m"), 3, "", "QQ9ZZ"})));
}

TEST(WsprLiveHoursReplyTest, ReadsEachHoursRowAndSkipsRowsThatDoNotRead) {
    const DayFigures day = HourFiguresFromWsprLiveReply(
        "0\t3\t-60\t-58\t-50\n"
        "5\t1\t-157\t-157\t-157\n"
        "6\t2\t-40\t-45\t-30\n"      // percentiles out of order
        "13\t2\t-40\t-30\t-35\n"     // the median above the 90th percentile
        "-1\t2\t-40\t-40\t-30\n"     // no such hour
        "7\t0\t-40\t-40\t-40\n"      // no spots
        "8\t2\t-40\t-40\n"           // four columns
        "9\t2\t-40\t-40\t-30\t1\n"   // six
        "10\t2\t-40\t-4x\t-30\n"     // a number that does not read
        "11\t2\t+1\t2\t3\n"          // nor does a sign ClickHouse never writes
        "24\t2\t-40\t-40\t-30\n"     // no such hour
        "12\t3000000000\t1\t2\t3\n"  // a count beyond an int
        "0\t9\t1\t1\t1\n"            // an hour again: the first row holds
        "\n"
        "23\t12\t-33\t-30\t-21\n"
        "22\t4\t-1\t0\t1");  // cut short
    DayFigures expected{};
    expected[0] = {3, -60, -58, -50};
    expected[5] = {1, -157, -157, -157};
    expected[23] = {12, -33, -30, -21};
    EXPECT_EQ(day, expected);
    EXPECT_EQ(HourFiguresFromWsprLiveReply(""), DayFigures{});
}

}  // namespace
