// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" in the real window against a fake spot database on loopback: the
// request it sends, the page buffer and spot log it fills, the busy cursor,
// and how each kind of failure reaches the user.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"
#include "support/sources/band_rows.h"

namespace {

// Each test opens the window against its own fake spot server, and sets the server's reply before
// clicking. Results are checked as soon as Click() returns, so the whole download runs inside that
// call.
class GetLogTest : public MainWindowTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        HttpClientLimits limits;
        // The 500 ms stall limit keeps the stalled-server test short. That server then holds back
        // the rest of its page for 5 s, so the client gives up long before.
        limits.stallTimeout = std::chrono::milliseconds(500);
        Open(server.Database(), limits);
    }

    // A window with no cursor of its own reports GDK_BLANK_CURSOR. No check expects that type, so
    // such a window fails both the hourglass check and the I-beam check.
    static GdkCursorType CursorOf(GdkWindow* window) {
        GdkCursor* cursor = gdk_window_get_cursor(window);
        return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_BLANK_CURSOR;
    }

    GdkWindow* SpotLogTextWindow() const {
        return gtk_text_view_get_window(frm->SynEdit2.View(), GTK_TEXT_WINDOW_TEXT);
    }

    GdkWindow* CallsignTextWindow() const {
        return gtk_entry_get_text_window(GTK_ENTRY(frm->leSpotterCS.Handle()));
    }

    // Whether the hourglass shows over the window and the controls in it
    // (which have cursors of their own).
    bool ShowsHourglass() const {
        // The two text windows carry cursors of their own. Setting the watch only on the toplevel
        // would leave the I-beam over the spot log and the callsign entry.
        return CursorOf(gtk_widget_get_window(frm->Window.Handle())) == GDK_WATCH &&
               CursorOf(SpotLogTextWindow()) == GDK_WATCH &&
               CursorOf(CallsignTextWindow()) == GDK_WATCH;
    }

    // Whether every window has its own cursor back.
    bool ShowsOwnCursors() const {
        // The toplevel must have no cursor set at all, while both text windows must be back to the
        // I-beam.
        return gdk_window_get_cursor(gtk_widget_get_window(frm->Window.Handle())) == nullptr &&
               CursorOf(SpotLogTextWindow()) == GDK_XTERM &&
               CursorOf(CallsignTextWindow()) == GDK_XTERM;
    }

    // Records whether the hourglass was up while the server had the request.
    void WatchCursorDuringRequest() {
        // The check runs at the moment the server sees the request, so Click() is still waiting
        // for the reply. The flag it writes is atomic.
        server.OnRequest([this](const std::string&) { hourglassDuringRequest = ShowsHourglass(); });
    }

    // Every "Get log" outcome checked here must leave the result label and the verdict pictures
    // empty, with the cursors restored.
    void ExpectClearedResult() {
        EXPECT_EQ(frm->Label13.Text(), "");
        EXPECT_EQ(VisiblePictures(), "");
        EXPECT_TRUE(ShowsOwnCursors());
    }

    FakeSpotServer server;
    std::atomic<bool> hourglassDuringRequest{false};
};

TEST_F(GetLogTest, DefaultFieldsSendExactlyTheQueryRequest) {
    // An empty 200 body is enough, because only the request text is examined.
    server.Reply(FakeSpotServer::Ok200(""));
    frm->Button2.Click();
    ASSERT_EQ(server.Requests().size(), 1u);
    // Untouched fields give band "all", limit 100 and an empty findcall. The reporter comes from
    // the callsign field with "/" sent as %2F, and the request asks the server to close the
    // connection.
    EXPECT_EQ(server.Requests()[0],
              "GET /olddb?mode=html&band=all&limit=100&findcall=&findreporter=qq9zz%2F2&sort=date "
              "HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "User-Agent: Mozilla/5.0\r\n"
                  "Connection: close\r\n"
                  "\r\n");
}

TEST_F(GetLogTest, QueryFollowsTheBandLinesAndCallsignFields) {
    server.Reply(FakeSpotServer::Ok200(""));
    frm->cbBand.SetItemIndex(BandItem("20m"));
    frm->cbLines.SetItemIndex(7);
    frm->leSpotterCS1.SetText("EA8/QQ1XYZ");
    frm->leSpotterCS.SetText("qq9zz/2/p");
    frm->Button2.Click();
    // The second request therefore sends "limit=" with nothing after it, not 100.
    frm->cbLines.SetText("100");  // typed: no item selected, the value is empty
    frm->Button2.Click();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Only the request line, up to the first CR, is compared. Item 7 of cbLines gives limit 500.
    // findcall keeps "/" as typed, while findreporter encodes every "/".
    EXPECT_EQ(requests[0].substr(0, requests[0].find('\r')),
              "GET /olddb?mode=html&band=20&limit=500&findcall=EA8/QQ1XYZ"
              "&findreporter=qq9zz%2F2%2Fp&sort=date HTTP/1.1");
    EXPECT_EQ(requests[1].substr(0, requests[1].find('\r')),
              "GET /olddb?mode=html&band=20&limit=&findcall=EA8/QQ1XYZ"
              "&findreporter=qq9zz%2F2%2Fp&sort=date HTTP/1.1");
}

