// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" from wspr.live end to end against curl fetching the same URL from the same server, and
// what its second query, the path's 30 days per UTC hour, adds in time and memory.
//
// The tests' real ClickHouse server holds wspr.live's table with one reporter's spots over 30 days
// on 20m; the tests' stunnel front serves it over TLS under db1.wspr.live's name with a certificate
// of the tests' CA. The Linkwise side is the real window with "wspr.live", 20m and "500" lines
// chosen: a click on "Get log", then the main loop until the window is idle again (the spot log
// laid out and drawn, the hour chart too; the rate rule's clock moves a minute per query, so it
// never holds one back), and on the way the moment the spot log was first drawn with the new lines.
// Against 500 spots and against 1,000,000. Built in a tree from before the 30-day query, the same
// source times Get log with the spot query alone. The download alone (the program's client,
// in-process) shows what TLS and the query cost. The peer is the curl program run for the same URL
// with the same CA and address: timed from spawn to exit, and by its own transfer time.
//
// Usage: bench_get_log_wspr_live [benchmark options]
//        bench_get_log_wspr_live memory N    one Get log against N seeded spots, then the peak RSS
//                                            of the process (one size per process)
// Needs a display (xvfb-run) and the tests' clickhouse-server, stunnel4 and openssl.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/clickhouse/clickhouse_server.h"
#include "../tests/support/clickhouse/test_certificates.h"
#include "../tests/support/clickhouse/tls_front.h"
#include "../tests/support/clickhouse/wspr_rx_table.h"
#include "app/linkwise_app.h"
#include "curl_run.h"
#include "drain_main_loop.h"
#include "median_collector.h"
#include "net/http_client.h"
#include "peak_resident.h"
#include "seeded_wspr_rx.h"
#include "sources/wspr_live/hours.h"

namespace {

constexpr int kRows = 500;
constexpr int64_t kLargeSpots = 1'000'000;
constexpr int kLinesItem500 = 7;  // "500" in the line-count list
constexpr int kBand20m = 8;
constexpr int kWsprLive = 1;

using Clock = std::chrono::steady_clock;

// When the spot log's text was first drawn with the lines that came.
struct DrawWatch {
    GdkWindow* textWindow = nullptr;
    std::optional<Clock::time_point> logDrawn;
};

// Get log empties the log before it asks, and the emptied log is drawn while it waits.
gboolean OnLogExposed(GtkWidget* view, GdkEventExpose* event, gpointer data) {
    auto* watch = static_cast<DrawWatch*>(data);
    const bool filled =
        gtk_text_buffer_get_line_count(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view))) > 1;
    if (event->window == watch->textWindow && filled && !watch->logDrawn) {
        watch->logDrawn = Clock::now();
    }
    return FALSE;
}

gboolean OnDrawTimeout(gpointer) {
    std::fprintf(stderr, "the spot log was not drawn within 10 s\n");
    std::exit(1);
}

// The window with wspr.live reached at `address` with `authority` trusted, asking for 500 lines of
// the seeded reporter on 20m.
struct Window {
    std::chrono::steady_clock::time_point now;
    LinkwiseApp app;
    TfrmMain& frm;
    DrawWatch watch;

    Window(const std::string& address, const std::string& authority)
        : app(SpotDatabase{}, HttpClientLimits{}, Access(address, authority)), frm(app.Main()) {
        frm.cbSource.SetItemIndex(kWsprLive);
        frm.cbBand.SetItemIndex(kBand20m);
        frm.cbLines.SetItemIndex(kLinesItem500);
        frm.leSpotterCS.SetText(kSeededReporter);
        frm.Show();
        DrainMainLoop();
        watch.textWindow = gtk_text_view_get_window(frm.SynEdit2.View(), GTK_TEXT_WINDOW_TEXT);
        g_signal_connect_after(frm.SynEdit2.View(), "expose-event", G_CALLBACK(OnLogExposed),
                               &watch);
    }

    WsprLiveAccess Access(const std::string& address, const std::string& authority) {
        WsprLiveAccess access;
        access.testAddress = address;
        access.testAuthority = authority;
        access.now = [this] { return now += std::chrono::minutes(1); };
        return access;
    }

    struct Times {
        double logDrawn = 0;  // seconds from the click
        double idle = 0;      // the same, the window idle again
    };

    // One Get log, until the window is idle again: the log laid out and drawn, the chart too.
    Times GetLog() {
        watch.logDrawn.reset();
        const auto start = Clock::now();
        frm.Button2.Click();
        const guint timeout = g_timeout_add_seconds(10, OnDrawTimeout, nullptr);
        while (!watch.logDrawn) {
            gtk_main_iteration_do(TRUE);
        }
        g_source_remove(timeout);
        DrainMainLoop();
        const auto seconds = [start](Clock::time_point at) {
            return std::chrono::duration<double>(at - start).count();
        };
        return {seconds(*watch.logDrawn), seconds(Clock::now())};
    }
};

