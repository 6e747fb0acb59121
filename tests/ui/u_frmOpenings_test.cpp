// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window, driven as the user drives it, against a real ClickHouse server with
// wspr.live's table behind a TLS front under wspr.live's name, and against the fake spot server
// for the replies ClickHouse does not give on demand (429, a server error, a reply held back).
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "calc/path_map.h"
#include "main_window_fixture.h"
#include "sources/stream_lines.h"
#include "support/clickhouse/wspr_live_servers.h"
#include "support/clickhouse/wspr_rx_table.h"
#include "support/dbus/notification_service.h"
#include "support/dbus/session_bus.h"
#include "support/gtk/gtk_events.h"
#include "support/net/fake_spot_server.h"
#include "support/sources/band_rows.h"
#include "ui/kept_openings_store.h"
#include "ui/u_frmOpenings.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWspr = 0;  // the mode list's items
constexpr int kCw = 4;
constexpr int k20mListIndex = BandItem("20m");             // the band list's item
constexpr int k20mRow = static_cast<int>(BandRow("20m"));  // the grid's row
constexpr int k40mRow = static_cast<int>(BandRow("40m"));
// What the openings query holds in its request.
const std::string kOpeningsQuery = "SELECT%20band%2C";

WsprRxRow Spot(int band, const std::string& tx, const std::string& rx, const std::string& time,
               int snr, int power = 37) {
    static std::uint64_t id = 1000;
    WsprRxRow row = WsprRxRowAt(0, band, "K1ABC", "QQ9ZZ");
    row.id = ++id;
    row.tx_loc = tx;
    row.rx_loc = rx;
    row.time = time;
    row.snr = snr;
    row.power = power;
    return row;
}

// The spot of the last 24 hours, from EM10 to IO91 on 10m, two hours ago.
const std::string kRecentTime = WsprRxTimeHoursAgo(2);
int RecentHour() {
    return std::stoi(kRecentTime.substr(11, 2));
}

// SNR - power of each spot in the comments; with WSPR and the start values (own power 50 dBm, no
// gains) a margin is that + 77.
std::vector<WsprRxRow> OpeningsRows() {
    return {
        Spot(14, "FN42", "JO22", WsprRxTimeDaysAgo(2, 14, 1), -43),      // -80
        Spot(14, "FN42ab", "JO59jw", WsprRxTimeDaysAgo(3, 14, 2), -37),  // -74
        Spot(14, "fn42", "jo01", WsprRxTimeDaysAgo(4, 14, 3), -33),      // -70, in lower case
        Spot(14, "JO22", "FN42ab", WsprRxTimeDaysAgo(2, 14, 4), -28),    // -65, back
        Spot(7, "fn42hn", "JO59", WsprRxTimeDaysAgo(5, 21, 5), -24),     // -61, 40m
        Spot(14, "FN42", "JO22", WsprRxTimeDaysAgo(8, 14, 6), -20),      // -57, 30 days only
        // Decoys: older than 30 days, another square, another field, a band outside the list,
        // both ends in the From area.
        Spot(14, "FN42", "JO22", WsprRxTimeDaysAgo(31, 14, 7), -10),
        Spot(14, "FN43", "JO22", WsprRxTimeDaysAgo(2, 14, 8), 0),
        Spot(14, "FN42", "JN58", WsprRxTimeDaysAgo(2, 14, 9), 0),
        Spot(432, "FN42", "JO22", WsprRxTimeDaysAgo(2, 14, 10), 0),
        Spot(14, "FN42", "FN42", WsprRxTimeDaysAgo(2, 14, 11), 0),  // -37
        // Another path: one spot in the last 24 hours, one 3 days ago.
        Spot(28, "EM10", "IO91", kRecentTime, -40),  // -77
        Spot(28, "EM10", "IO91", WsprRxTimeDaysAgo(3, 1, 0), -40),
    };
}

// The queries the server has begun since it started, reading this one included.
long QueriesBegun(const ClickHouseServer& server) {
    return std::stol(
        server.Run("SELECT value FROM system.events WHERE event = 'Query' FORMAT TabSeparated"));
}

// Escape on the openings window, queued as the X server would deliver it, so that a wait's main
// loop reads it.
void QueueEscape(TfrmOpenings& openings) {
    GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
    escape->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(openings.Window.Handle())));
    escape->key.keyval = GDK_KEY_Escape;
    escape->key.time = GDK_CURRENT_TIME;
    gdk_event_put(escape);
    gdk_event_free(escape);
}

class OpeningsWindowTest : public MainWindowTest {
  protected:
    static void SetUpTestSuite() { servers = new WsprLiveServers(OpeningsRows()); }
    static void TearDownTestSuite() {
        delete servers;
        servers = nullptr;
    }

    void SetUp() override {
        SetScreenDpi(96);
        UseScratchUserFolders();
        OpenOn(servers->clickHouseFront->ValidPort());
    }

    // The main window with wspr.live reached on `port` of 127.0.0.1, the test CA trusted and the
    // clock of the rate rule in the test's hands; the openings window opened from it, its UTC
    // hour 14.
    void OpenOn(int port) {
        Close();
        WsprLiveAccess access;
        access.testAddress = "127.0.0.1:" + std::to_string(port);
        access.testAuthority = servers->authority;
        access.now = [this] { return now; };
        HttpClientLimits limits;
        limits.stallTimeout = std::chrono::seconds(20);
        Open(servers->fake.Database(), limits, std::move(access));
        frm->btnOpenings.Click();
        gtktest::Flush();
        openings = &app->Openings();
        SetUtcHour(14);
        fakeRequestsBefore = servers->fake.Requests().size();
    }

    void SetUtcHour(int hour) {
        openings->utcNow = [hour] {
            return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000 + hour));
        };
    }

    std::size_t FakeRequests() const {
        return servers->fake.Requests().size() - fakeRequestsBefore;
    }

    // Get openings for the fields as given, answering the "Error" dialog it may show; its text,
    // empty when none showed.
    std::string GetOpenings(const std::string& from, const std::string& to, int days = 2,
                            int direction = 2) {
        openings->leFromArea.SetText(from);
        openings->leToArea.SetText(to);
        openings->cbOpeningsDays.SetItemIndex(days);
        openings->cbOpeningsDirection.SetItemIndex(direction);
        gtktest::SeenDialog seen;
        gtktest::AnswerNextDialog("OK", &seen);
        openings->btnGetOpenings.Click();
        gtktest::Flush();
        if (!seen.text.empty()) {
            EXPECT_EQ(seen.title, "Error");
        }
        return seen.text;
    }

    std::string Cell() const { return openings->lbOpeningsCell.Text(); }
    std::string Caption() const { return openings->lbOpeningsCaption.Text(); }
    std::string Description() const { return openings->pbOpeningsGrid.Description(); }

    static WsprLiveServers* servers;
    TfrmOpenings* openings = nullptr;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
    std::size_t fakeRequestsBefore = 0;
};

