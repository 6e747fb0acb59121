// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of extracting the spot lines of a downloaded page and of splitting it into lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/net/spot_page.h"
#include "sources/stream_lines.h"
#include "sources/wsprnet/row_extraction.h"

namespace {

// What "Get log" runs: the page's bytes to its spot lines, in one pass.
void BM_ExtractSpotLinesFromPage(benchmark::State& state) {
    const std::string page = MakeSpotPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SpotLines spotLines = ExtractSpotLinesFromPage(page);
        benchmark::DoNotOptimize(spotLines.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ExtractSpotLinesFromPage)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The page buffer's lines, one string each.
void BM_SplitStreamLines(benchmark::State& state) {
    const std::string page = MakeSpotPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> lines = SplitStreamLines(page);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_SplitStreamLines)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
