// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of turning a wspr.live reply into spot lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "sources/wspr_live/reply.h"

namespace {

// A reply as wspr.live writes one: `rows` rows newest first, with callsigns, locators and numbers
// that vary from row to row the way real spots do (a few "/" calls, negative SNR and drift,
// milliwatt powers, short and long distances).
std::string MakeReply(int rows) {
    static const char* const kCalls[] = {"K1ABC",  "QQ9ZZ/2", "PA3XYZ", "G4ABC",     "DL1AB/P",
                                         "JA1XYZ", "VK2ABC",  "W1AW",   "EA8/DK9AB", "N0CALL"};
    static const char* const kLocators[] = {"FN42", "JO59jw", "IO91",   "JN58td", "PM95",
                                            "QF56", "IL18",   "FN31pr", "EM10",   "KP20"};
    static const int kPowers[] = {37, 23, 30, 33, 10, 40, 27, 20, 43, 0};
    std::string reply;
    char row[256];
    for (int i = 0; i < rows; ++i) {
        const int minute = (rows - i) * 2;
        const int n = i % 10;
        const int m = (i / 10) % 10;
        const int length = std::snprintf(
            row, sizeof row, "2026-%02d-%02d %02d:%02d:00\t%s\t%llu\t%d\t%d\t%s\t%d\t%s\t%s\t%d\n",
            1 + minute / 44640 % 12, 1 + minute / 1440 % 28, minute / 60 % 24, minute % 60,
            kCalls[n], static_cast<unsigned long long>(14'095'600 + (i * 37) % 200),
            -30 + (i * 7) % 45, -(i % 3) + 1, kLocators[m], kPowers[(n + m) % 10], kCalls[m],
            kLocators[n], (i * 131) % 19'000);
        reply.append(row, static_cast<std::size_t>(length));
    }
    return reply;
}

void BM_SpotLinesFromWsprLiveReply(benchmark::State& state) {
    const std::string reply = MakeReply(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        SpotLines spotLines = SpotLinesFromWsprLiveReply(reply);
        lines = spotLines.size();
        benchmark::DoNotOptimize(spotLines.size());
    }
    if (lines != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("rows were skipped");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(reply.size()));
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["reply MB"] = static_cast<double>(reply.size()) / 1e6;
}
BENCHMARK(BM_SpotLinesFromWsprLiveReply)
    ->Arg(500)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