WsprLiveServers* OpeningsWindowTest::servers = nullptr;

TEST_F(OpeningsWindowTest, OneQueryGivesTheCaptionTheSelectedCellAndTheGridsDescription) {
    const struct {
        const char* from;
        const char* to;
        int days;       // the Days list's item
        int direction;  // the Direction list's item
        int mode;
        int power;
        int utcHour;
        std::string caption;
        std::string cell;
        std::string description;
    } cases[] = {
        {"FN42", "JO", 2, 2, kWspr, 50, 14,
         "Last 30 days on wspr.live: 5 spots from FN42 to JO, 1 from JO to FN42; spots to 14:04 "
         "UTC",
         "20m 14 UTC, both ways: maybe (FN42 to JO: 4 spots, median margin 3 dB; JO to FN42: 1 "
         "spot, median margin 12 dB)",
         "40m 21 UTC, both ways: not known (FN42 to JO: 1 spot, median margin 16 dB; JO to FN42: "
         "no spots)\n"
         "20m 14 UTC, both ways: maybe (FN42 to JO: 4 spots, median margin 3 dB; JO to FN42: 1 "
         "spot, median margin 12 dB)"},
        // A subsquare and lower case; 7 days leave out the spot of 8 days ago.
        {"fn42hn", "jo", 1, 0, kWspr, 50, 14,
         "Last 7 days on wspr.live: 4 spots from FN42 to JO, 1 from JO to FN42; spots to 14:04 UTC",
         "20m 14 UTC, FN42 to JO: 3 spots, median margin 3 dB, 80% between -3 and 7 dB: maybe",
         "40m 21 UTC, FN42 to JO: 1 spot, median margin 16 dB, 80% between 16 and 16 dB: yes\n"
         "20m 14 UTC, FN42 to JO: 3 spots, median margin 3 dB, 80% between -3 and 7 dB: maybe"},
        // To me, from JO: FN42's spots to JO, judged for CW at 40 dBm; nothing at 03 UTC, so the
        // first band's first hour.
        {"JO", "FN42", 2, 1, kCw, 40, 3,
         "Last 30 days on wspr.live: 1 spot from JO to FN42, 5 from FN42 to JO; spots to 14:04 UTC",
         "40m 21 UTC, FN42 to JO: 1 spot, median margin -20 dB, 80% between -20 and -20 dB: no",
         "40m 21 UTC, FN42 to JO: 1 spot, median margin -20 dB, 80% between -20 and -20 dB: no\n"
         "20m 14 UTC, FN42 to JO: 4 spots, median margin -33 dB, 80% between -39 and -16 dB: "
         "no"},
        // A spot inside both areas counts once, from A to B.
        {"FN", "FN42", 2, 0, kWspr, 50, 14,
         "Last 30 days on wspr.live: 1 spot from FN to FN42, 0 from FN42 to FN; spots to 14:11 UTC",
         "20m 14 UTC, FN to FN42: 1 spot, median margin 40 dB, 80% between 40 and 40 dB: yes",
         "20m 14 UTC, FN to FN42: 1 spot, median margin 40 dB, 80% between 40 and 40 dB: yes"},
        // The last 24 hours leave out the spot of 3 days ago.
        {"EM10", "IO91", 0, 2, kWspr, 50, RecentHour(),
         "Last 24 hours on wspr.live: 1 spot from EM10 to IO91, 0 from IO91 to EM10; spots to " +
             kRecentTime.substr(11, 5) + " UTC",
         "10m " + std::string(RecentHour() < 10 ? "0" : "") + std::to_string(RecentHour()) +
             " UTC, both ways: not known (EM10 to IO91: 1 spot, median margin 0 dB; IO91 to "
             "EM10: no spots)",
         "10m " + std::string(RecentHour() < 10 ? "0" : "") + std::to_string(RecentHour()) +
             " UTC, both ways: not known (EM10 to IO91: 1 spot, median margin 0 dB; IO91 to "
             "EM10: no spots)"},
    };
    for (const auto& c : cases) {
        frm->ComboBox1.SetItemIndex(c.mode);
        frm->SpinEdit2.SetValue(c.power);
        SetUtcHour(c.utcHour);
        now += std::chrono::seconds(10);
        EXPECT_EQ(GetOpenings(c.from, c.to, c.days, c.direction), "");
        EXPECT_EQ(Caption(), c.caption) << c.from << " " << c.to;
        EXPECT_EQ(Cell(), c.cell) << c.from << " " << c.to;
        EXPECT_EQ(Description(), c.description) << c.from << " " << c.to;
    }
    // The areas are shown as they were asked.
    EXPECT_EQ(openings->leFromArea.Text(), "EM10");
    GetOpenings("fn42hn", "jo");
    EXPECT_EQ(openings->leFromArea.Text(), "FN42");
    EXPECT_EQ(openings->leToArea.Text(), "JO");
}

// Each cell is drawn as its verdict says: a colour, hatched for "not known", grey without spots;
// the current UTC hour's column is marked.
TEST_F(OpeningsWindowTest, TheGridDrawsEachCellByItsVerdict) {
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    const gtkpp::CellGrid& grid = openings->pbOpeningsGrid;
    ASSERT_EQ(grid.Rows(), static_cast<int>(kBands.size()));
    ASSERT_EQ(grid.Columns(), 24);
    EXPECT_EQ(grid.CellAt({k20mRow, 14}).fill, gtkpp::CellGrid::Fill::Solid);
    EXPECT_EQ(grid.CellAt({k40mRow, 21}).fill, gtkpp::CellGrid::Fill::Hatched);
    EXPECT_EQ(grid.CellAt({k20mRow, 13}).fill, gtkpp::CellGrid::Fill::Empty);
    EXPECT_EQ(grid.CellAt({k20mRow, 13}).text, "20m 13 UTC: no spots");
    EXPECT_EQ(grid.MarkedColumn(), 14);
    // The tooltip gives the hovered cell's text.
    double x = 0;
    double y = 0;
    grid.CentreOf({k40mRow, 21}, x, y);
    EXPECT_EQ(grid.TooltipAt(x, y),
              "40m 21 UTC, both ways: not known (FN42 to JO: 1 spot, median margin 16 dB; JO to "
              "FN42: no spots)");
    // From me, the 40m cell has its verdict.
    openings->cbOpeningsDirection.SetItemIndex(0);
    EXPECT_EQ(grid.CellAt({k40mRow, 21}).fill, gtkpp::CellGrid::Fill::Solid);
    EXPECT_EQ(grid.CellAt({k20mRow, 14}).text,
              "20m 14 UTC, FN42 to JO: 4 spots, median margin 3 dB, 80% between -3 and 20 dB: "
              "maybe");
}

