// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" from wspr.live in the real window, over TLS through a stunnel front with a test CA
// under wspr.live's own name: against a real ClickHouse server with wspr.live's table, and against
// the fake spot server for the replies ClickHouse does not give on demand (429, a scripted body).
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "sources/stream_lines.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"
#include "support/clickhouse/wspr_live_servers.h"
#include "support/gtk/gtk_events.h"
#include "support/net/one_connection_port.h"
#include "support/sources/band_rows.h"
#include "text/percent_encoding.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr int kWsprLive = 1;  // the Source list's item

// A reply of the spot query with one spot, at 12:03 UTC; with WSPR at the window's start values
// its margin is 19 dB.
const std::string kSpotReply =
    "2026-12-14 12:03:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59jw\t5678\n";
const std::string kSpotLine =
    "2026-12-14 12:03;K1ABC;14.097050;-21;0;FN42;37;5;QQ9ZZ;JO59jw;5678;3528";
const std::string kSpotLineHours = "12 UTC: 1 spot, median margin 19 dB";
// What the 30-day query holds in its request, and a reply to it: 14 spots in two hours.
const std::string kHoursQuery = "SELECT%20toHour";
const std::string kHoursReply = "3\t4\t-60\t-58\t-50\n22\t10\t-60\t-56\t-52\n";

// The spots in wspr.live's table, in an order of their own.
std::vector<WsprRxRow> GetLogRows() {
    return {
        WsprRxRowAt(3, 14, "K1ABC", "QQ9ZZ/2"), WsprRxRowAt(0, 14, "K1ABC", "W1AW"),
        WsprRxRowAt(5, 7, "K1ABC", "QQ9ZZ/2"),  WsprRxRowAt(1, 14, "PA/K9X/P", "QQ9ZZ/2"),
        WsprRxRowAt(4, -1, "G3ZZZ", "W1AW"),    WsprRxRowAt(2, 14, "G3ZZZ", "QQ9ZZ/2"),
    };
}

class WsprLiveGetLogTest : public MainWindowTest {
  protected:
    static void SetUpTestSuite() { servers = new WsprLiveServers(GetLogRows()); }
    static void TearDownTestSuite() {
        delete servers;
        servers = nullptr;
    }

    void SetUp() override {
        SetScreenDpi(96);
        OpenOn(servers->clickHouseFront->ValidPort());
        servers->fake.Reply(FakeSpotServer::Ok200(""));
    }

    // The window with wspr.live reached on `port` of 127.0.0.1, the test CA trusted and the clock
    // of the rate rule in the test's hands.
    void OpenOn(int port) {
        Close();
        WsprLiveAccess access;
        access.testAddress = "127.0.0.1:" + std::to_string(port);
        access.testAuthority = servers->authority;
        access.now = [this] { return now; };
        HttpClientLimits limits;
        limits.stallTimeout = std::chrono::seconds(20);
        Open(servers->fake.Database(), limits, std::move(access));
        frm->cbSource.SetItemIndex(kWsprLive);
    }

    // What the fake server got since the test began.
    std::vector<std::string> FakeRequests() const {
        const std::vector<std::string> all = servers->fake.Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(fakeRequestsBefore), all.end()};
    }

    Lines SpotLog() const {
        Lines lines;
        for (int i = 0; i < frm->SynEdit2.LineCount(); ++i) {
            lines.push_back(frm->SynEdit2.Line(i));
        }
        return lines;
    }

    // Double-clicks the middle of line `line` of the spot log, as the mouse would.
    void DoubleClickSpotLine(int line) {
        GtkTextView* view = frm->SynEdit2.View();
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view), &iter, line);
        int y = 0;
        int height = 0;
        gtk_text_view_get_line_yrange(view, &iter, &y, &height);
        int windowX = 0;
        int windowY = 0;
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_TEXT, 20, y + height / 2,
                                              &windowX, &windowY);
        gtktest::DoubleClick(gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT), windowX,
                             windowY);
        gtktest::Flush();
    }

    // Get log, answering the "Error" dialog it may show; its text, empty when none showed.
    std::string GetLog() {
        gtktest::SeenDialog seen;
        gtktest::AnswerNextDialog("OK", &seen);
        frm->Button2.Click();
        gtktest::Flush();
        if (!seen.text.empty()) {
            EXPECT_EQ(seen.title, "Error");
        }
        return seen.text;
    }

    std::string CaptionIfShown() const {
        return frm->lbHourChartCaption.IsVisible() ? frm->lbHourChartCaption.Text() : "(hidden)";
    }

    static WsprLiveServers* servers;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
    std::size_t fakeRequestsBefore = servers ? servers->fake.Requests().size() : 0;
};

