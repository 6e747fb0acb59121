// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the openings query for wspr.live: its SQL, the locators' wall and the reply's reading.
#include "sources/wspr_live/openings_query.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/locator_area.h"
#include "sources/wspr_live/hours.h"
#include "support/sources/band_rows.h"

namespace {

constexpr std::size_t k20m = BandRow("20m");

OpeningsQuery Query(const char* from, const char* to, int span) {
    return {LocatorArea::Checked(from), LocatorArea::Checked(to), span};
}

// The SQL's parts, each on its own; the whole runs against the real engine in server_test.cpp.
TEST(OpeningsSqlTest, AsksEveryBandBothWaysAndEachHourOverTheSpan) {
    const std::string aToB =
        "(upper(substring(tx_loc, 1, 4)) = 'FN42' AND upper(substring(rx_loc, 1, 2)) = 'JO')";
    const std::string bToA =
        "(upper(substring(tx_loc, 1, 2)) = 'JO' AND upper(substring(rx_loc, 1, 4)) = 'FN42')";
    std::string bands;
    for (const Band& band : kBands) {
        bands += (bands.empty() ? "" : ", ") + std::to_string(band.wsprLive);
    }
    const std::string sql = BuildOpeningsSql(Query("fn42hn", "jo", 2));
    // A spot inside both areas goes from A to B.
    EXPECT_NE(sql.find("SELECT band, if(" + aToB +
                       ", 0, 1) AS way, toHour(time) AS hour, "
                       "count() AS spots, " +
                       WsprLiveSpreadAt(1) + " AS p10, " + WsprLiveSpreadAt(2) + " AS p50, " +
                       WsprLiveSpreadAt(3) +
                       " AS p90, toUInt32(max(time)) AS newest FROM wspr.rx WHERE "),
              std::string::npos)
        << sql;
    // Time and band first: they decide how much of wspr.live's table is read.
    EXPECT_NE(sql.find(" WHERE time > now() - INTERVAL 30 DAY AND band IN (" + bands + ") AND "),
              std::string::npos)
        << sql;
    EXPECT_NE(sql.find(" AND (" + aToB + " OR " + bToA + ") GROUP BY band, way, hour)"),
              std::string::npos)
        << sql;
    // The newest spot's time rides on the row that holds it; the rows come in order.
    EXPECT_EQ(sql.substr(sql.rfind(") ARRAY JOIN ")),
              ") ARRAY JOIN cells AS cell ORDER BY cell.1, cell.2, cell.3 FORMAT TabSeparated");
    EXPECT_NE(BuildOpeningsSql(Query("FN42", "JO", 0))
                  .find(" WHERE time > now() - INTERVAL 24 HOUR AND "),
              std::string::npos);
    EXPECT_NE(
        BuildOpeningsSql(Query("FN42", "JO", 1)).find(" WHERE time > now() - INTERVAL 7 DAY AND "),
        std::string::npos);
}

// No text but a locator reaches the SQL: the query takes checked areas only, and a hostile text
// makes none.
TEST(OpeningsSqlTest, AHostileLocatorIsRefusedBeforeAnySqlIsWritten) {
    const std::string hostile[] = {"FN'2", "F\\42",  "--", "FN42--",         "FN42hnX",
                                   "ZZ",   "FN42zz", "",   "FN42' OR 1=1 --"};
    for (const std::string& text : hostile) {
        EXPECT_FALSE(LocatorArea::Of(text)) << text;
        EXPECT_THROW(LocatorArea::Checked(text), LocatorError) << text;
    }
    try {
        LocatorArea::Checked("a'");
        FAIL() << "no error";
    } catch (const LocatorError& error) {
        EXPECT_NE(std::string(error.what()).find("\"a'\""), std::string::npos) << error.what();
    }
}

TEST(OpeningsRequestTest, GoesToWsprLiveWithTheEncodedSql) {
    const HttpUrl request = BuildOpeningsRequest(Query("FN42", "JO", 2));
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(
        request.target.rfind("/?query=SELECT%20cell.1%2C%20cell.2%2C%20cell.3%2C%20cell.4", 0), 0u)
        << request.target;
}

TEST(OpeningsReplyTest, RowsFillTheirBandWayAndHourAndBadRowsAreSkipped) {
    const std::string reply =
        "14\t0\t14\t11\t-82\t-74\t-66\t0\n"          // 20m, FN42 to JO, 14 UTC
        "14\t1\t14\t4\t-70\t-65\t-60\t0\n"           // 20m, back
        "-1\t0\t3\t1\t-90\t-90\t-90\t0\n"            // LF
        "14\t0\t14\t99\t0\t0\t0\t1797288900\n"       // the same cell again
        "15\t0\t1\t1\t0\t0\t0\t0\n"                  // no band of the table
        "14\t2\t1\t1\t0\t0\t0\t0\n"                  // no way
        "14\t0\t24\t1\t0\t0\t0\t0\n"                 // no hour
        "14\t0\t5\t0\t0\t0\t0\t0\n"                  // no spots
        "14\t0\t6\t3\t5\t0\t9\t0\n"                  // out of order
        "14\t0\t11\t3\t0\t9\t5\t0\n"                 // the median above the 90th percentile
        "14\t0\t7\t3\t0\t0\t0\n"                     // a column short
        "14\t0\t8\t3\t0\t0\t0\t0\t0\n"               // a column over
        "14\t0\t9\tx\t0\t0\t0\t0\n"                  // no number
        "14\t0\t10\t3\t0\t0\t0\t-1\n"                // no time
        "70\t1\t23\t2\t-60\t-50\t-40\t1797288428\n"  // 4m, the newest spot
        "7\t0\t10\t5\t-1\t0\t1\t1797288999";         // cut: no line feed
    const BandWayFigures figures = OpeningsFiguresFromWsprLiveReply(reply);
    EXPECT_EQ(figures[k20m][0][14], (HourFigures{11, -82, -74, -66}));
    EXPECT_EQ(figures[k20m][1][14], (HourFigures{4, -70, -65, -60}));
    EXPECT_EQ(figures[BandRow("LF")][0][3], (HourFigures{1, -90, -90, -90}));
    EXPECT_EQ(figures[BandRow("4m")][1][23], (HourFigures{2, -60, -50, -40}));
    int64_t spots = 0;
    for (const auto& band : figures) {
        for (const auto& way : band) {
            spots += SpotsInDay(way);
        }
    }
    EXPECT_EQ(spots, 18);
    // Only rows that are read give the newest time: not the skipped repeat nor the cut last row.
    EXPECT_EQ(NewestSpotFromWsprLiveReply(reply), 1797288428);
    EXPECT_EQ(OpeningsFiguresFromWsprLiveReply("").size(), kBands.size());
    EXPECT_EQ(NewestSpotFromWsprLiveReply(""), std::nullopt);
    EXPECT_EQ(NewestSpotFromWsprLiveReply("14\t0\t14\t11\t-82\t-74\t-66\t0\n"), std::nullopt);
}

// The two replies of one Get openings make one result; without a comparison's reply it compares
// nothing.
TEST(OpeningsReplyTest, TheTwoRepliesMakeOneResult) {
    const OpeningsQuery query = Query("FN42", "JO", 1);
    const OpeningsResult result = OpeningsResultFromWsprLiveReplies(
        query, "14\t0\t21\t11\t-82\t-74\t-66\t1797288428\n", "14\t0\t21\t9\t5\t4\t6\n");
    EXPECT_EQ(result.from.Text(), "FN42");
    EXPECT_EQ(result.to.Text(), "JO");
    EXPECT_EQ(result.span, 1);
    EXPECT_EQ(result.figures[k20m][0][21], (HourFigures{11, -82, -74, -66}));
    EXPECT_EQ(result.newestSpot, 1797288428);
    EXPECT_EQ(result.comparisons[k20m][0][21], (HourComparison{9, 5, 4, 6}));
    EXPECT_EQ(OpeningsResultFromWsprLiveReplies(query, "").comparisons, BandWayComparisons{});
}

}  // namespace