// The main window's station and mode judge the grid: a step of the own power moves every cell by
// 1 dB, a choice of direction shows another way, and neither asks the server again.
TEST_F(OpeningsWindowTest, PowerAndDirectionRedrawAtOnceWithoutAQuery) {
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    const long queries = QueriesBegun(servers->clickHouse);
    gtktest::Scroll(gtk_widget_get_window(frm->SpinEdit2.Handle()), GDK_SCROLL_UP, 5, 5);
    ASSERT_EQ(frm->SpinEdit2.Value(), 51);
    EXPECT_EQ(
        Cell(),
        "20m 14 UTC, both ways: maybe (FN42 to JO: 4 spots, median margin 4 dB; JO to FN42: 1 "
        "spot, median margin 13 dB)");
    EXPECT_EQ(
        Description(),
        "40m 21 UTC, both ways: not known (FN42 to JO: 1 spot, median margin 17 dB; JO to "
        "FN42: no spots)\n"
        "20m 14 UTC, both ways: maybe (FN42 to JO: 4 spots, median margin 4 dB; JO to FN42: 1 "
        "spot, median margin 13 dB)");
    openings->cbOpeningsDirection.SetItemIndex(1);  // To me
    EXPECT_EQ(Cell(),
              "20m 14 UTC, JO to FN42: 1 spot, median margin 13 dB, 80% between 13 and 13 dB: yes");
    // A mode without a requirement gives no verdict.
    frm->ComboBox1.SetText("FT8");
    EXPECT_EQ(Cell(), "20m 14 UTC, JO to FN42: 1 spot: unknown mode");
    frm->ComboBox1.SetItemIndex(kCw);
    EXPECT_EQ(Cell(),
              "20m 14 UTC, JO to FN42: 1 spot, median margin -13 dB, 80% between -13 and -13 dB: "
              "no");
    EXPECT_EQ(Caption(),
              "Last 30 days on wspr.live: 5 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");
    // Only the reading of the count itself.
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);
}

// Arrow keys move the selected cell, stopping at the edges; Enter or a double-click sets the main
// window's band to the cell's.
TEST_F(OpeningsWindowTest, ArrowsMoveTheSelectionAndEnterSetsTheBand) {
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    GtkWidget* grid = openings->pbOpeningsGrid.Handle();
    gtk_window_present(GTK_WINDOW(openings->Window.Handle()));
    gtk_widget_grab_focus(grid);
    gtktest::Flush();
    ASSERT_EQ(openings->pbOpeningsGrid.Selected(), (gtkpp::CellGrid::Place{k20mRow, 14}));
    gtktest::PressKey(grid, GDK_KEY_Up);
    gtktest::PressKey(grid, GDK_KEY_Up);
    gtktest::PressKey(grid, GDK_KEY_Right);
    const std::string twoUp(kBands[k20mRow - 2].label);
    EXPECT_EQ(Cell(), twoUp + " 15 UTC: no spots");
    gtktest::PressKey(grid, GDK_KEY_Return);
    EXPECT_EQ(frm->cbBand.Text(), twoUp);
    for (std::size_t i = 0; i < kBands.size() + 24; ++i) {
        gtktest::PressKey(grid, GDK_KEY_Right);
        gtktest::PressKey(grid, GDK_KEY_Down);
    }
    const int lastRow = static_cast<int>(kBands.size()) - 1;
    const std::string lastBand(kBands.back().label);
    EXPECT_EQ(openings->pbOpeningsGrid.Selected(), (gtkpp::CellGrid::Place{lastRow, 23}));
    EXPECT_EQ(Cell(), lastBand + " 23 UTC: no spots");
    gtktest::PressKey(grid, GDK_KEY_KP_Enter);
    EXPECT_EQ(frm->cbBand.Text(), lastBand);

    double x = 0;
    double y = 0;
    openings->pbOpeningsGrid.CentreOf({k20mRow, 14}, x, y);
    gtktest::DoubleClick(gtk_widget_get_window(grid), x, y);
    gtktest::Flush();
    EXPECT_EQ(frm->cbBand.ItemIndex(), k20mListIndex);
    EXPECT_EQ(Cell().substr(0, 22), "20m 14 UTC, both ways:");
    gtktest::Click(gtk_widget_get_window(grid), x, y + 16);  // one row down: a click only selects
    EXPECT_EQ(Cell(), "17m 14 UTC: no spots");
    EXPECT_EQ(frm->cbBand.ItemIndex(), k20mListIndex);
}

// No text but a locator goes out: the dialog says what a locator is, and nothing is sent.
TEST_F(OpeningsWindowTest, AHostileLocatorIsRefusedBeforeAnyByteIsSent) {
    OpenOn(servers->fakeFront->ValidPort());
    const std::string hostile[] = {"FN'2", "F\\42", "--", "FN42hnX", "ZZ", "FN42zz", ""};
    for (const std::string& text : hostile) {
        EXPECT_EQ(GetOpenings(text, "JO"),
                  "A locator is 2, 4 or 6 characters: two letters A-R, then two digits, then two "
                  "letters A-X: \"" +
                      text + "\"");
        EXPECT_EQ(GetOpenings("FN42", text).rfind("A locator is 2, 4 or 6 characters", 0), 0u);
    }
    EXPECT_EQ(FakeRequests(), 0u);
}