WsprLiveServers* WsprLiveGetLogTest::servers = nullptr;

TEST_F(WsprLiveGetLogTest, TheQueryFieldsGiveTheNewestMatchingSpotsInOrder) {
    const struct {
        int band;  // the band list's item
        const char* spotted;
        const char* reporter;
        int lines;  // the line-count list's item
        Lines log;
    } cases[] = {
        {0,
         "",
         "",
         3,
         {SpotLineOfRowAt(5, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(4, "G3ZZZ", "W1AW"),
          SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2"),
          SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2"), SpotLineOfRowAt(0, "K1ABC", "W1AW")}},
        // 20m for the reporter as the window starts with it, in lower case with a "/"
        {BandItem("20m"),
         "",
         "qq9zz/2",
         3,
         {SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2"),
          SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2")}},
        {BandItem("20m"),
         "k1abc",
         "",
         3,
         {SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(0, "K1ABC", "W1AW")}},
        {BandItem("LF"), "", "", 3, {SpotLineOfRowAt(4, "G3ZZZ", "W1AW")}},
        {0,
         "",
         "QQ9ZZ/2",
         0 /* 25 */,
         {SpotLineOfRowAt(5, "K1ABC", "QQ9ZZ/2"), SpotLineOfRowAt(3, "K1ABC", "QQ9ZZ/2"),
          SpotLineOfRowAt(2, "G3ZZZ", "QQ9ZZ/2"), SpotLineOfRowAt(1, "PA/K9X/P", "QQ9ZZ/2")}},
        {BandItem("10m"), "", "", 3, {}},  // nobody
    };
    for (const auto& c : cases) {
        frm->cbBand.SetItemIndex(c.band);
        frm->cbLines.SetItemIndex(c.lines);
        frm->leSpotterCS1.SetText(c.spotted);
        frm->leSpotterCS.SetText(c.reporter);
        EXPECT_EQ(GetLog(), "");
        EXPECT_EQ(SpotLog(), c.log)
            << "band " << c.band << ", '" << c.spotted << "', '" << c.reporter << "'";
        EXPECT_EQ(frm->SynEdit1.LineCount(), static_cast<int>(c.log.size()));
    }
}

// The whole use: a reporter's spots on 20m, one picked up: the fields fill and the verdict shows.
TEST_F(WsprLiveGetLogTest, ASpotFromWsprLiveIsPickedUpLikeOneFromThePage) {
    frm->cbBand.SetItemIndex(BandItem("20m"));
    frm->leSpotterCS.SetText("QQ9ZZ/2");
    ASSERT_EQ(GetLog(), "");
    ASSERT_EQ(frm->SynEdit2.LineCount(), 3);
    EXPECT_EQ(CaptionIfShown().rfind("Last 30 days on wspr.live: ", 0), 0u);
    DoubleClickSpotLine(1);
    EXPECT_EQ(frm->leSpottedCS.Text(), "G3ZZZ");
    EXPECT_EQ(frm->leSpotterCS1.Text(), "G3ZZZ");
    EXPECT_EQ(frm->leFreq.Text(), "14.097050");
    EXPECT_EQ(frm->leQRA.Text(), "FN42");
    EXPECT_EQ(frm->SpinEdit1.Value(), -21);
    EXPECT_EQ(frm->SpinEdit3.Value(), 37);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 19dB");
    EXPECT_EQ(VisiblePictures(), "yes");
    EXPECT_FALSE(frm->lbLogSummary.Text().empty());
}

TEST_F(WsprLiveGetLogTest, ACertificateThatDoesNotVerifyIsRefusedAndNoPageIsUsed) {
    const struct {
        int port;
        const char* reason;
    } cases[] = {
        {servers->clickHouseFront->OtherNamePort(), "db1.wspr.live"},
        {servers->clickHouseFront->ExpiredPort(), "expired"},
    };
    for (const auto& c : cases) {
        OpenOn(c.port);
        frm->SynEdit2.AppendLine("an old spot line");
        const std::string message = GetLog();
        EXPECT_EQ(message.rfind("The certificate of db1.wspr.live could not be verified: ", 0), 0u)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
        EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
        EXPECT_EQ(frm->Label13.Text(), "");
    }
    // No query reached the server, so none counts against the rate rule: the 21st within the
    // minute is refused for its certificate again, not held back.
    OpenOn(servers->fakeFront->ExpiredPort());
    for (int query = 0; query < 21; ++query) {
        const std::string message = GetLog();
        ASSERT_EQ(message.rfind("The certificate of db1.wspr.live", 0), 0u) << query << message;
    }
    EXPECT_EQ(FakeRequests().size(), 0u);
}

// Choosing a source does nothing by itself; the next Get log asks the source chosen then.
TEST_F(WsprLiveGetLogTest, TheChosenSourceCountsFromTheNextGetLog) {
    OpenOn(servers->fakeFront->ValidPort());
    frm->cbSource.SetItemIndex(0);
    frm->SynEdit2.AppendLine("an old spot line");
    frm->cbSource.SetItemIndex(kWsprLive);
    gtktest::Flush();
    EXPECT_EQ(FakeRequests().size(), 0u);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 1);
    EXPECT_EQ(frm->Label13.Text(), "");

    EXPECT_EQ(GetLog(), "");
    frm->cbSource.SetItemIndex(0);
    EXPECT_EQ(GetLog(), "");
    // wspr.live's spot query and its 30 days, then the legacy page alone.
    const std::vector<std::string> requests = FakeRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /?query=SELECT%20time%2C", 0), 0u) << requests[0];
    EXPECT_EQ(requests[1].rfind("GET /?query=SELECT%20toHour", 0), 0u) << requests[1];
    for (const std::string& request : {requests[0], requests[1]}) {
        EXPECT_NE(request.find("\r\nHost: db1.wspr.live\r\n"), std::string::npos);
    }
    EXPECT_EQ(requests[2].rfind("GET /olddb?mode=html&band=all&limit=100", 0), 0u) << requests[2];
    EXPECT_EQ(CaptionIfShown(), "(hidden)");
}

TEST_F(WsprLiveGetLogTest, TheRequestCarriesTheSqlUnderWsprLivesName) {
    OpenOn(servers->fakeFront->ValidPort());
    frm->cbBand.SetItemIndex(BandItem("20m"));
    frm->cbLines.SetItemIndex(0);
    frm->leSpotterCS1.SetText("k1abc");
    EXPECT_EQ(GetLog(), "");
    ASSERT_EQ(FakeRequests().size(), 2u);
    // The program's SQL for the fields as they stand, the reporter as the window starts with it;
    // its parts are tested with the query and the whole against the real engine.
    const SpotQueryFields fields{BandItem("20m"), 0, "k1abc", "qq9zz/2"};
    const std::string rest =
        " HTTP/1.1\r\n"
        "Host: db1.wspr.live\r\n"
        "User-Agent: Mozilla/5.0\r\n"
        "Connection: close\r\n"
        "\r\n";
    EXPECT_EQ(FakeRequests()[0], "GET /?query=" + PercentEncode(BuildWsprLiveSql(fields)) + rest);
    // The 30 days of the same conditions, summed up per UTC hour by the server.
    EXPECT_EQ(FakeRequests()[1],
              "GET /?query=" + PercentEncode(BuildWsprLiveHoursSql(fields)) + rest);
}

TEST_F(WsprLiveGetLogTest, AHostileCallsignIsRefusedBeforeAnyByteIsSent) {
    OpenOn(servers->fakeFront->ValidPort());
    const char* hostile[] = {
        "K1ABC'",
        "K1\\ABC",
        "K1ABC;",
        "K1ABC\nX",
        "K1ABC FORMAT JSON",
        "--",
        "K1ABC--",
        "K1\xC3\x84"
        "BC",
        "QQ9ZZ/2/P/0123456",
    };
    const std::string beginning =
        "A callsign for wspr.live may hold only letters, digits and \"/\": ";
    for (const char* text : hostile) {
        for (gtkpp::LabeledEdit* field : {&frm->leSpotterCS1, &frm->leSpotterCS}) {
            frm->leSpotterCS1.SetText("");
            frm->leSpotterCS.SetText("");
            field->SetText(text);
            frm->SynEdit2.AppendLine("an old spot line");
            const std::string message = GetLog();
            EXPECT_EQ(message.rfind(beginning, 0), 0u) << text << ": " << message;
            EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
        }
    }
    EXPECT_EQ(FakeRequests().size(), 0u);
}

// The rule is per query: a Get log sends two, the spot query and its 30 days, and each is counted.
// When only the spot query may still go, the log comes and the 30 days say why they did not.
TEST_F(WsprLiveGetLogTest, TheRateRuleCountsTheSpotQueryAndItsThirtyDaysEach) {
    OpenOn(servers->fakeFront->ValidPort());
    const Clock::time_point start = now;
    // A failed spot query counts; no 30-day query follows it.
    servers->fake.Reply(FakeSpotServer::Status(503, "Service Unavailable", ""));
    ASSERT_EQ(GetLog(), "Unexpected response status code: 503");
    ASSERT_EQ(FakeRequests().size(), 1u);
    servers->fake.Reply(FakeSpotServer::Ok200(kSpotReply));
    servers->fake.ReplyTo(kHoursQuery, FakeSpotServer::Ok200(kHoursReply));
    for (int getLog = 1; getLog < 10; ++getLog) {
        now = start + std::chrono::seconds(4 * getLog);
        ASSERT_EQ(GetLog(), "") << getLog;
        ASSERT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots") << getLog;
    }
    ASSERT_EQ(FakeRequests().size(), 19u);

    // The 20th query is the spot query; the 21st, its 30 days, does not go.
    now = start + std::chrono::seconds(40);
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(FakeRequests().size(), 20u);
    EXPECT_EQ(SpotLog(), (Lines{kSpotLine}));
    EXPECT_EQ(CaptionIfShown(),
              "30 days not available: wspr.live takes at most 20 queries a minute; try again in "
              "20 s");
    EXPECT_FALSE(frm->lbLogSummary.Text().empty());

    // Nothing may go: the dialog, as before.
    EXPECT_EQ(GetLog(), "wspr.live takes at most 20 queries a minute; try again in 20 s");
    EXPECT_EQ(FakeRequests().size(), 20u);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);

    // The failed query leaves the minute: room for one.
    now = start + std::chrono::seconds(60);
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(FakeRequests().size(), 21u);
    EXPECT_EQ(CaptionIfShown(),
              "30 days not available: wspr.live takes at most 20 queries a minute; try again in "
              "4 s");
    // The first pair leaves it: room for both again.
    now = start + std::chrono::seconds(64);
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(FakeRequests().size(), 23u);
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");

    // A refused callsign is no query: it does not count.
    now = start + std::chrono::seconds(72);
    frm->leSpotterCS.SetText("K1'");
    EXPECT_NE(GetLog(), "");
    frm->leSpotterCS.SetText("K1ABC");
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(FakeRequests().size(), 25u);
}

// However the 30-day query fails, the log and its summary stand, the chart shows the log's own
// spots and its caption says what the "Error" dialog would have said; no dialog shows.
TEST_F(WsprLiveGetLogTest, AFailedThirtyDayQueryLeavesTheLogAndSaysWhyWithoutADialog) {
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.Reply(FakeSpotServer::Ok200(kSpotReply));
    const struct {
        std::string reply;
        std::string caption;
    } cases[] = {
        {FakeSpotServer::Status(500, "Internal Server Error",
                                "Code: 241, e.displayText() = DB::Exception: Memory limit "
                                "(for query) exceeded\nStack trace:\n"),
         "30 days not available: Unexpected response status code: 500: Code: 241, "
         "e.displayText() = DB::Exception: Memory limit (for query) exceeded"},
        {FakeSpotServer::Status(429, "Too Many Requests", ""),
         "30 days not available: wspr.live is busy (too many queries); try again in a minute"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n3\t4\t-60",
         "30 days not available: Error reading chunked data"},
    };
    for (const auto& c : cases) {
        servers->fake.ReplyTo(kHoursQuery, c.reply);
        now += std::chrono::seconds(10);
        EXPECT_EQ(GetLog(), "");
        EXPECT_EQ(SpotLog(), (Lines{kSpotLine}));
        EXPECT_EQ(frm->lbLogSummary.Text().substr(0, 20), "Spots in the log: 1 ");
        EXPECT_EQ(frm->pbHourChart.Description(), kSpotLineHours);
        EXPECT_EQ(CaptionIfShown(), c.caption);
        EXPECT_EQ(frm->Label13.Text(), "");
    }
}

// The spot query comes back, then nobody is at the server's address for the 30 days: a failure of
// the socket, not of the reply, and still the log's and no dialog's.
TEST_F(WsprLiveGetLogTest, AThirtyDayQueryRefusedAtTheSocketLeavesTheLogWithoutADialog) {
    const OneConnectionPort port(servers->fakeFront->ValidPort());
    OpenOn(port.Port());
    servers->fake.Reply(FakeSpotServer::Ok200(kSpotReply));
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(FakeRequests().size(), 1u);
    EXPECT_EQ(SpotLog(), (Lines{kSpotLine}));
    EXPECT_EQ(frm->lbLogSummary.Text().substr(0, 20), "Spots in the log: 1 ");
    EXPECT_EQ(frm->pbHourChart.Description(), kSpotLineHours);
    EXPECT_EQ(CaptionIfShown(), "30 days not available: Connect to db1.wspr.live:443 failed.");
    EXPECT_EQ(frm->Label13.Text(), "");
}

// Escape while the 30 days are awaited gives up that query alone: the log stands.
TEST_F(WsprLiveGetLogTest, EscapeDuringTheThirtyDayQueryGivesUpThatQueryAlone) {
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.Reply(FakeSpotServer::Ok200(kSpotReply));
    servers->fake.ReplyTo(kHoursQuery, FakeSpotServer::Ok200(kHoursReply),
                          std::chrono::seconds(30));
    // Once the server holds the 30-day query, Escape comes as X would deliver it.
    struct EscapeWhenAsked {
        FakeSpotServer& server;
        std::size_t requests;  // the server's count once it holds the 30-day query
        GdkWindow* window;
    } escape{servers->fake, servers->fake.Requests().size() + 2,
             gtk_widget_get_window(frm->Window.Handle())};
    const guint watch = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            const auto* escape = static_cast<EscapeWhenAsked*>(data);
            if (escape->server.Requests().size() < escape->requests) {
                return G_SOURCE_CONTINUE;
            }
            GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
            event->key.window = GDK_WINDOW(g_object_ref(escape->window));
            event->key.keyval = GDK_KEY_Escape;
            event->key.time = GDK_CURRENT_TIME;
            gdk_event_put(event);
            gdk_event_free(event);
            return G_SOURCE_REMOVE;
        },
        &escape);
    const auto start = Clock::now();
    EXPECT_EQ(GetLog(), "");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    if (g_main_context_find_source_by_id(nullptr, watch) != nullptr) {
        g_source_remove(watch);
    }
    EXPECT_EQ(FakeRequests().size(), 2u);
    EXPECT_EQ(SpotLog(), (Lines{kSpotLine}));
    EXPECT_EQ(CaptionIfShown(), "30 days not available: Get log cancelled");
    EXPECT_EQ(frm->pbHourChart.Description(), kSpotLineHours);
    EXPECT_EQ(frm->Label13.Text(), "");
}

TEST_F(WsprLiveGetLogTest, ARefusedQueryShowsWhatTheServerSaid) {
    OpenOn(servers->fakeFront->ValidPort());
    const struct {
        std::string reply;
        std::string message;
    } cases[] = {
        {FakeSpotServer::Status(429, "Too Many Requests", "slow down\n"),
         "wspr.live is busy (too many queries); try again in a minute"},
        {FakeSpotServer::Status(500, "Internal Server Error",
                                "Code: 62, e.displayText() = DB::Exception: Syntax error\n"
                                "Stack trace:\n0. x\n"),
         "Unexpected response status code: 500: Code: 62, e.displayText() = DB::Exception: "
         "Syntax error"},
        {FakeSpotServer::Status(503, "Service Unavailable", ""),
         "Unexpected response status code: 503"},
    };
    for (const auto& c : cases) {
        servers->fake.Reply(c.reply);
        frm->SynEdit2.AppendLine("an old spot line");
        EXPECT_EQ(GetLog(), c.message);
        EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
        EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
        now += std::chrono::seconds(5);
    }
}

TEST_F(WsprLiveGetLogTest, ThePageBufferHoldsTheRepliesBytesAsTheyArrived) {
    OpenOn(servers->fakeFront->ValidPort());
    const std::string reply =
        "2026-12-14 12:03:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59jw\t5678\n"
        "not a row\r\n"
        "2026-12-14 12:02:00\tG3\\\\ZZ\t14097051\t-3\t1\tIO91\t23\tQQ9ZZ\tJO59jw\t100\n"
        "\xFF\xFE latin\n";
    servers->fake.Reply(FakeSpotServer::Chunked(reply, 7));
    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(frm->SynEdit1.Lines(), SplitStreamLines(reply));
    EXPECT_EQ(SpotLog(), (Lines{"2026-12-14 12:03;K1ABC;14.097050;-21;0;FN42;37;5;QQ9ZZ;JO59jw;"
                                "5678;3528",
                                "2026-12-14 12:02;G3\\ZZ;14.097051;-3;1;IO91;23;0.2;QQ9ZZ;JO59jw;"
                                "100;62"}));
}

// The queries the server has begun since it started, reading this one included.
long QueriesBegun(const ClickHouseServer& server) {
    return std::stol(
        server.Run("SELECT value FROM system.events WHERE event = 'Query' FORMAT TabSeparated"));
}

// Get log against a server of its own whose table holds a path's spots over 30 days: the chart
// shows each hour's spread from the server's percentiles, and follows the own power without
// asking again.
TEST_F(WsprLiveGetLogTest, TheChartShowsThirtyDaysOfThePathAndFollowsTheOwnPowerUnasked) {
    ClickHouseServer clickHouse;
    CreateWsprRxTable(clickHouse);
    // 03 UTC on four days: SNR - power -60, -58, -55, -50; 22 UTC: ten spots, -51 to -60; 05 UTC:
    // 40 days ago, neither in the log nor in the 30 days.
    const std::vector<WsprRxRow> rows = ThirtyDaysOfAPath();
    InsertWsprRxRows(clickHouse, rows);
    const TlsFront front(servers->certificates, clickHouse.HttpPort());
    OpenOn(front.ValidPort());
    frm->cbBand.SetItemIndex(BandItem("20m"));
    frm->leSpotterCS.SetText("QQ9ZZ");
    frm->leSpotterCS1.SetText("K1ABC");

    EXPECT_EQ(GetLog(), "");
    EXPECT_EQ(frm->SynEdit2.LineCount(), 14);
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");
    // With WSPR at the start values (own power 50 dBm, no gains) each margin is SNR - power + 77.
    const std::string described =
        "03 UTC: 4 spots, median margin 19 dB, 80% between 17 and 27 dB\n"
        "22 UTC: 10 spots, median margin 21 dB, 80% between 17 and 25 dB";
    EXPECT_EQ(frm->pbHourChart.Description(), described);
    EXPECT_EQ(atk_object_get_description(gtk_widget_get_accessible(frm->pbHourChart.Handle())),
              described);
    EXPECT_TRUE(frm->pbHourChart.IsVisible());
    const std::vector<gtkpp::BarChart::Bar>& bars = frm->pbHourChart.Bars();
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_TRUE(bars[3].shown);
    EXPECT_EQ(bars[3].value, 19);
    EXPECT_EQ(bars[3].low, 17);
    EXPECT_EQ(bars[3].high, 27);
    EXPECT_FALSE(bars[5].shown);
    EXPECT_FALSE(bars[12].shown);

    const long queries = QueriesBegun(clickHouse);
    gtktest::Scroll(gtk_widget_get_window(frm->SpinEdit2.Handle()), GDK_SCROLL_UP, 5, 5);
    ASSERT_EQ(frm->SpinEdit2.Value(), 51);
    EXPECT_EQ(frm->pbHourChart.Description(),
              "03 UTC: 4 spots, median margin 20 dB, 80% between 18 and 28 dB\n"
              "22 UTC: 10 spots, median margin 22 dB, 80% between 18 and 26 dB");
    EXPECT_EQ(frm->pbHourChart.Bars()[3].value, 20);
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");
    // Only the reading of the count itself.
    EXPECT_EQ(QueriesBegun(clickHouse), queries + 1);
}

}  // namespace
