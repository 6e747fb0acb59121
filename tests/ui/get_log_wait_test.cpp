// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" while the server is slow: the window keeps being drawn and answering the window
// manager, takes no input but Escape (which gives the wait up) and closing (which ends the
// program); a server that never finishes is given up after the overall limit. A second X
// connection plays the desktop around the window.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"
#include "support/net/silent_resolver.h"
#include "support/net/spot_page.h"
#include "x_desktop.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the slow server keeps quiet before it answers.
constexpr auto kServerDelay = 2000ms;

// Queues an event as X would deliver it, through GDK's event queue.
void Queue(GdkEvent* event) {
    // gdk_event_put queues a copy of the event, so the original is freed here; the copy keeps its
    // own hold on the window.
    gdk_event_put(event);
    gdk_event_free(event);
}

GdkEvent* NewEvent(GdkEventType type, GdkWindow* window) {
    GdkEvent* event = gdk_event_new(type);
    // The event owns this reference and releases it when it is freed. Without it, gdk_event_free
    // would drop a reference the window still needs.
    event->any.window = GDK_WINDOW(g_object_ref(window));
    return event;
}

// A pointer that comes over the control and clicks it.
void QueueClick(GdkWindow* window) {
    // The enter-notify comes first so the button takes the pointer as being over it. A GtkButton
    // only clicks on a release while the pointer is inside.
    GdkEvent* enter = NewEvent(GDK_ENTER_NOTIFY, window);
    enter->crossing.x = 5;
    enter->crossing.y = 5;
    enter->crossing.mode = GDK_CROSSING_NORMAL;
    enter->crossing.detail = GDK_NOTIFY_NONLINEAR;
    enter->crossing.time = GDK_CURRENT_TIME;
    Queue(enter);
    // A press and then a release of button 1 at the same spot make a full click that arrives
    // through the queue, as from X, not as a direct signal.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = NewEvent(type, window);
        event->button.button = 1;
        event->button.x = 5;
        event->button.y = 5;
        event->button.time = GDK_CURRENT_TIME;
        event->button.device = gdk_device_get_core_pointer();
        Queue(event);
    }
}

void QueueKey(GdkWindow* window, guint keyval) {
    GdkEvent* event = NewEvent(GDK_KEY_PRESS, window);
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    Queue(event);
}

class GetLogWaitTest : public MainWindowTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
        // The default reply is a three-row page held back for kServerDelay. Tests that need other
        // timing replace it.
        server.ReplySlowly(FakeSpotServer::Ok200(MakeSpotPage(3)), kServerDelay);
    }

    void TearDown() override {
        // A test that failed early leaves timers that point into it.
        for (guint timer : timers_) {
            if (g_main_context_find_source_by_id(nullptr, timer) != nullptr) {
                g_source_remove(timer);
            }
        }
        MainWindowTest::TearDown();
    }

    // Runs `action` once from the main loop after `delay`: it then runs inside whatever loop is
    // waiting, Get log's included.
    void After(std::chrono::milliseconds delay, std::function<void()> action) {
        // The action is moved to the heap so it outlives this call. The destroy notify deletes it
        // whether the timer fired or was removed in TearDown.
        auto* held = new std::function<void()>(std::move(action));
        timers_.push_back(g_timeout_add_full(
            G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); }));
    }

  public:
    GdkWindow* FormWindow() const { return gtk_widget_get_window(frm->Window.Handle()); }
    TfrmMain& Form() { return *frm; }

  protected:
    // Clicks "Get log" and returns how long the handler took.
    Clock::duration ClickGetLog() {
        // Click() returns only when Get log is finished, so this measures the whole wait,
        // including any dialog.
        const auto start = Clock::now();
        frm->Button2.Click();
        return Clock::now() - start;
    }

    FakeSpotServer server;
    std::vector<guint> timers_;
};