// However Get openings fails, no dialog shows: the grid is emptied and the caption says why.
TEST_F(OpeningsWindowTest, AFailureEmptiesTheGridAndTheCaptionSaysWhyWithoutADialog) {
    const struct {
        std::string reply;
        std::string caption;
    } cases[] = {
        {FakeSpotServer::Status(500, "Internal Server Error",
                                "Code: 241, e.displayText() = DB::Exception: Memory limit "
                                "(for query) exceeded\nStack trace:\n"),
         "Openings not available: Unexpected response status code: 500: Code: 241, "
         "e.displayText() = DB::Exception: Memory limit (for query) exceeded"},
        {FakeSpotServer::Status(429, "Too Many Requests", ""),
         "Openings not available: wspr.live is busy (too many queries); try again in a minute"},
    };
    OpenOn(servers->fakeFront->ValidPort());
    for (const auto& c : cases) {
        servers->fake.Reply(FakeSpotServer::Ok200("14\t0\t14\t1\t-80\t-80\t-80\t0\n"));
        ASSERT_EQ(GetOpenings("FN42", "JO"), "");
        ASSERT_EQ(Cell(),
                  "20m 14 UTC, both ways: not known (FN42 to JO: 1 spot, median margin -3 "
                  "dB; JO to FN42: no spots)");
        servers->fake.Reply(c.reply);
        gtktest::DialogCloser closer;
        openings->btnGetOpenings.Click();
        gtktest::Flush();
        EXPECT_EQ(closer.Closed(), 0);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(Description(), "");
        EXPECT_EQ(Cell(), "");
        EXPECT_EQ(openings->pbOpeningsGrid.CellAt({k20mRow, 14}).fill,
                  gtkpp::CellGrid::Fill::Empty);
    }
    // Each Get openings that brings a result sends the comparison with the usual after it.
    EXPECT_EQ(FakeRequests(), 6u);
}

// The rate rule is one for both windows: Get log's queries count against Get openings and back.
TEST_F(OpeningsWindowTest, TheRateRuleCountsBothWindowsQueries) {
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.Reply(FakeSpotServer::Ok200(""));
    frm->cbSource.SetItemIndex(1);  // wspr.live
    for (int getLog = 0; getLog < 10; ++getLog) {
        frm->Button2.Click();  // the spot query and its 30 days
        gtktest::Flush();
    }
    ASSERT_EQ(FakeRequests(), 20u);
    gtktest::DialogCloser closer;
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    openings->btnGetOpenings.Click();
    gtktest::Flush();
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(FakeRequests(), 20u);
    EXPECT_EQ(Caption(),
              "Openings not available: wspr.live takes at most 20 queries a minute; try again in "
              "60 s");
    now += std::chrono::seconds(60);
    openings->btnGetOpenings.Click();
    gtktest::Flush();
    EXPECT_EQ(FakeRequests(), 22u);  // the openings and their comparison with the usual
    EXPECT_EQ(Caption(), "Last 30 days on wspr.live: 0 spots from FN42 to JO, 0 from JO to FN42");
}

// Escape gives the wait up; while it waits, neither window starts another query.
TEST_F(OpeningsWindowTest, EscapeGivesUpAndNeitherWindowQueriesMeanwhile) {
    OpenOn(servers->fakeFront->ValidPort());
    frm->cbSource.SetItemIndex(1);
    servers->fake.ReplyTo(kOpeningsQuery, FakeSpotServer::Ok200(""), std::chrono::seconds(30));
    struct DuringTheWait {
        FakeSpotServer& server;
        std::size_t requests;  // the server's count once it holds the query
        TfrmMain& main;
        TfrmOpenings& openings;
    } during{servers->fake, servers->fake.Requests().size() + 1, *frm, *openings};
    const guint watch = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* during = static_cast<DuringTheWait*>(data);
            if (during->server.Requests().size() < during->requests) {
                return G_SOURCE_CONTINUE;
            }
            during->main.Button2.Click();
            during->openings.btnGetOpenings.Click();
            QueueEscape(during->openings);
            return G_SOURCE_REMOVE;
        },
        &during);
    gtktest::DialogCloser closer;
    const auto start = Clock::now();
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    openings->btnGetOpenings.Click();
    gtktest::Flush();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    if (g_main_context_find_source_by_id(nullptr, watch) != nullptr) {
        g_source_remove(watch);
    }
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(FakeRequests(), 1u);
    EXPECT_EQ(Caption(), "Openings not available: Get openings cancelled");
    EXPECT_EQ(frm->Label13.Text(), "");
}

// While Get openings waits, Enter on the grid (by a path other than the X server's input, which
// the wait drops) leaves the main window's band as it is, and a change of Days that names a kept
// result leaves the wait's progress in the caption and the grid empty.
TEST_F(OpeningsWindowTest, WhileGetOpeningsWaitsTheGridsEnterAndAChangeOfDaysShowNothingNew) {
    OpenOn(servers->fakeFront->ValidPort());
    OpeningsResult sevenDays(LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"), 1);
    sevenDays.figures[k20mRow][0][14] = {3, -80, -74, -70};
    ASSERT_TRUE(KeepOpenings({sevenDays, int64_t{20000} * 86400}));
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    ASSERT_EQ(openings->cbOpeningsDays.ItemIndex(), 2);  // nothing kept for 30 days
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    const int band = frm->cbBand.ItemIndex();
    ASSERT_NE(band, k20mListIndex);
    servers->fake.ReplyTo(kOpeningsQuery, FakeSpotServer::Ok200(""), std::chrono::seconds(30));
    struct DuringTheWait {
        FakeSpotServer& server;
        std::size_t requests;  // the server's count once it holds the query
        TfrmMain& main;
        TfrmOpenings& openings;
        int band;
        std::string caption;
        std::string description;
    } during{servers->fake, servers->fake.Requests().size() + 1, *frm, *openings, -1, {}, {}};
    const guint watch = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* during = static_cast<DuringTheWait*>(data);
            // The server holds the query and the caption tells of the wait.
            if (during->server.Requests().size() < during->requests ||
                during->openings.lbOpeningsCaption.Text().rfind("Waiting for ", 0) != 0) {
                return G_SOURCE_CONTINUE;
            }
            GtkWidget* grid = during->openings.pbOpeningsGrid.Handle();
            GdkEvent* enter = gdk_event_new(GDK_KEY_PRESS);
            enter->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(grid)));
            enter->key.keyval = GDK_KEY_Return;
            enter->key.time = GDK_CURRENT_TIME;
            gtk_widget_event(grid, enter);
            gdk_event_free(enter);
            during->band = during->main.cbBand.ItemIndex();
            during->openings.cbOpeningsDays.SetItemIndex(1);
            during->caption = during->openings.lbOpeningsCaption.Text();
            during->description = during->openings.pbOpeningsGrid.Description();
            QueueEscape(during->openings);
            return G_SOURCE_REMOVE;
        },
        &during);
    gtktest::DialogCloser closer;
    openings->btnGetOpenings.Click();
    gtktest::Flush();
    if (g_main_context_find_source_by_id(nullptr, watch) != nullptr) {
        g_source_remove(watch);
    }
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(during.band, band);
    EXPECT_EQ(frm->cbBand.ItemIndex(), band);
    EXPECT_EQ(during.caption.rfind("Waiting for db1.wspr.live: ", 0), 0u) << during.caption;
    EXPECT_EQ(during.description, "");
    EXPECT_EQ(FakeRequests(), 1u);
    EXPECT_EQ(Caption(), "Openings not available: Get openings cancelled");
}

