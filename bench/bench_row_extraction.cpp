// Throughput of splitting a downloaded spot page into lines and extracting its spot lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/net/spot_page.h"
#include "spotlog/row_extraction.h"
#include "spotlog/stream_lines.h"

namespace {

void BM_ExtractSpotLines(benchmark::State& state) {
    const std::string page = MakeSpotPage(static_cast<int>(state.range(0)));
    const std::vector<std::string> lines = SplitStreamLines(page);
    for (auto _ : state) {
        std::vector<std::string> spotLines = ExtractSpotLines(lines);
        benchmark::DoNotOptimize(spotLines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ExtractSpotLines)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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

// The whole path from the downloaded bytes to the spot lines.
void BM_PageToSpotLines(benchmark::State& state) {
    const std::string page = MakeSpotPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> spotLines = ExtractSpotLines(SplitStreamLines(page));
        benchmark::DoNotOptimize(spotLines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_PageToSpotLines)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