TEST_F(GetLogWaitTest, WhileWaitingTheWindowIsDrawnAndAnswersPingsButTakesNoClick) {
    XDesktop desktop;
    ASSERT_TRUE(desktop.Connected());
    // Only Escape ends this wait; it comes once the window has shown it is alive.
    server.ReplySlowly(FakeSpotServer::Ok200(MakeSpotPage(3)), 20s);
    std::atomic<bool> requested{false};
    server.OnRequest([&](const std::string&) { requested = true; });
    // The expose handler and the timer share this state. It lives on the stack because Click()
    // does not return until the timer has sent Escape and removed itself, and the handler is
    // disconnected right after.
    struct Watch {
        GetLogWaitTest* test;
        XDesktop& desktop;
        const std::atomic<bool>& requested;
        int exposes = 0;
        bool poked = false;
        bool alive = false;
        int turns = 0;
    } watch{this, desktop, requested};
    // A fixed timestamp lets the desktop match the ping's answer to this ping.
    static constexpr long kStamp = 4242;
    const gulong exposeHandler =
        g_signal_connect(frm->Window.Handle(), "expose-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer w) -> gboolean {
                             // Returning FALSE lets the window's own drawing go on.
                             ++static_cast<Watch*>(w)->exposes;
                             return FALSE;
                         }),
                         &watch);
    // Looks every 20 ms for what the window has done, for at most 10 s.
    g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto& w = *static_cast<Watch*>(data);
            // Once the server has the request, Get log is waiting. The desktop uncovers the window
            // to force a repaint and pings it, and a click on "Calc" is queued that must be
            // swallowed.
            if (!w.poked && w.requested) {
                w.poked = true;
                w.desktop.Uncover(w.test->FormWindow());
                w.desktop.Ping(w.test->FormWindow(), kStamp);
                QueueClick(
                    gtk_button_get_event_window(GTK_BUTTON(w.test->Form().Button1.Handle())));
                return G_SOURCE_CONTINUE;
            }
            // The window counts as alive once it has been poked, has been repainted at least once,
            // and has answered the ping.
            w.alive = w.poked && w.exposes > 0 && w.desktop.PingAnswered(kStamp);
            // 500 turns of 20 ms make the 10 s limit. Escape is sent either way, so the wait
            // always ends.
            if (w.alive || ++w.turns > 500) {
                QueueKey(w.test->FormWindow(), GDK_KEY_Escape);
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        &watch);

    frm->Button2.Click();
    g_signal_handler_disconnect(frm->Window.Handle(), exposeHandler);

    EXPECT_TRUE(watch.poked) << "the request never reached the server";
    EXPECT_TRUE(watch.alive) << watch.exposes
                             << " repaints, ping answered: " << desktop.PingAnswered(kStamp);
    // "Calc" would have shown a result.
    EXPECT_EQ(VisiblePictures(), "");
    EXPECT_EQ(frm->Label13.Text(), "Get log cancelled");
}

TEST_F(GetLogWaitTest, EscapeGivesTheWaitUpWithoutAMessageAndLeavesTheLogEmpty) {
    frm->Button1.Click();  // a result that "Get log" must clear
    ASSERT_EQ(VisiblePictures(), "yes");
    gtktest::DialogCloser closer;
    Clock::time_point escaped;
    // The plain key at 300 ms must be ignored. Only the Escape at 400 ms, before the 2 s reply,
    // ends the wait.
    After(300ms, [&] { QueueKey(FormWindow(), GDK_KEY_a); });
    After(400ms, [&] {
        escaped = Clock::now();
        QueueKey(FormWindow(), GDK_KEY_Escape);
    });

    ClickGetLog();

    // Ending within a second of Escape puts the finish before the server's reply at 2 s.
    EXPECT_LT(Clock::now() - escaped, 1s);
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
    EXPECT_EQ(frm->Label13.Text(), "Get log cancelled");
    EXPECT_EQ(VisiblePictures(), "");
    // The window takes input again afterwards: a click that comes through GDK's queue, as X
    // delivers it, reaches "Calc".
    QueueClick(gtk_button_get_event_window(GTK_BUTTON(frm->Button1.Handle())));
    gtktest::Flush();
    EXPECT_EQ(VisiblePictures(), "yes");
}