// When only the second request, the comparison with the usual, fails, the grid stands and the
// caption says why nothing is compared, without a dialog.
TEST_F(OpeningsWindowTest, AFailedComparisonLeavesTheGridAndSaysWhy) {
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.Reply(FakeSpotServer::Ok200("14\t0\t14\t1\t-80\t-80\t-80\t0\n"));
    servers->fake.ReplyTo("countIf", FakeSpotServer::Status(429, "Too Many Requests", ""));
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    EXPECT_EQ(FakeRequests(), 2u);
    EXPECT_EQ(Caption(),
              "Last 30 days on wspr.live: 1 spot from FN42 to JO, 0 from JO to FN42; not compared "
              "with usual: wspr.live is busy (too many queries); try again in a minute");
    EXPECT_NE(Description(), "");
}

// While Get openings waits, its caption tells how the wait goes (the main window's result line
// stays as it was); closing the main window ends the event loop at once, as it does for Get log.
TEST_F(OpeningsWindowTest, WhileWaitingTheCaptionCountsAndClosingTheMainWindowEndsTheLoop) {
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.ReplyTo(kOpeningsQuery, FakeSpotServer::Ok200(""), std::chrono::seconds(30));
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    struct Watch {
        TfrmMain& main;
        TfrmOpenings& openings;
        std::vector<std::string> captions;
        std::vector<std::string> results;
        std::optional<Clock::time_point> closed;
    } watch{*frm, *openings, {}, {}, std::nullopt};
    const gulong handler = g_signal_connect(
        openings->lbOpeningsCaption.Handle(), "notify::label",
        G_CALLBACK(+[](GObject* label, GParamSpec*, gpointer seen) {
            static_cast<Watch*>(seen)->captions.push_back(gtk_label_get_text(GTK_LABEL(label)));
        }),
        &watch);
    g_timeout_add(
        0,
        [](gpointer data) -> gboolean {
            static_cast<Watch*>(data)->openings.btnGetOpenings.Click();
            return G_SOURCE_REMOVE;
        },
        &watch);
    g_timeout_add(
        1300,
        [](gpointer data) -> gboolean {
            auto* watch = static_cast<Watch*>(data);
            watch->results.push_back(watch->main.Label13.Text());
            watch->closed = Clock::now();
            GdkEvent* event = gdk_event_new(GDK_DELETE);
            event->any.window =
                GDK_WINDOW(g_object_ref(gtk_widget_get_window(watch->main.Window.Handle())));
            event->any.send_event = TRUE;
            gdk_event_put(event);
            gdk_event_free(event);
            return G_SOURCE_REMOVE;
        },
        &watch);
    gtktest::DialogCloser closer;
    ASSERT_TRUE(gtktest::RunMainUntilQuit(10));
    g_signal_handler_disconnect(openings->lbOpeningsCaption.Handle(), handler);
    ASSERT_TRUE(watch.closed.has_value());
    EXPECT_LT(Clock::now() - *watch.closed, std::chrono::seconds(1));
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_NE(std::find(watch.captions.begin(), watch.captions.end(),
                        "Waiting for db1.wspr.live: 1 s (Esc cancels)"),
              watch.captions.end());
    EXPECT_EQ(watch.results, (std::vector<std::string>{""}));
}

// One window, opened by the button and brought back by it; closing it only hides it.
TEST_F(OpeningsWindowTest, TheButtonShowsOneWindowThatClosingHides) {
    EXPECT_EQ(openings->Window.Caption(), "Band openings");
    EXPECT_TRUE(openings->Window.IsVisible());
    EXPECT_EQ(openings->cbOpeningsDays.Items(),
              (std::vector<std::string>{"24 hours", "7 days", "30 days"}));
    EXPECT_EQ(openings->cbOpeningsDays.ItemIndex(), 2);
    EXPECT_EQ(openings->cbOpeningsDirection.Items(),
              (std::vector<std::string>{"From me", "To me", "Both ways"}));
    EXPECT_EQ(openings->cbOpeningsDirection.ItemIndex(), 2);
    EXPECT_EQ(openings->leFromArea.Caption(), "From (my locator)");
    EXPECT_EQ(openings->btnGetOpenings.Caption(), "Get openings");
    EXPECT_EQ(frm->btnOpenings.Caption(), "Openings");
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(frm->btnOpenings.Handle())),
                 "Band openings");
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(openings->pbOpeningsGrid.Handle())),
                 "Band openings by UTC hour");

    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(openings->Window.Handle())));
    gtk_main_do_event(close);
    gdk_event_free(close);
    gtktest::Flush();
    EXPECT_FALSE(openings->Window.IsVisible());
    EXPECT_TRUE(frm->Window.IsVisible());
    frm->btnOpenings.Click();
    gtktest::Flush();
    EXPECT_EQ(&app->Openings(), openings);
    EXPECT_TRUE(openings->Window.IsVisible());
}

// The path map and its label follow the typed areas at once, and the map's day and night the
// selected cell's hour (the current hour before a result); none of it asks the server.
TEST_F(OpeningsWindowTest, ThePathMapFollowsTheAreasAndTheSelectedCellWithoutAQuery) {
    const long queries = QueriesBegun(servers->clickHouse);
    const int64_t day = int64_t{20000} * 86400;  // the fixture's UTC day
    openings->leFromArea.SetText("fn42hn");
    openings->leToArea.SetText("jo");
    EXPECT_EQ(openings->lbPathMap.Text(),
              "FN42 to JO: 5751 km, heading 46\u00b0, long path 226\u00b0");
    EXPECT_EQ(openings->pbPathMap.Description(), openings->lbPathMap.Text());
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(openings->pbPathMap.Handle())),
                 "Path map");
    const MapScene& scene = openings->pbPathMap.Scene();
    ASSERT_TRUE(scene.filledBox);
    EXPECT_EQ(scene.filledBox->southWest.lon, -72);
    EXPECT_EQ(scene.filledBox->width, 2);
    ASSERT_TRUE(scene.outlinedBox);
    EXPECT_EQ(scene.outlinedBox->southWest.lat, 50);
    EXPECT_EQ(scene.outlinedBox->width, 20);
    EXPECT_EQ(scene.path.size(), 1u);
    EXPECT_EQ(scene.daylight,
              PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of("JO"), day + 14 * 3600 + 1800)
                  .scene.daylight);

    openings->leToArea.SetText("J");
    EXPECT_EQ(openings->lbPathMap.Text(), "");
    EXPECT_FALSE(openings->pbPathMap.Scene().filledBox);
    EXPECT_FALSE(openings->pbPathMap.Scene().outlinedBox);
    EXPECT_TRUE(openings->pbPathMap.Scene().path.empty());
    EXPECT_FALSE(openings->pbPathMap.Scene().daylight.empty());
    openings->leToArea.SetText("JO");
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);  // only the count's own reading

    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    for (const int hour : {3, 21}) {
        openings->pbOpeningsGrid.Select({k20mRow, hour});
        EXPECT_EQ(
            openings->pbPathMap.Scene().daylight,
            PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of("JO"), day + hour * 3600 + 1800)
                .scene.daylight)
            << hour;
    }
    gtktest::Flush();  // drawn on the screen too
}

