// SPDX-License-Identifier: GPL-3.0-or-later
// The program's wspr.live SQL and reply reading against a real ClickHouse server with wspr.live's
// table, over its plain HTTP port.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "calc/margin_spread.h"
#include "net/http_client.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/openings_query.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/reply.h"
#include "sources/wspr_live/spot_columns.h"
#include "sources/wspr_live/status.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/wspr_rx_table.h"
#include "support/sources/band_rows.h"
#include "text/percent_encoding.h"

namespace {

using Lines = std::vector<std::string>;

// The program's query sent by the program's client, the server's reply read as the window does.
Lines Ask(const ClickHouseServer& server, const SpotQueryFields& query) {
    std::string reply;
    HttpClient client;
    const HttpResult result = client.Get(
        HttpUrl{"http", "127.0.0.1", server.HttpPort(), BuildWsprLiveRequest(query).target}, reply);
    EXPECT_EQ(result.end, HttpEnd::Page) << HttpFailureText(result, "127.0.0.1");
    return SpotLinesFromWsprLiveReply(reply).Strings();
}

class WsprLiveServerTest : public testing::Test {
  protected:
    void SetUp() override { CreateWsprRxTable(server_); }

    ClickHouseServer server_;
};

TEST_F(WsprLiveServerTest, TheProgramsQueriesGiveTheNewestMatchingSpotsFirst) {
    // Minutes 0..5 in an order of their own, so that the reply's order is the server's sorting.
    InsertWsprRxRows(server_, {
                                  WsprRxRowAt(3, 14, "K1ABC", "QQ9ZZ/2"),
                                  WsprRxRowAt(0, 14, "K1ABC", "W1AW"),
                                  WsprRxRowAt(5, 7, "K1ABC", "QQ9ZZ/2"),
                                  WsprRxRowAt(1, 14, "PA/K9X/P", "QQ9ZZ/2"),
                                  WsprRxRowAt(4, -1, "G3ZZZ", "W1AW"),
                                  WsprRxRowAt(2, 0, "G3ZZZ", "QQ9ZZ/2"),
                              });
    const struct {
        SpotQueryFields query;  // band index, line-count index, spotted, reporter
        Lines lines;
    } cases[] = {
        {{0, 3, "", ""},
         {SpotLineOfRowAt(5, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(4, "G3ZZZ", "W1AW"),
          SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2"),
          SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2"), SpotLineOfRowAt(0, "K1ABC", "W1AW")}},
        {{BandItem("20m"), 3, "", ""},
         {SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2"),
          SpotLineOfRowAt(0, "K1ABC", "W1AW")}},
        // A reporter typed in lower case, with "/"
        {{BandItem("20m"), 3, "", "qq9zz/2"},
         {SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2")}},
        {{BandItem("20m"), 3, "pa/k9x/p", ""}, {SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2")}},
        {{0, 3, "K1ABC", "QQ9ZZ/2"},
         {SpotLineOfRowAt(5, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2")}},
        // LF is band -1, MF band 0, 40m band 7
        {{BandItem("LF"), 3, "", ""}, {SpotLineOfRowAt(4, "G3ZZZ", "W1AW")}},
        {{BandItem("MF"), 3, "", ""}, {SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2")}},
        {{BandItem("40m"), 3, "K1ABC", ""}, {SpotLineOfRowAt(5, "K1ABC", "QQ9ZZ/2")}},
        // A typed band asks for every band; a typed line count for 100.
        {{-1, -1, "G3ZZZ", ""},
         {SpotLineOfRowAt(4, "G3ZZZ", "W1AW"), SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2")}},
        {{0, 3, "", "NOBODY"}, {}},
        {{BandItem("10m"), 3, "", ""}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(server_, c.query), c.lines)
            << "band " << c.query.bandIndex << ", '" << c.query.spottedCall << "', '"
            << c.query.reporterCall << "'";
    }
}

// The spot query reaches 30 days back: an older spot is not in the log, however few the spots.
TEST_F(WsprLiveServerTest, ASpotOlderThanThirtyDaysIsNotInTheLog) {
    WsprRxRow old = WsprRxRowAt(1, 14, "K1ABC", "QQ9ZZ");
    old.time = WsprRxTimeDaysAgo(31, 12, 0);
    WsprRxRow recent = WsprRxRowAt(0, 14, "K1ABC", "QQ9ZZ");
    recent.time = WsprRxTimeDaysAgo(29, 12, 0);
    InsertWsprRxRows(server_, {old, recent});
    const Lines lines = Ask(server_, {0, 3, "", ""});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 16), recent.time.substr(0, 16));
}

TEST_F(WsprLiveServerTest, TheLineCountLimitsTheRowsToTheNewest) {
    std::vector<WsprRxRow> rows;
    Lines newest;
    for (int minute = 0; minute < 120; ++minute) {
        rows.push_back(WsprRxRowAt(minute, 14, "K1ABC", "QQ9ZZ"));
    }
    InsertWsprRxRows(server_, rows);
    for (int minute = 119; minute >= 94; --minute) {
        newest.push_back(SpotLineOfRowAt(minute, "K1ABC", "QQ9ZZ"));
    }
    newest.pop_back();
    EXPECT_EQ(Ask(server_, {0, 0, "", ""}), newest);  // 25
    EXPECT_EQ(Ask(server_, {0, 3, "", ""}).size(), 100u);
    EXPECT_EQ(Ask(server_, {0, -1, "", ""}).size(), 100u);  // typed
    EXPECT_EQ(Ask(server_, {0, 4, "", ""}).size(), 120u);   // 150
}

// The server's own writing of every number and text the spot line is made from.
TEST_F(WsprLiveServerTest, ServerWrittenNumbersAndTextsComeOutAsTheSpotLineWritesThem) {
    WsprRxRow row = WsprRxRowAt(7, 14, "K1ABC", "QQ9ZZ");
    row.frequency = 475'712;
    row.snr = -30;
    row.drift = -2;
    row.power = 23;
    row.distance = 65535;
    row.tx_loc = "FN'42";   // the server writes \' in TabSeparated
    row.rx_loc = "JO\\59";  // and \\ for a backslash
    WsprRxRow withTab = WsprRxRowAt(8, 14, "K1ABC", "QQ9ZZ");
    withTab.rx_loc = "JO\t59";  // cannot be a spot line field: the row is skipped
    InsertWsprRxRows(server_, {row, withTab});
    EXPECT_EQ(Ask(server_, {0, 3, "", ""}),
              Lines{WsprRxRowsDay() +
                    " 12:07;K1ABC;0.475712;-30;-2;FN'42;23;0.2;QQ9ZZ;JO\\59;65535;40722"});
}

// The reply is read through the column list that asked for it: the server's reply to the list in
// any order gives the same spot line, and a reply read through a list other than its own gives
// none, as every column of a spot row has a type or a text no other column may hold.
TEST_F(WsprLiveServerTest, TheReplyIsReadThroughTheColumnListThatAskedForIt) {
    WsprRxRow row = WsprRxRowAt(7, 14, "K1ABC", "QQ9ZZ");
    row.tx_loc = "FN'42";
    InsertWsprRxRows(server_, {row});
    const auto replyTo = [&](std::span<const SpotColumn> columns) {
        const std::string sql = "SELECT " + SpotSelectList(columns) +
                                " FROM wspr.rx ORDER BY time DESC FORMAT TabSeparated";
        std::string reply;
        HttpClient client;
        const HttpResult result = client.Get(
            HttpUrl{"http", "127.0.0.1", server_.HttpPort(), "/?query=" + PercentEncode(sql)},
            reply);
        EXPECT_EQ(result.end, HttpEnd::Page) << HttpFailureText(result, "127.0.0.1");
        return reply;
    };
    const Lines line{WsprRxRowsDay() +
                     " 12:07;K1ABC;14.097050;-21;0;FN'42;37;5;QQ9ZZ;JO59jw;5678;3528"};
    ASSERT_EQ(SpotLinesFromWsprLiveReply(replyTo(kSpotColumns)).Strings(), line);

    std::array<SpotColumn, kSpotFieldCount> reversed = kSpotColumns;
    std::reverse(reversed.begin(), reversed.end());
    const std::string reversedReply = replyTo(reversed);
    EXPECT_EQ(SpotLinesFromWsprLiveReply(reversedReply, reversed).Strings(), line);
    EXPECT_EQ(SpotLinesFromWsprLiveReply(reversedReply).Strings(), Lines{});

    // Distance and frequency swapped: both numbers, each still read as what it is.
    std::array<SpotColumn, kSpotFieldCount> swapped = kSpotColumns;
    std::swap(swapped[2], swapped[9]);
    EXPECT_EQ(SpotLinesFromWsprLiveReply(replyTo(swapped), swapped).Strings(), line);
}

// ClickHouse explains a failed query in the body's first line ("Code: 60, e.displayText() = ..." in
// 18.16, "Code: 60. DB::Exception: ..." in current versions).
TEST_F(WsprLiveServerTest, AFailedQuerysStatusMessageCarriesTheServersExplanation) {
    std::string page;
    const HttpResult result =
        HttpClient().Get(HttpUrl{"http", "127.0.0.1", server_.HttpPort(),
                                 "/?query=SELECT%20time%20FROM%20wspr.nothing"},
                         page, ErrorReplyBody::FirstLineRead);
    ASSERT_EQ(result.end, HttpEnd::Status) << "no error status";
    const std::string message = WsprLiveStatusMessage(result.status, result.errorLine);
    EXPECT_EQ(
        message.rfind(
            "Unexpected response status code: " + std::to_string(result.status) + ": Code: 60", 0),
        0u)
        << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST_F(WsprLiveServerTest, ThirtyDaysComeAsEachHoursCountAndNearestRankPercentiles) {
    // 03 UTC on four days: figures -60, -58, -55, -50. An even count, whose median by the
    // nearest rank is the lower middle value (quantileExact would give -55). 22 UTC: ten spots,
    // figures -51 to -60. 05 UTC: one spot 40 days ago, outside the 30 days.
    std::vector<WsprRxRow> rows = ThirtyDaysOfAPath();
    // 07 UTC: one spot whose figure leaves Int8: -30 - 127.
    AddPathSpot(rows, 5, 7, -30, 127);
    // 05 UTC, within the 30 days: only spots the query must not count.
    AddPathSpot(rows, 4, 5, -10, 37).rx_sign = "W1AW";
    AddPathSpot(rows, 4, 5, -10, 37).tx_sign = "G3ZZZ";
    AddPathSpot(rows, 4, 5, -10, 37).band = 7;
    InsertWsprRxRows(server_, rows);

    const TestHttpReply reply =
        server_.Get(BuildWsprLiveHoursRequest({BandItem("20m"), 3, "k1abc", "QQ9ZZ"}).target);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body,
              "3\t4\t-60\t-58\t-50\n"
              "7\t1\t-157\t-157\t-157\n"
              "22\t10\t-60\t-56\t-52\n");
    const DayFigures figures = HourFiguresFromWsprLiveReply(reply.body);
    DayFigures expected{};
    expected[3] = {4, -60, -58, -50};
    expected[7] = {1, -157, -157, -157};
    expected[22] = {10, -60, -56, -52};
    EXPECT_EQ(figures, expected);

    // 50 dBm and 3 dB of own gain, CW (-1 dB): every figure + 54.
    LinkState cw;
    cw.TxPower = 50;
    cw.TxGain = 3;
    cw.SpotGain = 0;
    cw.RequiredSnr = -1;
    const DayMargins bars = MarginsByHour(figures, MarginOffset(cw));
    EXPECT_EQ(bars[3], (HourMargins{4, -4, -6, 4}));
    EXPECT_EQ(bars[7], (HourMargins{1, -103, -103, -103}));
    EXPECT_EQ(bars[22], (HourMargins{10, -2, -6, 2}));
    EXPECT_EQ(bars[5], HourMargins{});
}

// The openings query as the engine runs it: each band, way and UTC hour of the span, the
// percentiles by the nearest rank, a spot inside both areas once, from A to B.
TEST_F(WsprLiveServerTest, TheOpeningsQueryGivesEachBandWayAndHourOfTheSpan) {
    std::vector<WsprRxRow> rows;
    // band, from, to, days ago, hour, SNR - power (power 37)
    const auto spot = [&](int band, const char* tx, const char* rx, int days, int hour,
                          int figure) {
        WsprRxRow row = WsprRxRowAt(static_cast<int>(rows.size()), band, "K1ABC", "QQ9ZZ");
        row.tx_loc = tx;
        row.rx_loc = rx;
        row.time = WsprRxTimeDaysAgo(days, hour, static_cast<int>(rows.size()));
        row.snr = figure + 37;
        rows.push_back(row);
    };
    spot(14, "FN42", "JO22", 2, 14, -80);
    spot(14, "fn42ab", "JO59jw", 3, 14, -74);  // in lower case
    spot(14, "FN42", "JO22", 8, 14, -57);      // 30 days only
    spot(14, "JO22", "FN42ab", 2, 14, -65);    // back
    spot(7, "fn42hn", "JO59", 5, 21, -61);     // 40m
    spot(14, "FN42", "FN42", 2, 14, -37);      // inside FN and FN42 both
    // Not asked for: older than 30 days, another square, another field, a band off the table.
    spot(14, "FN42", "JO22", 31, 14, -10);
    spot(14, "FN43", "JO22", 2, 14, 0);
    spot(14, "FN42", "JN58", 2, 14, 0);
    spot(432, "FN42", "JO22", 2, 14, 0);
    InsertWsprRxRows(server_, rows);

    const auto ask = [&](const char* from, const char* to, int span) {
        const OpeningsQuery query{LocatorArea::Checked(from), LocatorArea::Checked(to), span};
        const TestHttpReply reply = server_.Get(BuildOpeningsRequest(query).target);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return OpeningsFiguresFromWsprLiveReply(reply.body);
    };
    constexpr std::size_t k20m = BandRow("20m");
    constexpr std::size_t kAToB = 0;
    constexpr std::size_t kBToA = 1;
    BandWayFigures thirtyDays{};
    thirtyDays[k20m][kAToB][14] = {3, -80, -74, -57};
    thirtyDays[k20m][kBToA][14] = {1, -65, -65, -65};
    thirtyDays[BandRow("40m")][kAToB][21] = {1, -61, -61, -61};
    EXPECT_EQ(ask("FN42", "JO", 2), thirtyDays);

    BandWayFigures sevenDays = thirtyDays;
    sevenDays[k20m][kAToB][14] = {2, -80, -80, -74};
    EXPECT_EQ(ask("fn42hn", "jo", 1), sevenDays);

    BandWayFigures inside{};
    inside[k20m][kAToB][14] = {1, -37, -37, -37};
    EXPECT_EQ(ask("FN", "FN42", 2), inside);
}

}  // namespace
