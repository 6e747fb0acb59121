// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the comparison query for wspr.live: the parts of its SQL, the spans it is sent for, the
// locators' wall and the reply's reading. The server test runs the SQL itself.
#include "sources/wspr_live/now_query.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/locator_area.h"

namespace {

constexpr std::size_t k20m = 7;  // kBands' index

LocatorArea Area(const char* typed) {
    return LocatorArea::Checked(typed);
}

OpeningsQuery Query(const char* from, const char* to, int span) {
    return {Area(from), Area(to), span};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ComparisonSqlTest, ComparesEachPathsRecentSpotsWithItsUsualOnesAtTheTouchedHours) {
    const std::string sql = BuildComparisonSql(Query("fn42hn", "jo", 2));
    const std::string parts[] = {
        "SELECT band, way, hour, countIf(usual >= 3), countIf(usual >= 3 AND recent >= 1), "
        "quantileExactIf(0.499999999999)(recentMedian - usualMedian, usual >= 3 AND recent >= 1), "
        "countIf(recent >= 1) FROM (SELECT band, " +
            OpeningsWaySql(Area("FN42"), Area("JO")) + " AS way, toHour(time) AS hour, ",
        "countIf(time <= now() - INTERVAL 3 HOUR) AS usual, "
        "countIf(time > now() - INTERVAL 3 HOUR) AS recent, ",
        "quantileExactIf(0.499999999999)(toInt16(snr) - toInt16(power), time <= now() - INTERVAL "
        "3 HOUR) AS usualMedian, ",
        "quantileExactIf(0.499999999999)(toInt16(snr) - toInt16(power), time > now() - INTERVAL 3 "
        "HOUR) AS recentMedian ",
        " FROM wspr.rx WHERE time > now() - INTERVAL 30 DAY AND has([toHour(now() - INTERVAL 3 "
        "HOUR), toHour(now() - INTERVAL 2 HOUR), toHour(now() - INTERVAL 1 HOUR), toHour(now())], "
        "toHour(time)) AND " +
            OpeningsSpotsSql(Area("FN42"), Area("JO")) +
            " GROUP BY band, way, hour, tx_sign, rx_sign) ",
        ") GROUP BY band, way, hour ORDER BY band, way, hour FORMAT TabSeparated",
    };
    for (const std::string& part : parts) {
        EXPECT_TRUE(Has(sql, part)) << part << "\nin\n" << sql;
    }
    EXPECT_TRUE(
        Has(BuildComparisonSql(Query("FN42", "JO", 1)), " time > now() - INTERVAL 7 DAY AND "));
}

TEST(ComparisonRequestTest, GoesToWsprLiveForSpansOfDaysOnly) {
    const std::optional<HttpUrl> thirty = BuildComparisonRequest(Query("FN42", "JO", 2));
    ASSERT_TRUE(thirty);
    EXPECT_EQ(thirty->host, "db1.wspr.live");
    EXPECT_EQ(thirty->target.rfind("/?query=SELECT%20band%2C%20way%2C%20hour%2C%20countIf", 0), 0u)
        << thirty->target;
    EXPECT_TRUE(BuildComparisonRequest(Query("FN42", "JO", 1)));
    EXPECT_FALSE(BuildComparisonRequest(Query("FN42", "JO", 0)));  // 24 hours
}

// No text but a locator reaches the SQL, whatever the span.
TEST(ComparisonSqlTest, AHostileLocatorIsRefusedBeforeAnySqlIsWritten) {
    for (const std::string text : {"FN'2", "--", "FN42' OR 1=1 --", ""}) {
        EXPECT_THROW(LocatorArea::Checked(text), LocatorError) << text;
    }
}

TEST(ComparisonReplyTest, RowsFillTheirBandWayAndHourAndBadRowsAreSkipped) {
    const std::string reply =
        "14\t0\t21\t9\t5\t4\t6\n"     // 20m, FN42 to JO, 21 UTC
        "14\t1\t21\t0\t0\t0\t3\n"     // back: not usual at this hour
        "-1\t0\t22\t2\t2\t-7\t2\n"    // LF
        "14\t0\t21\t1\t1\t0\t1\n"     // the same cell again
        "14\t0\t22\t0\t0\t0\t0\n"     // neither usual paths nor recent spots
        "15\t0\t21\t1\t0\t0\t0\n"     // no band of the table
        "14\t2\t21\t1\t0\t0\t0\n"     // no way
        "14\t0\t24\t1\t0\t0\t0\n"     // no hour
        "14\t0\t20\t2\t3\t0\t3\n"     // more heard than usual paths
        "14\t0\t19\t4\t3\t0\t2\n"     // more heard than paths heard at all
        "14\t0\t18\t-1\t0\t0\t1\n"    // a count below 0
        "14\t0\t17\t3\t0\t0\n"        // a column short
        "14\t0\t16\t3\t0\t0\t0\t0\n"  // a column over
        "14\t0\t15\t3\t0\tx\t0\n"     // no number
        "70\t1\t23\t3\t3\t-3\t3\n"    // 4m
        "7\t0\t10\t5\t0\t0\t0";       // cut: no line feed
    const BandWayComparisons comparisons = ComparisonsFromWsprLiveReply(reply);
    BandWayComparisons expected{};
    expected[k20m][0][21] = {9, 5, 4, 6};
    expected[k20m][1][21] = {0, 0, 0, 3};
    expected[0][0][22] = {2, 2, -7, 2};
    expected[13][1][23] = {3, 3, -3, 3};
    EXPECT_EQ(comparisons, expected);
    EXPECT_EQ(ComparisonsFromWsprLiveReply(""), BandWayComparisons{});
}

}  // namespace