// Other areas than the grid's, with nothing kept for them: the grid, the cell text and the
// caption leave the old pair, and the map shows the new one.
TEST_F(OpeningsWindowTest, NewAreasWithoutAResultNeverShowTheOldPairsGrid) {
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    ASSERT_NE(Description(), "");
    openings->leToArea.SetText("ja");
    EXPECT_EQ(Caption(), "No openings yet from FN42 to JA: press Get openings");
    EXPECT_EQ(Description(), "");
    EXPECT_EQ(Cell(), "");
    EXPECT_EQ(openings->pbOpeningsGrid.CellAt({k20mRow, 14}).fill, gtkpp::CellGrid::Fill::Empty);
    EXPECT_EQ(openings->lbPathMap.Text().rfind("FN42 to JA: ", 0), 0u)
        << openings->lbPathMap.Text();
    // Back to the pair of the kept result: it shows again.
    openings->leToArea.SetText("JO");
    EXPECT_EQ(Caption(),
              "Saved at 2024-10-04 14:00 UTC: 5 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");
    EXPECT_NE(Description(), "");
}

// When a UTC hour turns with the window open, the current hour moves on without a query: the
// grid's marked column and, without a chosen cell, the map's hour.
TEST_F(OpeningsWindowTest, TheCurrentHourMovesOnWhenAnHourTurns) {
    const int64_t day = int64_t{20000} * 86400;  // the fixture's UTC day
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    EXPECT_EQ(openings->pbOpeningsGrid.MarkedColumn(), 14);
    const long queries = QueriesBegun(servers->clickHouse);
    SetUtcHour(15);
    openings->HourTurned();
    EXPECT_EQ(openings->pbOpeningsGrid.MarkedColumn(), 15);
    EXPECT_EQ(openings->pbPathMap.Scene().daylight,
              PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of("JO"), day + 15 * 3600 + 1800)
                  .scene.daylight);
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);  // only the count's own reading
}

// A result is kept as it arrives; the next run of the window shows it, with when it arrived, for
// the areas and days it restores, without asking the server.
TEST_F(OpeningsWindowTest, AKeptResultIsShownByTheNextRunWithoutAQuery) {
    ASSERT_EQ(GetOpenings("FN42", "JO", 2, 0), "");
    const std::string cell = Cell();
    const std::string description = Description();
    EXPECT_TRUE(std::filesystem::is_regular_file(CacheFolder() / "FN42-JO-30days.openings"));
    const long queries = QueriesBegun(servers->clickHouse);

    OpenOn(servers->clickHouseFront->ValidPort());
    EXPECT_EQ(openings->leFromArea.Text(), "FN42");
    EXPECT_EQ(openings->leToArea.Text(), "JO");
    EXPECT_EQ(openings->cbOpeningsDays.ItemIndex(), 2);
    EXPECT_EQ(openings->cbOpeningsDirection.ItemIndex(), 0);
    EXPECT_EQ(Caption(),
              "Saved at 2024-10-04 14:00 UTC: 5 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");
    EXPECT_EQ(Description(), description);
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    EXPECT_EQ(Cell(), cell);
    EXPECT_EQ(openings->lbPathMap.Text(),
              "FN42 to JO: 5751 km, heading 46\u00b0, long path 226\u00b0");
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);
}

// Whenever From, To and Days name a kept result, the grid shows it at once.
TEST_F(OpeningsWindowTest, AreasAndDaysThatNameAKeptResultShowIt) {
    ASSERT_EQ(GetOpenings("FN42", "JO", 2), "");
    SetUtcHour(15);
    ASSERT_EQ(GetOpenings("FN42", "JO", 1), "");
    ASSERT_EQ(GetOpenings("EM10", "IO91", 0), "");
    const long queries = QueriesBegun(servers->clickHouse);
    openings->leFromArea.SetText("fn42");
    openings->leToArea.SetText("JO");
    // Nothing kept for 24 hours of these: no grid, and the caption says so.
    EXPECT_EQ(Caption(), "No openings yet from FN42 to JO: press Get openings");
    EXPECT_EQ(Description(), "");
    openings->cbOpeningsDays.SetItemIndex(2);
    EXPECT_EQ(Caption(),
              "Saved at 2024-10-04 14:00 UTC: 5 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");
    openings->cbOpeningsDays.SetItemIndex(1);
    EXPECT_EQ(Caption(),
              "Saved at 2024-10-04 15:00 UTC: 4 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");
    EXPECT_NE(Description(), "");
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);
}

// A kept file that is cut, spoilt or empty shows nothing and costs nothing else; the next result
// replaces it. Folders that cannot be written cost only the keeping.
TEST_F(OpeningsWindowTest, SpoiltKeptFilesAndUnwritableFoldersCostOnlyTheKeeping) {
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    const std::filesystem::path kept = CacheFolder() / "FN42-JO-30days.openings";
    std::string good;
    std::getline(std::ifstream(kept), good, '\0');
    ASSERT_FALSE(good.empty());
    for (const std::string& spoilt : {good.substr(0, good.size() - 5), std::string(),
                                      std::string("\x7f"
                                                  "ELF\x02\x01\x01"),
                                      good.substr(0, good.find("arrived")) + "arrived yesterday\n" +
                                          good.substr(good.find('\n', good.find("arrived")) + 1)}) {
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << spoilt;
        OpenOn(servers->clickHouseFront->ValidPort());
        EXPECT_EQ(openings->leFromArea.Text(), "FN42");  // the choices are not lost
        EXPECT_EQ(openings->leToArea.Text(), "JO");
        EXPECT_EQ(Caption(), "");
        EXPECT_EQ(Description(), "");
        EXPECT_EQ(Cell(), "");
    }
    now += std::chrono::seconds(10);
    ASSERT_EQ(GetOpenings("FN42", "JO"), "");
    OpenOn(servers->clickHouseFront->ValidPort());
    EXPECT_EQ(Caption(),
              "Saved at 2024-10-04 14:00 UTC: 5 spots from FN42 to JO, 1 from JO to FN42; spots to "
              "14:04 UTC");

    // Plain files where the program's folders should be.
    for (const std::filesystem::path& folder : {CacheFolder(), ConfigFolder()}) {
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "no folder\n";
    }
    now += std::chrono::seconds(10);
    EXPECT_EQ(GetOpenings("FN42", "PM95", 1, 1), "");  // no dialog
    EXPECT_EQ(Caption(),
              "Last 7 days on wspr.live: 0 spots from FN42 to PM95, 0 from PM95 to FN42");
    OpenOn(servers->clickHouseFront->ValidPort());
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(openings->leToArea.Text(), "");
}

