// SPDX-License-Identifier: GPL-3.0-or-later
// The window's main loop as a download's wait: a busy transfer does not hold off repaints, and a
// wait inside another gives the outer one its input filter back.
#include "ui/main_loop_wait.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "main_window_fixture.h"

namespace {

using namespace std::chrono_literals;

// A client whose timer ends the wait.
class StopAtTimer final : public EventLoop::Client {
  public:
    explicit StopAtTimer(EventLoop& loop) : loop_(loop) {}
    void SocketReady(int, bool, bool) noexcept override {}
    void TimerDue() noexcept override { loop_.Stop(); }

  private:
    EventLoop& loop_;
};

class MainLoopWaitTest : public MainWindowTest {
  public:
    TfrmMain& Form() { return *frm; }
    GdkWindow* FormWindow() const { return gtk_widget_get_window(frm->Window.Handle()); }
};

// A socket that is always ready, as under a server sending a large page fast: the window is still
// repainted meanwhile.
TEST_F(MainLoopWaitTest, AnAlwaysReadySocketDoesNotHoldOffRepaints) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);

    struct Busy final : EventLoop::Client {
        EventLoop& loop;
        bool exposed = false;
        long ready = 0;
        explicit Busy(EventLoop& l) : loop(l) {}
        void SocketReady(int, bool, bool) noexcept override {
            // Far more turns than a repaint may wait for.
            if (exposed || ++ready > 100000) {
                loop.Stop();
            }
        }
        void TimerDue() noexcept override { loop.Stop(); }
    };
    MainLoopWait wait(frm->Window.Handle());
    Busy busy(wait);
    const gulong handler =
        g_signal_connect(frm->Window.Handle(), "expose-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                             static_cast<Busy*>(self)->exposed = true;
                             return FALSE;
                         }),
                         &busy);
    wait.WatchSocket(pipeEnds[0], true, false);
    gtk_widget_queue_draw(frm->Window.Handle());

    EXPECT_TRUE(wait.Run(busy));

    g_signal_handler_disconnect(frm->Window.Handle(), handler);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(busy.exposed) << "no repaint in " << busy.ready << " turns of the transfer";
}

TEST_F(MainLoopWaitTest, AWaitInsideAnotherGivesTheOuterOneItsInputFilterBack) {
    ASSERT_EQ(VisiblePictures(), "");
    MainLoopWait outer(frm->Window.Handle());
    StopAtTimer outerClient(outer);
    // Only for a failure: the outer wait ends by Escape.
    outer.SetTimer(10s);
    struct Inner {
        MainLoopWaitTest* test;
        bool ran = false;
    } inner{this};
    g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
            auto& in = *static_cast<Inner*>(data);
            MainLoopWait wait(in.test->Form().Window.Handle());
            StopAtTimer client(wait);
            wait.SetTimer(10ms);
            in.ran = wait.Run(client);
            // Input after the inner wait, as X delivers it: a click on "Calc", then Escape.
            GdkWindow* button =
                gtk_button_get_event_window(GTK_BUTTON(in.test->Form().Button1.Handle()));
            for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
                GdkEvent* event = gdk_event_new(type);
                event->button.window = GDK_WINDOW(g_object_ref(button));
                event->button.button = 1;
                event->button.x = 5;
                event->button.y = 5;
                event->button.time = GDK_CURRENT_TIME;
                event->button.device = gdk_device_get_core_pointer();
                gdk_event_put(event);
                gdk_event_free(event);
            }
            GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
            escape->key.window = GDK_WINDOW(g_object_ref(in.test->FormWindow()));
            escape->key.keyval = GDK_KEY_Escape;
            escape->key.time = GDK_CURRENT_TIME;
            gdk_event_put(escape);
            gdk_event_free(escape);
            return G_SOURCE_REMOVE;
        },
        &inner);

    EXPECT_FALSE(outer.Run(outerClient)) << "Escape did not give the outer wait up";
    EXPECT_TRUE(inner.ran);
    gtktest::Flush();
    EXPECT_EQ(VisiblePictures(), "") << "the click reached \"Calc\" during the outer wait";
}

// Closing the window during a wait inside another ends the program: the outer wait is given up
// with the inner one, not left to run until its own end.
TEST_F(MainLoopWaitTest, ClosingTheWindowGivesUpEveryWaitAtOnce) {
    struct Waits {
        MainLoopWaitTest* test;
        bool outerRan = true;
        bool innerRan = true;
    } waits{this};
    g_timeout_add(
        0,
        [](gpointer data) -> gboolean {
            auto& w = *static_cast<Waits*>(data);
            MainLoopWait outer(w.test->Form().Window.Handle());
            StopAtTimer outerClient(outer);
            // Only for a failure: the outer wait ends with the window's close.
            outer.SetTimer(5s);
            g_timeout_add(
                10,
                [](gpointer data) -> gboolean {
                    auto& w = *static_cast<Waits*>(data);
                    MainLoopWait inner(w.test->Form().Window.Handle());
                    StopAtTimer innerClient(inner);
                    inner.SetTimer(5s);
                    GdkEvent* close = gdk_event_new(GDK_DELETE);
                    close->any.window = GDK_WINDOW(g_object_ref(w.test->FormWindow()));
                    close->any.send_event = TRUE;
                    gdk_event_put(close);
                    gdk_event_free(close);
                    w.innerRan = inner.Run(innerClient);
                    return G_SOURCE_REMOVE;
                },
                data);
            w.outerRan = outer.Run(outerClient);
            return G_SOURCE_REMOVE;
        },
        &waits);

    ASSERT_TRUE(gtktest::RunMainUntilQuit(10)) << "closing the window did not end the program";
    EXPECT_FALSE(waits.innerRan) << "the inner wait was not given up";
    EXPECT_FALSE(waits.outerRan) << "the outer wait ran on after the window was closed";
}

}  // namespace
