// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings: wspr.live's openings query beside the comparison of now against usual and the
// spot query on the tests' ClickHouse server seeded with 1,000,000 spots over 30 days on the 14
// bands, and the window's own work on the result: the reply read into figures, the grid built and
// drawn, and a step of the own power in the main window with the openings window open, to idle.
// Then Get openings end to end in the real window, from the click until the grid is drawn and the
// window idle, beside the curl program fetching the same URL from the same server with the same
// CA: what the program adds to the server's own time.
//
// The server is reached as the program reaches wspr.live: through the tests' stunnel front under
// db1.wspr.live's name with a certificate of the tests' CA, by the real windows. The server-side
// times are taken over its plain HTTP port, as bench_wspr_live_hours does. The windows keep their
// results and choices in scratch folders, not the user's.
//
// Usage: bench_openings [benchmark options]
// Needs a display (xvfb-run) and the tests' clickhouse-server, stunnel4 and openssl.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "../tests/support/clickhouse/clickhouse_server.h"
#include "../tests/support/clickhouse/test_certificates.h"
#include "../tests/support/clickhouse/tls_front.h"
#include "../tests/support/clickhouse/wspr_rx_table.h"
#include "app/linkwise_app.h"
#include "curl_run.h"
#include "drain_main_loop.h"
#include "median_collector.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/reply.h"
#include "ui/u_frmOpenings.h"