// My station measured against a neighbour in the same two-minute slots: five reporters in KP20
// hear K1ME (FN42) 3 dB below N1NB (within 100 km of FN42's centre) in three slots each, two days
// ago on 20m. KP20 is no area of the other tests, so their figures stay as they are.
std::vector<WsprRxRow> MeasurementRows() {
    std::vector<WsprRxRow> rows;
    for (int reporter = 0; reporter < 5; ++reporter) {
        for (int slot = 0; slot < 3; ++slot) {
            const int minute = 2 * (reporter * 3 + slot);
            for (const bool mine : {true, false}) {
                WsprRxRow row;
                row.id = 900000 + static_cast<std::uint64_t>(rows.size());
                row.time = WsprRxTimeDaysAgo(2, 10 + minute / 60, minute % 60);
                row.band = 14;
                row.rx_sign = "JA" + std::to_string(reporter) + "RX";
                row.rx_loc = "KP20";
                row.rx_lat = 60;
                row.rx_lon = 25;
                row.tx_sign = mine ? "K1ME" : "N1NB";
                row.tx_loc = "FN42";
                row.tx_lat = 42.6f;
                row.tx_lon = mine ? -71.0f : -71.2f;
                row.power = 37;
                row.snr = mine ? -23 : -20;
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// Without a callsign, or with a From field of two characters, nothing is sent and the label says
// why; a callsign the wall refuses takes the Error dialog, and sends nothing either.
TEST_F(OpeningsWindowTest, MeasuringRefusesWithoutAByteSent) {
    openings->leFromArea.SetText("FN42");
    EXPECT_EQ(openings->lbStationOffset.Text(), "My station not measured yet");
    const long queries = QueriesBegun(servers->clickHouse);
    openings->btnMeasureStation.Click();
    EXPECT_EQ(openings->lbStationOffset.Text(), "Type your callsign to measure your station");
    openings->leMyCall.SetText("k1me");
    openings->leFromArea.SetText("FN");
    openings->btnMeasureStation.Click();
    EXPECT_EQ(openings->lbStationOffset.Text(),
              "Measuring needs a From locator of 4 or 6 characters");
    openings->leFromArea.SetText("FN42");
    openings->leMyCall.SetText("K1ME' OR 1=1");
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);
    openings->btnMeasureStation.Click();
    gtktest::Flush();
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(QueriesBegun(servers->clickHouse), queries + 1);  // only the count's own reading
}

// One measurement: the label for the selected band, the grid's cells from me taking the measured
// offset in place of both typed gains, and the measurement kept for the next run.
TEST_F(OpeningsWindowTest, AMeasurementIsShownUsedByTheGridAndKept) {
    static const bool seeded = [] {
        InsertWsprRxRows(servers->clickHouse, MeasurementRows());
        return true;
    }();
    ASSERT_TRUE(seeded);
    ASSERT_EQ(GetOpenings("FN42", "JO", 2, 0), "");  // From me
    frm->SpinEdit4.SetValue(5);                      // a typed gain the measurement replaces
    openings->leMyCall.SetText("k1me");
    openings->btnMeasureStation.Click();
    gtktest::Flush();
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    const std::string measured =
        "20m over the last 14 days, against stations within 100 km: sending 3 dB below them (5 "
        "reporters, 15 shared slots); hearing: too few shared transmitters (0 of 5 needed)";
    EXPECT_EQ(openings->lbStationOffset.Text(), measured);
    EXPECT_EQ(Cell(),
              "20m 14 UTC, FN42 to JO: 4 spots, median margin 0 dB, 80% between -6 and 17 dB: "
              "maybe (my station measured: -3 dB)");
    openings->chkMeasuredStation.SetChecked(false);
    EXPECT_EQ(Cell().find("my station measured"), std::string::npos) << Cell();

    OpenOn(servers->clickHouseFront->ValidPort());
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    EXPECT_EQ(openings->leMyCall.Text(), "k1me");
    EXPECT_FALSE(openings->chkMeasuredStation.Checked());
    EXPECT_EQ(openings->lbStationOffset.Text().rfind("Measured at ", 0), 0u);
    EXPECT_NE(openings->lbStationOffset.Text().find(": " + measured), std::string::npos);
    openings->cbNeighbourRadius.SetItemIndex(2);
    EXPECT_EQ(openings->lbStationOffset.Text(), "My station not measured yet");
}

// Spots of 20m at 14 UTC, `count` days, from `from` to `to`, heard 20 dB below their power of 37
// dBm: with 50 dBm, no gains and WSPR, a yes.
std::vector<WsprRxRow> WatchRows(const std::string& from, const std::string& to, int first) {
    std::vector<WsprRxRow> rows;
    for (int day = 1; day <= 3; ++day) {
        WsprRxRow row;
        row.id = 800000 + static_cast<std::uint64_t>(first + day);
        row.time = WsprRxTimeDaysAgo(day, 14, first % 60);
        row.band = 14;
        row.tx_sign = "W" + std::to_string(first) + "TX";
        row.tx_loc = from;
        row.rx_sign = "R" + std::to_string(first) + "RX";
        row.rx_loc = to;
        row.power = 37;
        row.snr = -20;
        rows.push_back(row);
    }
    return rows;
}

// The watch of 20m From me: the first run only sets what the next compares with; spots that
// arrive between two runs raise the cell from no spots to yes, and one notification says so; a
// run with nothing new, and a fall, say nothing.
TEST_F(OpeningsWindowTest, TheWatchNotifiesOnceWhenTheWatchedCellRises) {
    const PrivateSessionBus bus;
    const MockNotificationService service(bus);
    OpenOn(servers->clickHouseFront->ValidPort());
    openings->watchPeriod = [](int) { return std::chrono::milliseconds(3600 * 1000); };
    openings->leFromArea.SetText("DM79");
    openings->leToArea.SetText("QF56");
    openings->cbOpeningsDirection.SetItemIndex(0);  // From me
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    openings->chkWatch.SetChecked(true);
    EXPECT_EQ(Cell(), "20m 14 UTC: no spots");
    EXPECT_NE(Caption().find("; watching 20m, next check "), std::string::npos) << Caption();
    InsertWsprRxRows(servers->clickHouse, WatchRows("DM79", "QF56", 1));
    now += std::chrono::minutes(1);
    openings->WatchRun();
    const std::string yes =
        "20m 14 UTC, DM79 to QF56: 3 spots, median margin 20 dB, 80% between 20 and 20 dB: yes";
    EXPECT_EQ(Cell(), yes);
    EXPECT_EQ(service.Received(),
              (std::vector<ReceivedNotification>{{"Linkwise", "20m to QF56: yes for WSPR", yes}}));
    now += std::chrono::minutes(1);
    openings->WatchRun();
    frm->SpinEdit2.SetValue(30);  // a fall to maybe
    now += std::chrono::minutes(1);
    openings->WatchRun();
    EXPECT_EQ(service.Received().size(), 1u);
    Close();
}

// Without a notification service the caption says so once and the watch goes on.
TEST_F(OpeningsWindowTest, WithoutANotificationServiceTheWatchGoesOn) {
    const PrivateSessionBus bus;
    OpenOn(servers->clickHouseFront->ValidPort());
    openings->leFromArea.SetText("DM78");
    openings->leToArea.SetText("QF57");
    openings->cbOpeningsDirection.SetItemIndex(0);
    openings->pbOpeningsGrid.Select({k20mRow, 14});
    openings->chkWatch.SetChecked(true);
    InsertWsprRxRows(servers->clickHouse, WatchRows("DM78", "QF57", 20));
    now += std::chrono::minutes(1);
    openings->WatchRun();
    EXPECT_EQ(Caption().rfind("Last 30 days on wspr.live: 3 spots from DM78 to QF57", 0), 0u)
        << Caption();
    EXPECT_NE(Caption().find("; Notifications not available: "), std::string::npos) << Caption();
    EXPECT_NE(Caption().find("; watching 20m, next check "), std::string::npos) << Caption();
    Close();
}

// A run of the watch that the rate rule refuses says why in the caption, and the next runs.
TEST_F(OpeningsWindowTest, ARunTheRateRuleRefusesIsSaidAndTheNextRuns) {
    const PrivateSessionBus bus;
    OpenOn(servers->clickHouseFront->ValidPort());
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    openings->chkWatch.SetChecked(true);
    for (int i = 0; i < 20; ++i) {
        openings->WatchRun();  // the same minute: the rule holds the 21st query back
    }
    EXPECT_EQ(Caption().rfind("Watch: Openings not available: ", 0), 0u) << Caption();
    now += std::chrono::minutes(2);
    openings->WatchRun();
    EXPECT_EQ(Caption().rfind("Last 30 days on wspr.live: ", 0), 0u) << Caption();
    Close();
}

// A run of the watch that falls due while Get log waits sends nothing and leaves the caption to
// the wait; the next run asks as usual.
TEST_F(OpeningsWindowTest, AWatchRunDueWhileGetLogWaitsWaitsForTheNextPeriod) {
    const PrivateSessionBus bus;
    OpenOn(servers->fakeFront->ValidPort());
    servers->fake.Reply(FakeSpotServer::Ok200(""));
    openings->leFromArea.SetText("FN42");
    openings->leToArea.SetText("JO");
    openings->chkWatch.SetChecked(true);
    ASSERT_EQ(FakeRequests(), 2u);  // the first run: the openings and their comparison
    const std::string caption = Caption();
    frm->cbSource.SetItemIndex(1);  // wspr.live
    servers->fake.ReplyTo("%20LIMIT%20", FakeSpotServer::Ok200(""), std::chrono::seconds(30));
    struct DuringTheWait {
        FakeSpotServer& server;
        std::size_t requests;  // the server's count once it holds Get log's query
        TfrmOpenings& openings;
        std::size_t requestsAfterTheRun = 0;
    } during{servers->fake, servers->fake.Requests().size() + 1, *openings};
    const guint watch = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* during = static_cast<DuringTheWait*>(data);
            if (during->server.Requests().size() < during->requests) {
                return G_SOURCE_CONTINUE;
            }
            during->openings.WatchRun();
            during->requestsAfterTheRun = during->server.Requests().size();
            QueueEscape(during->openings);
            return G_SOURCE_REMOVE;
        },
        &during);
    gtktest::DialogCloser closer;
    frm->Button2.Click();
    gtktest::Flush();
    if (g_main_context_find_source_by_id(nullptr, watch) != nullptr) {
        g_source_remove(watch);
    }
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(during.requestsAfterTheRun, during.requests);
    EXPECT_EQ(Caption(), caption);
    servers->fake.Reply(FakeSpotServer::Ok200(""));
    now += std::chrono::minutes(1);
    const std::size_t before = FakeRequests();
    openings->WatchRun();
    EXPECT_EQ(FakeRequests(), before + 2);
    Close();
}

// Tab visits the window's controls in the order of its layout; Tab reaches each of them.
TEST_F(OpeningsWindowTest, TabVisitsTheControlsInTheLayoutOrder) {
    std::vector<std::string> stops;
    for (const gtkpp::Widget* stop : openings->TabStops()) {
        stops.push_back(stop->Id());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{
                         "leFromArea", "leToArea", "cbOpeningsDays", "cbOpeningsDirection",
                         "btnGetOpenings", "pbOpeningsGrid", "leMyCall", "cbNeighbourRadius",
                         "btnMeasureStation", "chkMeasuredStation", "chkWatch", "cbWatchEvery"}));
    gtk_window_present(GTK_WINDOW(openings->Window.Handle()));
    gtk_widget_grab_focus(openings->leFromArea.Handle());
    gtktest::Flush();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        gtktest::PressKey(openings->Window.Handle(), GDK_KEY_Tab);
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(openings->Window.Handle()));
        while (focus && gtk_widget_get_parent(focus) &&
               !GTK_IS_FIXED(gtk_widget_get_parent(focus))) {
            focus = gtk_widget_get_parent(focus);
        }
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(gtk_widget_get_name(focus), stops[i]);
    }
}

}  // namespace
