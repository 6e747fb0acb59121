// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the text editor control: loading and appending a long spot log, and drawing a
// scrolled view of 100,000 lines against one of 10. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gtkpp/text_editor/text_editor.h"
#include "support/gtk/gtk_events.h"
#include "support/gtk/text_view_window.h"

namespace {

using gtktest::Flush;

// A spot line of about 120 characters, as the row extraction makes them.
std::string SpotLine(int i) {
    char line[160];
    std::snprintf(
        line, sizeof line,
        "&nbsp;2024-05-%02d %02d:%02d;QQ%dXYZ;%d.%06d;%d;0;JO%02d;%d;%d;LA%dABC;JP%02d;%d;"
        "%d;WSPR-2;reporter comment %05d",
        1 + i % 28, i % 24, i % 60, i % 10, 1 + i % 28, 140000 + i % 200, -30 + i % 40, i % 100,
        i % 61, i % 7, i % 10, i % 100, 100 + i % 9000, i % 360, i);
    return line;
}

std::vector<std::string> SpotLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        lines.push_back(SpotLine(i));
    }
    return lines;
}

// The spot log as the main window has it: 814 x 378 in a fixed container, Courier New 16 px.
class SpotLogWindow {
  public:
    SpotLogWindow() {
        const gtktest::TextViewWidgets widgets = gtktest::NewWindowWithTextView(0, 0);
        window_ = widgets.window;
        view_ = widgets.view;
        editor_ = std::make_unique<gtkpp::TextEditor>(widgets.scrolled, view_);
        editor_->SetBounds({0, 0, 814, 378});
        editor_->SetFont("Courier New", 16);
        gtk_widget_show_all(window_);
        Flush();
    }
    ~SpotLogWindow() {
        editor_.reset();
        gtk_widget_destroy(window_);
        Flush();
    }
    SpotLogWindow(const SpotLogWindow&) = delete;
    SpotLogWindow& operator=(const SpotLogWindow&) = delete;

    gtkpp::TextEditor& Editor() { return *editor_; }
    GtkTextView* View() { return view_; }
    GtkWidget* Window() { return window_; }

  private:
    GtkWidget* window_;
    GtkTextView* view_;
    std::unique_ptr<gtkpp::TextEditor> editor_;
};

void BM_LoadLines(benchmark::State& state) {
    SpotLogWindow window;
    const auto lines = SpotLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.Editor().LoadLines(lines);
        benchmark::DoNotOptimize(window.Editor().LineCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

gboolean CountExpose(GtkWidget*, GdkEventExpose*, gpointer count) {
    ++*static_cast<int*>(count);
    return FALSE;
}

// Loading, then running the main loop until the view has drawn its first page: what the user
// waits for. The view goes on laying out the rest in idle time afterwards.
void BM_LoadLinesUntilDrawn(benchmark::State& state) {
    SpotLogWindow window;
    const auto lines = SpotLines(static_cast<int>(state.range(0)));
    int exposed = 0;
    g_signal_connect(window.View(), "expose-event", G_CALLBACK(CountExpose), &exposed);
    for (auto _ : state) {
        window.Editor().LoadLines(lines);
        const int before = exposed;
        while (exposed == before) {
            gtk_main_iteration_do(TRUE);
        }
        state.PauseTiming();
        Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLinesUntilDrawn)->Arg(100000)->Unit(benchmark::kMillisecond);

// Loading and then letting the view lay out every line, as it does in idle time before the scroll
// bar knows the full height.
void BM_LoadLinesAndLayOutAll(benchmark::State& state) {
    SpotLogWindow window;
    const auto lines = SpotLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.Editor().LoadLines(lines);
        Flush();
    }
}
BENCHMARK(BM_LoadLinesAndLayOutAll)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AppendLine(benchmark::State& state) {
    SpotLogWindow window;
    const auto lines = SpotLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.Editor().Clear();
        for (const auto& line : lines) {
            window.Editor().AppendLine(line);
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Pages up and down around the middle of the text (a 10-line text cannot scroll) and redraws the
// whole view, text and gutter, each time.
void BM_ScrollAndDraw(benchmark::State& state) {
    SpotLogWindow window;
    window.Editor().LoadLines(SpotLines(static_cast<int>(state.range(0))));
    Flush();
    GtkAdjustment* vertical = gtk_text_view_get_vadjustment(window.View());
    const double page = gtk_adjustment_get_page_size(vertical);
    const double middle = (gtk_adjustment_get_upper(vertical) - page) / 2;
    GdkWindow* toplevel = gtk_widget_get_window(window.Window());
    bool down = false;
    for (auto _ : state) {
        down = !down;
        gtk_adjustment_set_value(vertical, down ? middle + page / 2 : middle);
        gtk_widget_queue_draw(GTK_WIDGET(window.View()));
        gdk_window_process_updates(toplevel, TRUE);
    }
}
BENCHMARK(BM_ScrollAndDraw)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Redraws the whole gutter of a view scrolled to its middle.
void BM_DrawGutter(benchmark::State& state) {
    SpotLogWindow window;
    window.Editor().LoadLines(SpotLines(static_cast<int>(state.range(0))));
    Flush();
    GtkAdjustment* vertical = gtk_text_view_get_vadjustment(window.View());
    gtk_adjustment_set_value(
        vertical,
        (gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_page_size(vertical)) / 2);
    Flush();
    GdkWindow* gutter = gtk_text_view_get_window(window.View(), GTK_TEXT_WINDOW_LEFT);
    for (auto _ : state) {
        gdk_window_invalidate_rect(gutter, nullptr, FALSE);
        gdk_window_process_updates(gutter, FALSE);
    }
}
BENCHMARK(BM_DrawGutter)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "cannot open a display: run under xvfb-run\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