// One Get log against `spots` seeded spots; prints the process's peak RSS. The server and the TLS
// front are processes of their own, so their memory does not count.
int MeasureMemory(int64_t spots) {
    const TestCertificates certificates;
    const ClickHouseServer server;
    CreateWsprRxTable(server);
    SeedOneReportersSpots(server, spots);
    const TlsFront front(certificates, server.HttpPort());
    Window window("127.0.0.1:" + std::to_string(front.ValidPort()),
                  ReadTextFile(certificates.CaFile()));
    const long before = PeakResidentKiB();
    window.GetLog();
    DrainMainLoop();
    std::printf("%9lld spots  peak RSS %7ld KiB (before Get log %7ld KiB)  log lines %d  %s\n",
                static_cast<long long>(spots), PeakResidentKiB(), before,
                window.frm.SynEdit2.LineCount(), window.frm.lbHourChartCaption.Text().c_str());
    return 0;
}

// Get log against the window's server, registered as "linkwise_get_log/<size>": the time until the
// window is idle again, with the time until the log was drawn as its counter "log_ms".
void RegisterGetLog(Window& window, const std::string& size) {
    benchmark::RegisterBenchmark(
        ("linkwise_get_log/" + size).c_str(),
        [&window](benchmark::State& state) {
            // On top of the other window, so that all of it is drawn.
            gdk_window_raise(gtk_widget_get_window(window.frm.Window.Handle()));
            DrainMainLoop();
            double logDrawn = 0;
            for (auto _ : state) {
                const Window::Times times = window.GetLog();
                state.SetIterationTime(times.idle);
                logDrawn += times.logDrawn;
                DrainMainLoop();
            }
            state.counters["log_ms"] =
                benchmark::Counter(logDrawn * 1e3, benchmark::Counter::kAvgIterations);
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bench_get_log_wspr_live needs a display; run it under xvfb-run\n");
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "memory") == 0) {
        return MeasureMemory(std::atoll(argv[2]));
    }

    const TestCertificates certificates;
    const std::string authority = ReadTextFile(certificates.CaFile());
    // 500 spots, all of which the log shows: the round trips dominate. A million: the server's
    // work does.
    const ClickHouseServer server;
    CreateWsprRxTable(server);
    SeedOneReportersSpots(server, kRows);
    const ClickHouseServer largeServer;
    CreateWsprRxTable(largeServer);
    SeedOneReportersSpots(largeServer, kLargeSpots);
    const TlsFront front(certificates, server.HttpPort());
    const TlsFront largeFront(certificates, largeServer.HttpPort());
    const std::string address = "127.0.0.1:" + std::to_string(front.ValidPort());
    Window window(address, authority);
    Window largeWindow("127.0.0.1:" + std::to_string(largeFront.ValidPort()), authority);
    std::string refusal;
    const SpotSources sources;
    const HttpUrl url =
        sources
            .Request({SpotSource::WsprLive, {kBand20m, kLinesItem500, "", kSeededReporter}},
                     refusal)
            ->url;

    for (Window* each : {&window, &largeWindow}) {
        each->GetLog();
        DrainMainLoop();
        if (each->frm.SynEdit2.LineCount() != kRows) {
            std::fprintf(stderr, "the spot log holds %d lines, not %d\n",
                         each->frm.SynEdit2.LineCount(), kRows);
            return 1;
        }
        std::printf("The chart's caption: %s\n", each->frm.lbHourChartCaption.Text().c_str());
    }

    const std::string args = std::string("/").append(std::to_string(kRows));
    RegisterGetLog(window, std::to_string(kRows));
    RegisterGetLog(largeWindow, std::to_string(kLargeSpots));
    benchmark::RegisterBenchmark(("linkwise_download_only" + args).c_str(),
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         HttpClient client;
                                         client.ConnectForTestsTo(address);
                                         client.TrustAuthorityForTests(authority);
                                         std::string page;
                                         client.Get(url, page);
                                         benchmark::DoNotOptimize(page);
                                     }
                                 })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterCurlBenchmark("curl" + args, {"curl", "--cacert", certificates.CaFile(), "--connect-to",
                                          "db1.wspr.live:443:" + address, url.Text()});

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto download = reporter.seconds.find("linkwise_download_only" + args);
    const auto curl = reporter.seconds.find("curl" + args);
    const auto transfer = reporter.counters.find("curl" + args + " transfer_ms");
    std::printf(
        "\nGet log from ClickHouse through TLS, medians from the click:\n"
        "  spots in the table    spot log drawn    window idle\n");
    double spotLog500 = 0;
    for (const std::string& size : {std::to_string(kRows), std::to_string(kLargeSpots)}) {
        const auto both = reporter.seconds.find("linkwise_get_log/" + size);
        const auto log = reporter.counters.find("linkwise_get_log/" + size + " log_ms");
        if (both == reporter.seconds.end() || log == reporter.counters.end()) {
            continue;
        }
        if (size == std::to_string(kRows)) {
            spotLog500 = log->second / 1e3;
        }
        std::printf("  %18s  %13.2f ms  %10.2f ms\n", size.c_str(), log->second,
                    both->second * 1e3);
    }
    if (spotLog500 > 0 && download != reporter.seconds.end() && curl != reporter.seconds.end() &&
        transfer != reporter.counters.end()) {
        std::printf(
            "\nThe spot query of %d rows, medians:\n"
            "  Get log, click to drawn spot log  %8.2f ms\n"
            "  download alone, in-process        %8.2f ms\n"
            "  curl, spawn to exit               %8.2f ms  (its transfer: %.2f ms)\n"
            "  Get log / curl                    %8.2f\n",
            kRows, spotLog500 * 1e3, download->second * 1e3, curl->second * 1e3, transfer->second,
            spotLog500 / curl->second);
    }
    return 0;
}