namespace {

constexpr int64_t kSpots = 1'000'000;

// Spread evenly over the last 30 days less an hour (none leaves the span while the bench runs), on
// the 14 bands of the band list by turns, between 11 transmitter and 9 receiver locators of six
// fields, so that about one spot in eleven goes from FN42 to JO and one in fifty back. Made inside
// the server from system.numbers.
void SeedOpeningsSpots(const ClickHouseServer& server, int64_t spots) {
    const std::string n = std::to_string(spots);
    server.Run(
        "INSERT INTO wspr.rx (id, time, band, rx_sign, rx_loc, tx_sign, tx_loc, distance, "
        "frequency, power, snr, drift, version, code) "
        "SELECT number, now() - 3600 - intDiv(number * 2588400, " +
        n +
        "), [-1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70][number % 14 + 1], "
        "concat('R', toString(number % 331)), "
        "['JO22', 'JO59jw', 'FN42', 'EM10', 'JO01', 'IO91', 'JN58', 'FN31', 'PM95'][number % 9 + "
        "1],"
        " concat('K', toString(number % 997), 'AB'), "
        "['FN42', 'FN42hn', 'FN43', 'JO22', 'EM10', 'IO91', 'fn42', 'JN58', 'PM95', 'FN31', "
        "'JO59'][number % 11 + 1], "
        "toUInt16(1000 + number % 9000), 14097000 + number % 200, toInt8(20 + 3 * (number % "
        "11)), toInt8(-30 + number % 29), toInt8(number % 3 - 1), '2.6.1', 1 "
        "FROM system.numbers LIMIT " +
        n);
}

const OpeningsQuery kOpenings{LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"), 2};
// The spot query of the largest log on 20m, for comparison.
const SpotQueryFields kSpotQuery{8, 7, "", ""};

using Clock = std::chrono::steady_clock;

// When a widget was last drawn: an emission hook, which runs before the widget's own handler
// (the grid's stops the signal).
struct DrawWatch {
    GtkWidget* widget = nullptr;
    std::optional<Clock::time_point> drawn;
};

gboolean OnExposeEmitted(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
    auto* watch = static_cast<DrawWatch*>(data);
    if (g_value_get_object(&values[0]) == watch->widget) {
        watch->drawn = Clock::now();
    }
    return TRUE;
}

// The user's cache and settings folders in a scratch folder for as long as this lives.
class ScratchUserFolders {
  public:
    ScratchUserFolders() {
        char folder[] = "/tmp/linkwise-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        folder_ = folder;
        setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ~ScratchUserFolders() { std::filesystem::remove_all(folder_); }
    ScratchUserFolders(const ScratchUserFolders&) = delete;
    ScratchUserFolders& operator=(const ScratchUserFolders&) = delete;

  private:
    std::filesystem::path folder_;
};

std::string Ask(const ClickHouseServer& server, const HttpUrl& url) {
    const TestHttpReply reply = server.Get(url.target);
    if (reply.status != 200) {
        throw std::runtime_error(reply.body);
    }
    return reply.body;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bench_openings needs a display; run it under xvfb-run\n");
        return 1;
    }
    const ScratchUserFolders folders;
    const TestCertificates certificates;
    const ClickHouseServer server;
    CreateWsprRxTable(server);
    const auto seedStart = std::chrono::steady_clock::now();
    SeedOpeningsSpots(server, kSpots);
    const double seedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStart).count();
    const TlsFront front(certificates, server.HttpPort());

    std::chrono::steady_clock::time_point now;
    WsprLiveAccess access;
    access.testAddress = "127.0.0.1:" + std::to_string(front.ValidPort());
    access.testAuthority = ReadTextFile(certificates.CaFile());
    access.now = [&now] { return now += std::chrono::minutes(1); };
    LinkwiseApp app(SpotDatabase{}, HttpClientLimits{}, access);
    TfrmMain& frm = app.Main();
    frm.Show();
    frm.btnOpenings.Click();
    TfrmOpenings& openings = app.Openings();
    openings.leFromArea.SetText(kOpenings.from.Text());
    openings.leToArea.SetText(kOpenings.to.Text());
    DrainMainLoop();
    openings.btnGetOpenings.Click();
    DrainMainLoop();
    std::printf("seeded %lld spots in %.1f s\nThe openings caption: %s\n",
                static_cast<long long>(kSpots), seedSeconds,
                openings.lbOpeningsCaption.Text().c_str());

    const std::string reply = Ask(server, BuildOpeningsRequest(kOpenings));
    benchmark::RegisterBenchmark("OpeningsQuery/1000000",
                                 [&](benchmark::State& state) {
                                     std::size_t bytes = 0;
                                     for (auto _ : state) {
                                         bytes =
                                             Ask(server, BuildOpeningsRequest(kOpenings)).size();
                                     }
                                     state.counters["reply bytes"] = static_cast<double>(bytes);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // The second request of a Get openings over 7 or 30 days.
    const HttpUrl comparison = *BuildComparisonRequest(kOpenings);
    const std::string comparisonReply = Ask(server, comparison);
    benchmark::RegisterBenchmark("ComparisonQuery/1000000",
                                 [&](benchmark::State& state) {
                                     std::size_t bytes = 0;
                                     for (auto _ : state) {
                                         bytes = Ask(server, comparison).size();
                                     }
                                     state.counters["reply bytes"] = static_cast<double>(bytes);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "SpotQuery/1000000",
        [&](benchmark::State& state) {
            std::size_t lines = 0;
            for (auto _ : state) {
                lines = SpotLinesFromWsprLiveReply(Ask(server, BuildWsprLiveRequest(kSpotQuery)))
                            .size();
            }
            state.counters["lines"] = static_cast<double>(lines);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpeningsReplyRead", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(OpeningsFiguresFromWsprLiveReply(reply));
        }
        state.counters["reply bytes"] = static_cast<double>(reply.size());
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ComparisonReplyRead", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(ComparisonsFromWsprLiveReply(comparisonReply));
        }
        state.counters["reply bytes"] = static_cast<double>(comparisonReply.size());
    })->Unit(benchmark::kMicrosecond);
    // The cells, the description and the selected cell's text made again and the grid drawn: the
    // window's view step, as the turn of an hour runs it.
    benchmark::RegisterBenchmark("OpeningsGridDrawn",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         openings.HourTurned();
                                         DrainMainLoop();
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    // A step of the own power: the main window's calculation, log judgement and chart, and the
    // openings grid, until both windows are idle again.
    benchmark::RegisterBenchmark("OwnPowerStepWithOpenings",
                                 [&](benchmark::State& state) {
                                     int power = 50;
                                     for (auto _ : state) {
                                         power = power == 50 ? 51 : 50;
                                         frm.SpinEdit2.SetValue(power);
                                         DrainMainLoop();
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);

    // Get openings as the user makes it: the click, the query through TLS, the reply read, the
    // result kept, and the grid drawn until the window is idle again. The peer: curl, spawn to
    // exit.
    DrawWatch grid{openings.pbOpeningsGrid.Handle(), std::nullopt};
    g_signal_add_emission_hook(g_signal_lookup("expose-event", GTK_TYPE_WIDGET), 0, OnExposeEmitted,
                               &grid, nullptr);
    benchmark::RegisterBenchmark(
        "GetOpenings/1000000",
        [&](benchmark::State& state) {
            gdk_window_raise(gtk_widget_get_window(openings.Window.Handle()));
            DrainMainLoop();
            double drawn = 0;
            for (auto _ : state) {
                grid.drawn.reset();
                const auto start = Clock::now();
                openings.btnGetOpenings.Click();
                DrainMainLoop();
                const auto idle = Clock::now();
                if (!grid.drawn) {
                    state.SkipWithError("the grid was not drawn");
                    break;
                }
                state.SetIterationTime(std::chrono::duration<double>(idle - start).count());
                drawn += std::chrono::duration<double>(*grid.drawn - start).count();
            }
            state.counters["grid_drawn_ms"] =
                benchmark::Counter(drawn * 1e3, benchmark::Counter::kAvgIterations);
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Get openings over 30 days sends two requests, the openings and their comparison with the
    // usual: curl fetches each, one spawn each, and the two add up to the peer's time.
    RegisterCurlBenchmark(
        "curl/1000000",
        {"curl", "--cacert", certificates.CaFile(), "--connect-to",
         "db1.wspr.live:443:" + access.testAddress, BuildOpeningsRequest(kOpenings).Text()});
    RegisterCurlBenchmark(
        "curl comparison/1000000",
        {"curl", "--cacert", certificates.CaFile(), "--connect-to",
         "db1.wspr.live:443:" + access.testAddress, BuildComparisonRequest(kOpenings)->Text()});

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The medians beside their targets; the repeated runs only (--benchmark_repetitions).
    std::printf("\nBand openings, medians (wall / CPU time of this process):\n");
    const struct {
        const char* name;
        const char* what;
        const char* target;
    } figures[] = {
        {"OpeningsQuery/1000000", "openings query, 1,000,000 spots", ""},
        {"SpotQuery/1000000", "spot query, same server", ""},
        {"OpeningsReplyRead", "the reply read into figures", "5 ms with the grid"},
        {"OpeningsGridDrawn", "the grid made and drawn, to idle", "5 ms with the reply"},
        {"OwnPowerStepWithOpenings", "an own-power step, both windows to idle", "20 ms"},
        {"GetOpenings/1000000", "Get openings, click to idle", "1.1 x curl"},
        {"curl/1000000", "curl, spawn to exit", ""},
        {"curl comparison/1000000", "curl of the comparison, spawn to exit", ""},
    };
    for (const auto& figure : figures) {
        const auto wall = reporter.seconds.find(figure.name);
        if (wall != reporter.seconds.end()) {
            std::printf("  %-42s %9.3f / %8.3f ms  %s\n", figure.what, wall->second * 1e3,
                        reporter.cpuSeconds[figure.name] * 1e3, figure.target);
        }
    }
    const auto getOpenings = reporter.seconds.find("GetOpenings/1000000");
    const auto drawn = reporter.counters.find("GetOpenings/1000000 grid_drawn_ms");
    const auto curl = reporter.seconds.find("curl/1000000");
    const auto transfer = reporter.counters.find("curl/1000000 transfer_ms");
    const auto curl2 = reporter.seconds.find("curl comparison/1000000");
    const auto transfer2 = reporter.counters.find("curl comparison/1000000 transfer_ms");
    if (getOpenings != reporter.seconds.end() && drawn != reporter.counters.end() &&
        curl != reporter.seconds.end() && transfer != reporter.counters.end() &&
        curl2 != reporter.seconds.end() && transfer2 != reporter.counters.end()) {
        const double both = curl->second + curl2->second;
        std::printf(
            "\nGet openings on 1,000,000 spots through TLS, medians:\n"
            "  Get openings, click to grid drawn  %8.2f ms\n"
            "  Get openings, click to idle        %8.2f ms\n"
            "  curl, both requests, spawn to exit %8.2f ms  (their transfers: %.2f ms)\n"
            "  Get openings / curl                %8.2f  (target: at most 1.1)\n",
            drawn->second, getOpenings->second * 1e3, both * 1e3,
            transfer->second + transfer2->second, getOpenings->second / both);
    }
    return 0;
}
