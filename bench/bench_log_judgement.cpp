// SPDX-License-Identifier: GPL-3.0-or-later
// What judging every spot of the log costs the window: "Get log" of a page with the given number
// of rows (the handler's wall and CPU time, the page served by a child process), then steps of the
// own power as a wheel step makes them, each timed until the main loop is idle again (the window
// recalculated, the gutter's visible marks, the summary and the chart drawn and sent to the X
// server). Built unchanged against the program before the log was judged, it measures the plain
// recalculation there, so the two can be run side by side (see README.md). Needs a display.
// Usage: bench_log_judgement ROWS [LOADS] [STEPS]
#include <gtk/gtk.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/net/spot_page.h"
#include "app/linkwise_app.h"
#include "drain_main_loop.h"
#include "spot_server_child.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double ThreadCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile90(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[(values.size() * 9) / 10];
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 0;
    const int loads = argc > 2 ? std::atoi(argv[2]) : 5;
    const int steps = argc > 3 ? std::atoi(argv[3]) : 41;
    if (rows <= 0 || loads <= 0 || steps <= 0) {
        std::fprintf(stderr, "usage: bench_log_judgement ROWS [LOADS] [STEPS]\n");
        return 2;
    }
    const int port = ServeSpotPageInChild([rows] { return MakeSpotPage(rows); });
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bench_log_judgement needs a display; run it under xvfb-run\n");
        return 1;
    }
    LinkwiseApp app(SpotDatabase{"127.0.0.1", port});
    TfrmMain& frm = app.Main();
    frm.Show();
    DrainMainLoop();

    std::vector<double> loadWall;
    std::vector<double> loadCpu;
    for (int load = 0; load < loads; ++load) {
        const double cpu = ThreadCpuMs();
        const auto start = Clock::now();
        frm.Button2.Click();
        loadWall.push_back(Ms(Clock::now() - start));
        loadCpu.push_back(ThreadCpuMs() - cpu);
        // The text view lays out the new lines in idle time; the next round starts after it.
        DrainMainLoop();
    }
    if (frm.SynEdit2.LineCount() != rows) {
        std::fprintf(stderr, "the spot log holds %d lines, not %d\n", frm.SynEdit2.LineCount(),
                     rows);
        return 1;
    }

    std::vector<double> stepWall;
    std::vector<double> stepCpu;
    const int power = frm.SpinEdit2.Value();
    for (int step = 0; step < steps; ++step) {
        const double cpu = ThreadCpuMs();
        const auto start = Clock::now();
        frm.SpinEdit2.SetValue(power + (step % 2 == 0 ? 1 : 0));
        DrainMainLoop();
        stepWall.push_back(Ms(Clock::now() - start));
        stepCpu.push_back(ThreadCpuMs() - cpu);
    }

    std::printf(
        "%7d  load %8.1f ms (CPU %8.1f)   power step to idle: median %6.2f ms, "
        "90%% %6.2f ms (CPU median %6.2f)\n",
        rows, Median(loadWall), Median(loadCpu), Median(stepWall), Percentile90(stepWall),
        Median(stepCpu));
    return 0;
}
