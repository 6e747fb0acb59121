// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the station measurement's query for wspr.live: the checks before it, the parts of its
// SQL and the reading of its reply. The SQL's answers are tested against the real engine in
// station_server_test.cpp.
#include "sources/wspr_live/station_query.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "calc/locator_area.h"
#include "sources/wspr_live/callsign.h"

namespace {

constexpr std::size_t k20m = 7;  // kBands' index
constexpr std::size_t kLf = 0;
constexpr std::size_t kSending = 0;
constexpr std::size_t kHearing = 1;

StationQuery Query(std::string_view callsign, std::string_view from, int radiusKm = 100) {
    StationQueryCheck check = CheckStationQuery(callsign, from, radiusKm);
    EXPECT_TRUE(check.query) << check.refusal;
    return std::move(*check.query);
}

bool Holds(const std::string& sql, const std::string& part) {
    return sql.find(part) != std::string::npos;
}

TEST(StationQueryCheckTest, TheCallsignIsCheckedBeforeTheFromArea) {
    const struct {
        const char* callsign;
        const char* from;
        std::string_view refusal;
    } refused[] = {
        {"", "FN42", kNoCallsignToMeasureText},          {"", "FN", kNoCallsignToMeasureText},
        {"", "not a locator", kNoCallsignToMeasureText}, {"K1ABC", "FN", kMeasuringNeedsSquareText},
        {"k1abc", "jo", kMeasuringNeedsSquareText},
    };
    for (const auto& c : refused) {
        const StationQueryCheck check = CheckStationQuery(c.callsign, c.from, 100);
        EXPECT_FALSE(check.query) << c.callsign << " " << c.from;
        EXPECT_EQ(check.refusal, c.refusal) << c.callsign << " " << c.from;
    }
    EXPECT_EQ(kNoCallsignToMeasureText, "Type your callsign to measure your station");
    EXPECT_EQ(kMeasuringNeedsSquareText, "Measuring needs a From locator of 4 or 6 characters");

    // The wall's own errors, the callsign's first, as Get log and Get openings show them.
    for (const char* hostile : {"K1ABC'", "K1 ABC", "K1ABC\\", "ABCDEFGHIJKLMNOPQ", "K1ABC--"}) {
        EXPECT_THROW(CheckStationQuery(hostile, "FN42", 100), WsprLiveCallsignError) << hostile;
        EXPECT_THROW(CheckStationQuery(hostile, "FN", 100), WsprLiveCallsignError) << hostile;
        EXPECT_THROW(CheckStationQuery(hostile, "x'", 100), WsprLiveCallsignError) << hostile;
    }
    for (const char* hostile : {"", "FN42'", "FN4", "FN42hnX", "ZZ99", "FN42' OR 1=1 --"}) {
        EXPECT_THROW(CheckStationQuery("K1ABC", hostile, 100), LocatorError) << hostile;
    }
    EXPECT_THROW(CheckStationQuery("K1ABC", "FN42", 75), std::invalid_argument);
}

TEST(StationQueryCheckTest, GivesTheCallsignInUpperCaseAndTheSquareOfTheArea) {
    const StationQuery query = Query("pa/k1abc/p", "fn42hn", 250);
    EXPECT_EQ(query.Callsign(), "PA/K1ABC/P");
    EXPECT_EQ(query.Square().Text(), "FN42");
    EXPECT_EQ(query.RadiusKm(), 250);
}

TEST(StationSqlTest, AsksTheLastFourteenDaysOfTheBandTablesBandsFirst) {
    const std::string sql = BuildStationSql(Query("k1abc", "FN42"));
    const std::string recent =
        " WHERE time > now() - INTERVAL 14 DAY AND band IN (-1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, "
        "28, 50, 70) AND (";
    // Both reads of the table: my slots, and the spots of mine and my neighbours.
    const std::size_t first = sql.find(recent);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(sql.find(recent, first + 1), std::string::npos);
    EXPECT_EQ(sql.rfind("SELECT side, band, count(), sum(slots), quantileExact(0.499999999999)("
                        "peerDelta) FROM (",
                        0),
              0u);
    EXPECT_TRUE(sql.ends_with(" GROUP BY side, band ORDER BY side, band FORMAT TabSeparated"));
    for (const std::string part : {
             "intDiv(toUInt32(time), 120) AS slot",
             "tx_sign = 'K1ABC' AND upper(substring(tx_loc, 1, 4)) = 'FN42' AS meTx",
             "rx_sign = 'K1ABC' AND upper(substring(rx_loc, 1, 4)) = 'FN42' AS meRx",
             "toInt16(snr) - toInt16(power) AS sent",
             "tx_sign != 'K1ABC' AND substring(tx_sign, 1, 1) NOT IN ('Q', '0', '1') AND NOT "
             "(tx_lat = 0 AND tx_lon = 0) AND tx_lat BETWEEN ",
             "greatCircleDistance(toFloat64(rx_lon), toFloat64(rx_lat), -71.0000, 42.5000) <= "
             "100000",
             "peer != 'K1ABC' AND (side, band, slot, peer) IN (",
             "quantileExactIf(0.499999999999)(figure, mine) - "
             "quantileExactIf(0.499999999999)(figure, theirs) AS delta",
             "HAVING countIf(mine) > 0 AND countIf(theirs) > 0",
             "HAVING slots >= 3",
         }) {
        EXPECT_TRUE(Holds(sql, part)) << part;
    }
}

// The box is a little wider than the circle; where it reaches a pole it takes every longitude,
// and where it crosses the 180th meridian it takes both ends.
TEST(StationSqlTest, TheBoxAroundTheCentreHoldsTheWholeCircle) {
    // FN42's centre 42.5 N 71 W; 100 km is 0.90 degrees of arc, 0.94 with the twentieth.
    EXPECT_TRUE(Holds(BuildStationSql(Query("K1ABC", "FN42")),
                      "tx_lat BETWEEN 41.5557 AND 43.4443 AND tx_lon BETWEEN -72.2808 AND "
                      "-69.7192 AND greatCircleDistance"));
    const std::string dateLine = BuildStationSql(Query("K1ABC", "AJ05", 250));
    EXPECT_TRUE(Holds(dateLine, "AND (tx_lon >= 178.6284 OR tx_lon <= -176.6284) AND "))
        << dateLine.substr(0, 2000);
    const std::string pole = BuildStationSql(Query("K1ABC", "RR99", 250));
    EXPECT_TRUE(Holds(pole, "tx_lat BETWEEN 87.1393 AND 91.8607 AND greatCircleDistance"))
        << pole.substr(0, 2000);
}

TEST(StationRequestTest, GoesToWsprLiveWithTheEncodedSql) {
    const HttpUrl request = BuildStationRequest(Query("K1ABC", "FN42"));
    EXPECT_EQ(request.scheme, "https");
    EXPECT_EQ(request.host, "db1.wspr.live");
    EXPECT_EQ(request.port, 443);
    EXPECT_EQ(request.target.rfind("/?query=SELECT%20side%2C%20band%2C%20count%28%29", 0), 0u)
        << request.target.substr(0, 200);
}

TEST(StationReplyTest, ReadsEachBandAndSideOnceAndSkipsRowsThatDoNotRead) {
    const std::string reply =
        "1\t14\t6\t40\t-3\n"
        "2\t14\t5\t21\t2\n"
        "2\t14\t9\t99\t7\n"    // the same side and band again
        "1\t-1\t2\t7\t0\n"     // LF
        "1\t7\t1\t2\t0\n"      // fewer than 3 shared slots for the one counted
        "3\t7\t5\t15\t0\n"     // no such side
        "1\t15\t5\t15\t0\n"    // no such band
        "2\t7\t0\t15\t0\n"     // nothing counted
        "2\t7\t5\t15\t511\n"   // beyond what SNR and power can give
        "2\t7\t5\t15\t-511\n"  //
        "2\t7\t5\t15\t+1\n"    //
        "2\t7\t5\t15\n"        // a column missing
        "2\t7\t5\t15\t1\t1\n"  // one too many
        "2\t7\t5\t15\\t\t1\n"  // an escape in a number
        "1\t7\t99999999999\t15\t1\n"
        "2\t10\t5\t15\t1";  // cut: no line feed
    const StationMeasurement measurement =
        StationMeasurementFromWsprLiveReply(Query("k1abc", "FN42hn", 50), reply);
    EXPECT_EQ(measurement.callsign, "K1ABC");
    EXPECT_EQ(measurement.square, "FN42");
    EXPECT_EQ(measurement.radiusKm, 50);
    StationFigures expected{};
    expected[k20m][kSending] = {6, 40, -3};
    expected[k20m][kHearing] = {5, 21, 2};
    expected[kLf][kSending] = {2, 7, 0};
    EXPECT_EQ(measurement.figures, expected);
    EXPECT_EQ(StationMeasurementFromWsprLiveReply(Query("K1ABC", "FN42"), "").figures,
              StationFigures{});
}

}  // namespace
