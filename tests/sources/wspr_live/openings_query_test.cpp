// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the openings query for wspr.live: its SQL, the locators' wall and the reply's reading.
#include "sources/wspr_live/openings_query.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/locator_area.h"

namespace {

constexpr std::size_t k20m = 7;  // kBands' index
constexpr const char* kSpread =
    "quantilesExact(0.099999999999, 0.499999999999, 0.899999999999)(toInt16(snr) - "
    "toInt16(power))";

TEST(OpeningsSqlTest, AsksEveryBandBothWaysAndEachHourOverTheSpan) {
    const std::string aToB =
        "(upper(substring(tx_loc, 1, 4)) = 'FN42' AND upper(substring(rx_loc, 1, 2)) = 'JO')";
    const std::string bToA =
        "(upper(substring(tx_loc, 1, 2)) = 'JO' AND upper(substring(rx_loc, 1, 4)) = 'FN42')";
    const std::string spread = kSpread;
    EXPECT_EQ(BuildOpeningsSql({"fn42hn", "jo", 2}),
              "SELECT band, if(" + aToB + ", 0, 1) AS way, toHour(time) AS hour, count(), " +
                  spread + "[1], " + spread + "[2], " + spread +
                  "[3] FROM wspr.rx WHERE time > now() - INTERVAL 30 DAY AND band IN (-1, 0, 1, "
                  "3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70) AND (" +
                  aToB + " OR " + bToA +
                  ") GROUP BY band, way, hour ORDER BY band, way, hour FORMAT TabSeparated");
    EXPECT_NE(
        BuildOpeningsSql({"FN42", "JO", 0}).find(" WHERE time > now() - INTERVAL 24 HOUR AND "),
        std::string::npos);
    EXPECT_NE(BuildOpeningsSql({"FN42", "JO", 1}).find(" WHERE time > now() - INTERVAL 7 DAY AND "),
              std::string::npos);
}

// No text but a locator reaches the SQL; the From field is checked first.
TEST(OpeningsSqlTest, AHostileLocatorIsRefusedBeforeAnySqlIsWritten) {
    const std::string hostile[] = {"FN'2", "F\\42",  "--", "FN42--",         "FN42hnX",
                                   "ZZ",   "FN42zz", "",   "FN42' OR 1=1 --"};
    for (const std::string& text : hostile) {
        EXPECT_THROW(BuildOpeningsSql({text, "JO", 2}), LocatorError) << text;
        EXPECT_THROW(BuildOpeningsRequest({"FN42", text, 2}), LocatorError) << text;
    }
    try {
        BuildOpeningsSql({"a'", "b'", 2});
        FAIL() << "no error";
    } catch (const LocatorError& error) {
        EXPECT_NE(std::string(error.what()).find("\"a'\""), std::string::npos) << error.what();
    }
}

TEST(OpeningsRequestTest, GoesToWsprLiveWithTheEncodedSql) {
    const HttpUrl request = BuildOpeningsRequest({"FN42", "JO", 2});
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(
        request.target.rfind("/?query=SELECT%20band%2C%20if%28%28upper%28substring%28tx_loc", 0),
        0u)
        << request.target;
}

TEST(OpeningsReplyTest, RowsFillTheirBandWayAndHourAndBadRowsAreSkipped) {
    const std::string reply =
        "14\t0\t14\t11\t-82\t-74\t-66\n"  // 20m, FN42 to JO, 14 UTC
        "14\t1\t14\t4\t-70\t-65\t-60\n"   // 20m, back
        "-1\t0\t3\t1\t-90\t-90\t-90\n"    // LF
        "14\t0\t14\t99\t0\t0\t0\n"        // the same cell again
        "15\t0\t1\t1\t0\t0\t0\n"          // no band of the table
        "14\t2\t1\t1\t0\t0\t0\n"          // no way
        "14\t0\t24\t1\t0\t0\t0\n"         // no hour
        "14\t0\t5\t0\t0\t0\t0\n"          // no spots
        "14\t0\t6\t3\t5\t0\t9\n"          // out of order
        "14\t0\t11\t3\t0\t9\t5\n"         // the median above the 90th percentile
        "14\t0\t7\t3\t0\t0\n"             // a column short
        "14\t0\t8\t3\t0\t0\t0\t0\n"       // a column over
        "14\t0\t9\tx\t0\t0\t0\n"          // no number
        "70\t1\t23\t2\t-60\t-50\t-40\n"   // 4m
        "7\t0\t10\t5\t-1\t0\t1";          // cut: no line feed
    const BandWayFigures figures = OpeningsFiguresFromWsprLiveReply(reply);
    EXPECT_EQ(figures[k20m][0][14], (HourFigures{11, -82, -74, -66}));
    EXPECT_EQ(figures[k20m][1][14], (HourFigures{4, -70, -65, -60}));
    EXPECT_EQ(figures[0][0][3], (HourFigures{1, -90, -90, -90}));
    EXPECT_EQ(figures[13][1][23], (HourFigures{2, -60, -50, -40}));
    int64_t spots = 0;
    for (const auto& band : figures) {
        for (const auto& way : band) {
            spots += SpotsInDay(way);
        }
    }
    EXPECT_EQ(spots, 18);
    EXPECT_EQ(OpeningsFiguresFromWsprLiveReply("").size(), kBands.size());
}

}  // namespace