TEST_F(GetLogWaitTest, ClosingTheWindowWhileWaitingEndsTheEventLoopAtOnce) {
    gtktest::DialogCloser closer;
    std::optional<Clock::time_point> closed;
    // Get log starts from a timer, so the test's main loop is already running when the nested wait
    // begins, and the close can quit it.
    After(0ms, [this] { frm->Button2.Click(); });
    After(300ms, [&] {
        closed = Clock::now();
        GdkEvent* event = NewEvent(GDK_DELETE, FormWindow());
        event->any.send_event = TRUE;
        Queue(event);
    });
    // The delete event must quit the main loop, and with it the nested wait of Get log.
    ASSERT_TRUE(gtktest::RunMainUntilQuit(10));

    ASSERT_TRUE(closed.has_value());
    // The server would answer only after 2 s.
    EXPECT_LT(Clock::now() - *closed, 1s);
    EXPECT_EQ(closer.Closed(), 0);
}

TEST_F(GetLogWaitTest, AServerThatNeverFinishesIsGivenUpAfterTheOverallLimit) {
    HttpClientLimits limits;
    limits.stallTimeout = 1000ms;
    // A byte arrives every 300 ms, so the 1000 ms stall limit never triggers. Only the 1200 ms
    // overall limit can end the download.
    limits.overallTimeout = 1200ms;
    Close();
    Open(server.Database(), limits);
    server.ReplySlowly(FakeSpotServer::Ok200(MakeSpotPage(3)), 0ms, 300ms);
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);

    const auto took = ClickGetLog();

    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.text, "The server did not finish sending the page within 1200 milliseconds");
    // The download must not end before the overall limit.
    EXPECT_GE(took, 1200ms);
    // Well before the page would be complete (a byte each 300 ms).
    EXPECT_LT(took, 5s);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
}

TEST_F(GetLogWaitTest, ASpotLineTooLongToLayOutIsShownCutAndPickedUpWholeWhateverItsBytes) {
    const struct {
        const char* name;
        std::string date;
        std::string shownStart;  // how the log shows the line's first bytes
    } cases[] = {
        {"UTF-8", std::string(70000, '7'), std::string(65536, '7')},
        {"a Latin-1 byte", "\xE9" + std::string(70000, '7'), "\xC3\xA9" + std::string(100, '7')},
        {"a NUL", std::string("7\0", 2) + std::string(70000, '7'),
         "7\xE2\x90\x80" + std::string(100, '7')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = MakeSpotRows(2);
        rows[0].date = c.date;
        server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
        // The field is emptied on each round, so the double-click's fill is seen afresh.
        frm->leSpottedCS.SetText("");

        frm->Button2.Click();

        ASSERT_EQ(frm->SynEdit2.LineCount(), 2);
        const std::string shown = frm->SynEdit2.Line(0);
        EXPECT_TRUE(shown.starts_with(c.shownStart));
        // The cut line ends with an ellipsis and the whole spot line's byte count, while the
        // second line is shown untouched.
        EXPECT_TRUE(shown.ends_with(" \u2026 [spot line 1 cut for display: " +
                                    std::to_string(ExpectedSpotLine(rows[0]).size()) +
                                    " bytes in all]"))
            << shown.substr(shown.size() - 60);
        EXPECT_EQ(frm->SynEdit2.Line(1), ExpectedSpotLine(rows[1]));

        // The double-click must work from the whole stored line, not the cut display. Call, grid
        // and frequency must come out as in the row.
        frm->SynEdit2DblClick();  // the caret is on the first line

        EXPECT_EQ(frm->leSpottedCS.Text(), rows[0].call);
        EXPECT_EQ(frm->leQRA.Text(), rows[0].grid);
        EXPECT_EQ(frm->leFreq.Text(), rows[0].frequency);
    }
}

TEST_F(GetLogWaitTest, WhileWaitingTheLabelCountsTheSecondsThenTheBytesAndEmptiesAfterwards) {
    // 1.3 s of silence lets the label show 0 s and then 1 s of waiting. The page then arrives a
    // byte per millisecond, long enough for a "Receiving" text to appear.
    server.ReplySlowly(FakeSpotServer::Ok200(MakeSpotPage(3)), 1300ms, 1ms);
    std::vector<std::string> texts;
    // Every text set on the label during the wait is recorded, because only the last one remains
    // afterwards.
    const gulong handler =
        g_signal_connect(frm->Label13.Handle(), "notify::label",
                         G_CALLBACK(+[](GObject* label, GParamSpec*, gpointer seen) {
                             static_cast<std::vector<std::string>*>(seen)->push_back(
                                 gtk_label_get_text(GTK_LABEL(label)));
                         }),
                         &texts);

    frm->Button2.Click();
    g_signal_handler_disconnect(frm->Label13.Handle(), handler);

    const std::string host = "127.0.0.1";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Waiting for " + host + ": 0 s (Esc cancels)"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Waiting for " + host + ": 1 s (Esc cancels)"),
              texts.end());
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [&](const std::string& text) {
                               return text.starts_with("Receiving from " + host + ": ") &&
                                      text.ends_with(" s (Esc cancels)");
                           }),
              texts.end());
    ASSERT_FALSE(texts.empty());
    // The last text set clears the label.
    EXPECT_EQ(texts.back(), "");
    EXPECT_EQ(frm->Label13.Text(), "");
    EXPECT_EQ(frm->SynEdit2.LineCount(), 3);
}

