// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" with the largest pages the program accepts, in the real window: how soon after the
// click the window answers input again, the longest time its main loop stood still on the way,
// and the peak resident memory of the process.
//
// Usage: bench_get_log_large single-line|short-lines|rows    (one page per process, so the peak
// memory is that page's). The fake spot database runs in a child process, so the page it holds
// does not count. Needs a display (xvfb-run).
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/support/net/spot_page.h"
#include "app/linkwise_app.h"
#include "drain_main_loop.h"
#include "peak_resident.h"
#include "spot_server_child.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// 50 MB of spot rows on a single line, without a line break.
std::string SingleLinePage() {
    return MakeSpotPage(91000, kDefaultSpotPageSeed, "");
}

// 64 MiB, the most the client accepts, of 80-byte lines that are no spot rows.
std::string ShortLinesPage() {
    constexpr std::size_t kSize = 64u << 20;
    const std::string line = "<p>" + std::string(72, 'x') + "</p>\n";
    std::string page;
    page.reserve(kSize);
    while (page.size() + line.size() <= kSize) {
        page += line;
    }
    page.append(kSize - page.size(), 'y');
    return page;
}

std::string RowsPage() {
    return MakeSpotPage(100000);
}

// The longest gap between two ticks of a 5 ms timer: how long the main loop stood still.
struct StillWatch {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
};

gboolean Tick(gpointer data) {
    auto* watch = static_cast<StillWatch*>(data);
    const auto now = Clock::now();
    watch->longest = std::max(watch->longest, now - watch->last);
    watch->last = now;
    return G_SOURCE_CONTINUE;
}

gboolean KeyHandled(GtkWidget*, GdkEventKey*, gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    if (which != "single-line" && which != "short-lines" && which != "rows") {
        std::fprintf(stderr, "usage: bench_get_log_large single-line|short-lines|rows\n");
        return 2;
    }
    const int port = ServeSpotPageInChild([&which] {
        return which == "single-line"   ? SingleLinePage()
               : which == "short-lines" ? ShortLinesPage()
                                        : RowsPage();
    });
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bench_get_log_large needs a display; run it under xvfb-run\n");
        return 1;
    }
    LinkwiseApp app(SpotDatabase{"127.0.0.1", port});
    TfrmMain& frm = app.Main();
    frm.cbLines.SetItemIndex(7);
    frm.Show();
    DrainMainLoop();

    // A key for the spot log, queued as X would deliver it once the window takes input again.
    bool keyHandled = false;
    g_signal_connect(frm.SynEdit2.View(), "key-press-event", G_CALLBACK(KeyHandled), &keyHandled);
    StillWatch still;
    const guint ticker = g_timeout_add(5, Tick, &still);

    const auto start = Clock::now();
    still.last = start;
    frm.Button2.Click();
    const auto handlerDone = Clock::now();
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(frm.Window.Handle())));
    key->key.keyval = GDK_KEY_Right;
    key->key.time = GDK_CURRENT_TIME;
    gtk_widget_grab_focus(GTK_WIDGET(frm.SynEdit2.View()));
    gdk_event_put(key);
    gdk_event_free(key);
    while (!keyHandled) {
        gtk_main_iteration_do(TRUE);
    }
    const auto answered = Clock::now();
    DrainMainLoop();
    const auto idle = Clock::now();
    g_source_remove(ticker);

    std::printf("%-12s  %7.0f ms  %7.0f ms  %7.0f ms  %8.0f ms  %8ld KiB  %7d  %7d\n",
                which.c_str(), Ms(handlerDone - start), Ms(answered - start), Ms(still.longest),
                Ms(idle - start), PeakResidentKiB(), frm.SynEdit1.LineCount(),
                frm.SynEdit2.LineCount());
    return 0;
}