TEST_F(GetLogTest, APageFillsThePageBufferAndTheSpotLog) {
    const auto rows = MakeSpotRows(120);
    const std::string page = MakeSpotPage(rows, "\r\n");
    // The 120 rows have CRLF line ends and arrive in 1000-byte chunks, so the page must be put
    // back together across many reads.
    server.Reply(FakeSpotServer::Chunked(page, 1000));
    WatchCursorDuringRequest();
    // Button1 ("Calc") shows a verdict picture first, so ExpectClearedResult can prove that Get
    // log removed it.
    frm->Button1.Click();  // a result that "Get log" must clear
    ASSERT_EQ(VisiblePictures(), "yes");

    frm->Button2.Click();

    EXPECT_TRUE(hourglassDuringRequest);
    ExpectClearedResult();
    // 18 lines before the rows, 4 after them.
    ASSERT_EQ(frm->SynEdit1.LineCount(), 142);
    EXPECT_EQ(frm->SynEdit1.Line(0),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    EXPECT_EQ(frm->SynEdit1.Line(139), "<p>120 spots shown.</p>");
    EXPECT_EQ(frm->SynEdit1.Line(141), "</html>");
    ASSERT_EQ(frm->SynEdit2.LineCount(), 120);
    // The first, second and last rows show that the log holds one line per table row, in page
    // order.
    for (int i : {0, 1, 119}) {
        EXPECT_EQ(frm->SynEdit2.Line(i), ExpectedSpotLine(rows[i])) << "row " << i;
    }
}

// The cursor is back before the spot lines are extracted and loaded into the log.
TEST_F(GetLogTest, TheHourglassIsGoneWhenTheSpotLogIsFilled) {
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(MakeSpotRows(3))));
    std::optional<bool> hourglassWhileFilling;
    // The form's own handler is kept and called after the probe, so the log's normal reaction to
    // edits still runs.
    const std::function<void()> judge = frm->SynEdit2.OnLinesEdited;
    frm->SynEdit2.OnLinesEdited = [&] {
        // Edits that leave at most one line, such as emptying the log, are not judged; only the
        // loading of the spots is.
        if (frm->SynEdit2.LineCount() > 1) {
            hourglassWhileFilling = ShowsHourglass();
        }
        judge();
    };

    frm->Button2.Click();

    ASSERT_TRUE(hourglassWhileFilling.has_value());
    EXPECT_FALSE(*hourglassWhileFilling);
    EXPECT_TRUE(ShowsOwnCursors());
}

TEST_F(GetLogTest, AStatusOtherThan200ShowsTheErrorDialogWithTheHourglassUp) {
    // A redirect is not followed. Any status other than 200 is reported with its code.
    server.Reply(FakeSpotServer::Status(302, "Found", "<a href=x>moved</a>"));
    // The old line shows that a failed fetch still empties the spot log.
    frm->SynEdit2.AppendLine("an old spot line");
    gtktest::SeenDialog seen;
    bool hourglassWhileOpen = false;
    // The dialog is answered from inside its own loop, so the callback sees the cursors while it
    // is open. The dialog's window must show the watch as well.
    gtktest::AnswerNextDialog("OK", &seen, [&](GtkWidget* dialog) {
        hourglassWhileOpen =
            ShowsHourglass() && CursorOf(gtk_widget_get_window(dialog)) == GDK_WATCH;
    });

    frm->Button2.Click();

    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.messageType, "error");
    EXPECT_EQ(seen.text, "Unexpected response status code: 302");
    EXPECT_TRUE(hourglassWhileOpen);
    ExpectClearedResult();
    EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
}

TEST_F(GetLogTest, ASocketFailureGoesToTheGenericErrorReport) {
    RefusingPort refusing;
    Close();
    // The reopened window points at a port that refuses connections, so the failure happens at
    // connect time. Its report carries the program's title instead of "Error", and only its first
    // line is pinned.
    Open(SpotDatabase{"127.0.0.1", refusing.Port()});
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);

    frm->Button2.Click();

    EXPECT_EQ(seen.title, "test_ui");
    EXPECT_EQ(seen.text.substr(0, seen.text.find('\n')),
              "Connect to 127.0.0.1:" + std::to_string(refusing.Port()) + " failed.");
    ExpectClearedResult();
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
}

TEST_F(GetLogTest, AStalledServerIsGivenUpWithAMessage) {
    // The headers promise 100000 bytes, but only "<html>" arrives before the server goes quiet for
    // 5 s. The 500 ms stall limit from SetUp ends the wait first.
    server.Reply("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<html>",
                 FakeSpotServer::After::Stall, std::chrono::seconds(5));
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);

    frm->Button2.Click();

    EXPECT_EQ(seen.title, "Error");
    EXPECT_FALSE(seen.text.empty());
    ExpectClearedResult();
}

TEST_F(GetLogTest, ACloseBeforeTheStatusLineLeavesEverythingEmptyWithoutAMessage) {
    // The connection closes partway through the status line. This case ends silently, with no
    // dialog and both buffers empty.
    server.Reply("HTTP/1.1 20");
    gtktest::DialogCloser closer;
    frm->Button2.Click();
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
    ExpectClearedResult();
}

}  // namespace