class GetLogSilentResolverTest : public GetLogWaitTest {
  protected:
    void SetUp() override {
        GetLogWaitTest::SetUp();
        Close();
        // The silent resolver never answers for this host, so the wait is stuck in the name
        // lookup.
        Open(SpotDatabase{SilentResolver::kHost, 80});
    }

    SilentResolver resolver;
};

TEST_F(GetLogSilentResolverTest, TheConnectionLimitCoversTheNameLookUp) {
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);

    const auto took = ClickGetLog();

    EXPECT_EQ(seen.text.substr(0, seen.text.find('\n')),
              std::string("Connection to ") + SilentResolver::kHost + ":80 timed out.");
    // The connection limit, not the resolver, ends the wait: at least 2.9 s and under 6 s.
    EXPECT_GE(took, 2900ms);
    // The system resolver would go on for 20 s.
    EXPECT_LT(took, 6s);
}

TEST_F(GetLogSilentResolverTest, EscapeDuringTheNameLookUpEndsTheWaitWithinASecond) {
    gtktest::DialogCloser closer;
    Clock::time_point escaped;
    // Escape during the lookup must end the wait within a second, long before the resolver would
    // give up.
    After(300ms, [&] {
        escaped = Clock::now();
        QueueKey(FormWindow(), GDK_KEY_Escape);
    });

    ClickGetLog();

    EXPECT_LT(Clock::now() - escaped, 1s);
    EXPECT_EQ(closer.Closed(), 0);
    EXPECT_EQ(frm->Label13.Text(), "Get log cancelled");
}

TEST_F(GetLogSilentResolverTest, ClosingDuringTheNameLookUpEndsTheProgramWithinASecond) {
    gtktest::DialogCloser closer;
    Clock::time_point closed;
    After(0ms, [this] { frm->Button2.Click(); });
    // The close comes while the lookup is still pending, and it must still quit the main loop
    // within a second.
    After(300ms, [&] {
        closed = Clock::now();
        GdkEvent* event = NewEvent(GDK_DELETE, FormWindow());
        event->any.send_event = TRUE;
        Queue(event);
    });

    ASSERT_TRUE(gtktest::RunMainUntilQuit(10));

    EXPECT_LT(Clock::now() - closed, 1s);
    EXPECT_EQ(closer.Closed(), 0);
}

}  // namespace
