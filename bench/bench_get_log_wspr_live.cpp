// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" from wspr.live end to end against curl fetching the same URL from the same server.
//
// The tests' real ClickHouse server holds wspr.live's table with 500 spots on 20m; the tests'
// stunnel front serves it over TLS under db1.wspr.live's name with a certificate of the tests' CA.
// The Linkwise side is the real window with "wspr.live" and "500" lines chosen: a click on
// "Get log", then the main loop until the spot log's text has been drawn with the new lines (the
// rate rule's clock moves a minute per query, so it never holds one back). The download alone
// (the program's client, in-process) shows what TLS and the query cost. The peer is the curl
// program run for the same URL with the same CA and address: timed from spawn to exit, and by its
// own transfer time. Needs a display (xvfb-run) and the tests' clickhouse-server, stunnel4 and
// openssl.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/clickhouse/clickhouse_server.h"
#include "../tests/support/clickhouse/test_certificates.h"
#include "../tests/support/clickhouse/tls_front.h"
#include "../tests/support/clickhouse/wspr_rx_table.h"
#include "drain_main_loop.h"
#include "median_collector.h"
#include "spotlog/http_client.h"
#include "ui/u_frmMain.h"

extern char** environ;

namespace {

constexpr int kRows = 500;
constexpr int kLinesItem500 = 7;  // "500" in the line-count list
constexpr int kBand20m = 8;
constexpr int kWsprLive = 1;

struct CurlRun {
    double wallSeconds = 0;
    double transferSeconds = 0;  // curl's own time_total
};

CurlRun RunCurl(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (error != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start curl");
    }
    std::string printed;
    char buffer[64];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        printed.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("curl failed");
    }
    return {std::chrono::duration<double>(end - start).count(),
            std::strtod(printed.c_str(), nullptr)};
}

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
        std::fprintf(stderr, "bench_get_log_wspr_live needs a display; run it under xvfb-run\n");
        return 1;
    }

    const TestCertificates certificates;
    const ClickHouseServer server;
    CreateWsprRxTable(server);
    std::vector<WsprRxRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i].id = static_cast<std::uint64_t>(i);
        char time[32];
        std::snprintf(time, sizeof time, "2026-12-14 %02d:%02d:00", i / 60 % 24, i % 60);
        rows[i].time = time;
        rows[i].snr = -30 + i % 40;
    }
    InsertWsprRxRows(server, rows);
    const TlsFront front(certificates, server.HttpPort());
    const std::string address = "127.0.0.1:" + std::to_string(front.ValidPort());
    const std::string authority = ReadTextFile(certificates.CaFile());

    WsprLiveAccess access;
    access.testAddress = address;
    access.testAuthority = authority;
    auto now = std::chrono::steady_clock::time_point();
    access.now = [&now] { return now += std::chrono::minutes(1); };
    TfrmMain frm(SpotDatabase{}, HttpClientLimits{}, access);
    frm.cbSource.SetItemIndex(kWsprLive);
    frm.cbBand.SetItemIndex(kBand20m);
    frm.cbLines.SetItemIndex(kLinesItem500);
    frm.leSpotterCS.SetText("QQ9ZZ");
    frm.Show();
    DrainMainLoop();
    std::string refusal;
    const SpotSources sources;
    const HttpUrl url =
        sources.Request({SpotSource::WsprLive, {kBand20m, kLinesItem500, "", "QQ9ZZ"}}, refusal)
            ->url;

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
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                frm.Button2.Click();
                RunUntilDrawn(watch);
                state.SetIterationTime(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
                DrainMainLoop();
            }
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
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
    benchmark::RegisterBenchmark(
        ("curl" + args).c_str(),
        [&](benchmark::State& state) {
            double transfer = 0;
            for (auto _ : state) {
                const CurlRun run =
                    RunCurl({"curl", "-sS", "-o", "/dev/null", "-w", "%{time_total}", "--cacert",
                             certificates.CaFile(), "--connect-to", "db1.wspr.live:443:" + address,
                             url.Text()});
                state.SetIterationTime(run.wallSeconds);
                transfer += run.transferSeconds;
            }
            state.counters["transfer_ms"] =
                benchmark::Counter(transfer * 1e3, benchmark::Counter::kAvgIterations);
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto getLog = reporter.seconds.find("linkwise_get_log" + args);
    const auto download = reporter.seconds.find("linkwise_download_only" + args);
    const auto curl = reporter.seconds.find("curl" + args);
    const auto transfer = reporter.counters.find("curl" + args + " transfer_ms");
    if (getLog != reporter.seconds.end() && download != reporter.seconds.end() &&
        curl != reporter.seconds.end() && transfer != reporter.counters.end()) {
        std::printf(
            "\n%d rows from ClickHouse through TLS, medians:\n"
            "  Get log, click to drawn spot log  %8.2f ms\n"
            "  download alone, in-process        %8.2f ms\n"
            "  curl, spawn to exit               %8.2f ms  (its transfer: %.2f ms)\n"
            "  Get log / curl                    %8.2f\n",
            kRows, getLog->second * 1e3, download->second * 1e3, curl->second * 1e3,
            transfer->second, getLog->second / curl->second);
    }
    return 0;
}
