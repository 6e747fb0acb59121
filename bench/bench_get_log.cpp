// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" end to end against curl fetching the same page from the same loopback server.
//
// A fake spot database on 127.0.0.1 serves a 500-row page. The Linkwise side is the real window
// with "500" lines chosen: a click on "Get log", then the main loop until the spot log's text
// has been drawn with the new lines; the time until the main loop has nothing left to do (GTK
// lays out the rest of the text in idle time) is reported beside it. The download alone
// (DownloadToStream, in-process) shows what the network part costs. The peer is the curl program
// run for the same URL: timed from spawn to exit, and by its own transfer time (time_total), which
// leaves out its start-up. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/net/fake_spot_server.h"
#include "../tests/support/net/spot_page.h"
#include "app/linkwise_app.h"
#include "curl_run.h"
#include "drain_main_loop.h"
#include "median_collector.h"
#include "net/download_to_stream.h"
#include "sources/wsprnet/query_url.h"

namespace {

constexpr int kRows = 500;
constexpr int kLinesItem500 = 7;  // "500" in the line-count list

// Set when the text window of the watched view has been drawn.
struct DrawWatch {
    GdkWindow* textWindow = nullptr;
    bool drawn = false;
};

gboolean OnExposed(GtkWidget*, GdkEventExpose* event, gpointer data) {
    auto* watch = static_cast<DrawWatch*>(data);
    if (event->window == watch->textWindow) {
        watch->drawn = true;
    }
    return FALSE;
}

gboolean OnDrawTimeout(gpointer) {
    std::fprintf(stderr, "the spot log was not drawn within 10 s\n");
    std::exit(1);
}

// Runs the main loop until the watched text window has been drawn.
void RunUntilDrawn(DrawWatch& watch) {
    watch.drawn = false;
    const guint timeout = g_timeout_add_seconds(10, OnDrawTimeout, nullptr);
    while (!watch.drawn) {
        gtk_main_iteration_do(TRUE);
    }
    g_source_remove(timeout);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bench_get_log needs a display; run it under xvfb-run\n");
        return 1;
    }

    FakeSpotServer server;
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(kRows)));
    LinkwiseApp app(server.Database());
    TfrmMain& frm = app.Main();
    frm.cbLines.SetItemIndex(kLinesItem500);
    frm.Show();
    DrainMainLoop();
    const HttpUrl url = BuildQueryUrl(server.Database(), BandValueAt(frm.cbBand.ItemIndex()),
                                      LineLimitAt(frm.cbLines.ItemIndex()), frm.leSpotterCS1.Text(),
                                      frm.leSpotterCS.Text());

    frm.Button2.Click();
    DrainMainLoop();
    if (frm.SynEdit2.LineCount() != kRows) {
        std::fprintf(stderr, "the spot log holds %d lines, not %d\n", frm.SynEdit2.LineCount(),
                     kRows);
        return 1;
    }

    DrawWatch watch;
    watch.textWindow = gtk_text_view_get_window(frm.SynEdit2.View(), GTK_TEXT_WINDOW_TEXT);
    g_signal_connect_after(frm.SynEdit2.View(), "expose-event", G_CALLBACK(OnExposed), &watch);

    const std::string args = std::string("/").append(std::to_string(kRows));
    benchmark::RegisterBenchmark(
        ("linkwise_get_log" + args).c_str(),
        [&frm, &watch](benchmark::State& state) {
            double untilIdle = 0;
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                frm.Button2.Click();
                RunUntilDrawn(watch);
                const auto drawn = std::chrono::steady_clock::now();
                DrainMainLoop();
                const auto idle = std::chrono::steady_clock::now();
                state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
                untilIdle += std::chrono::duration<double, std::milli>(idle - start).count();
            }
            state.counters["until_idle_ms"] =
                benchmark::Counter(untilIdle, benchmark::Counter::kAvgIterations);
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("linkwise_download_only" + args).c_str(),
        [&url](benchmark::State& state) {
            for (auto _ : state) {
                std::string stream;
                std::string errorText;
                if (DownloadToStream(url, stream, errorText) != DownloadOutcome::Done) {
                    state.SkipWithError(errorText.c_str());
                }
            }
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterCurlBenchmark("curl" + args, {"curl", url.Text()});

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto getLog = reporter.seconds.find("linkwise_get_log" + args);
    const auto curl = reporter.seconds.find("curl" + args);
    const auto untilIdle = reporter.counters.find("linkwise_get_log" + args + " until_idle_ms");
    const auto download = reporter.seconds.find("linkwise_download_only" + args);
    const auto transfer = reporter.counters.find("curl" + args + " transfer_ms");
    if (getLog != reporter.seconds.end() && untilIdle != reporter.counters.end() &&
        download != reporter.seconds.end() && curl != reporter.seconds.end() &&
        transfer != reporter.counters.end()) {
        std::printf(
            "\n%d rows, medians:\n"
            "  Get log, click to drawn spot log  %8.2f ms  (main loop idle after %.2f ms)\n"
            "  download alone, in-process        %8.2f ms\n"
            "  curl, spawn to exit               %8.2f ms  (its transfer: %.2f ms)\n"
            "  Get log / curl                    %8.2f\n",
            kRows, getLog->second * 1e3, untilIdle->second, download->second * 1e3,
            curl->second * 1e3, transfer->second, getLog->second / curl->second);
    }
    return 0;
}
