// SPDX-License-Identifier: GPL-3.0-or-later
// Row extraction against GNU sed doing the same edits on the same page, side by side in one run.
//
// Both sides start from the same generated spot database page. Linkwise extracts the spot lines
// from the page's bytes in one pass, as "Get log" does; sed reads the page from a file (in the page
// cache after the first run) with a script of the same three edits per row marker (cut the marker's
// length from the start, remove the cell boundaries ignoring letter case, cut the 16 closing
// characters) and writes the spot lines to /dev/null. sed is timed from spawn to exit, in the C
// locale, its fastest. Before timing, the outputs of both are compared, so the two do the same
// work. The summary gives the speed-up and the cost per row at each page size, in wall time and
// in CPU time (sed's taken from its rusage), which still holds when other work shares the cores.
//
// A big page needs fresh memory on every run (the C library hands freed memory back to the
// system), a small one reuses the same heap, and the kernel's first touch of fresh pages costs
// time per row. So Linkwise is timed twice: as it runs in the program, and once more with the
// heap kept between runs (mallopt), which leaves the extraction's own cost per row. Both report
// the page faults per row.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/net/spot_page.h"
#include "median_collector.h"
#include "sources/wsprnet/row_extraction.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRowCounts[] = {1'000, 10'000, 100'000};

// One block per row marker, in the order the program tests them. `s/^.\{38\}//` cuts the
// marker's length whatever stands there, as the program does.
constexpr const char* kSedScript = R"(/<tr id="evenrow"><td align=left>&nbsp;/{
s/^.\{38\}//
s/&nbsp;<\/td><td align=left>&nbsp//Ig
s/&nbsp;<\/td><td align=right>&nbsp//Ig
s/.\{16\}$//
p
}
/<tr id="oddrow"><td align=left>&nbsp;/{
s/^.\{37\}//
s/&nbsp;<\/td><td align=left>&nbsp//Ig
s/&nbsp;<\/td><td align=right>&nbsp//Ig
s/.\{16\}$//
p
}
)";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

struct SedTimes {
    double wall = 0;
    double cpu = 0;  // user and system
};

// Runs sed on the page with its output going to `output`; returns the times it took.
SedTimes RunSed(const fs::path& script, const fs::path& page, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string scriptPath = script.string();
    std::string pagePath = page.string();
    char sed[] = "sed";
    char quiet[] = "-n";
    char file[] = "-f";
    char* argv[] = {sed, quiet, file, scriptPath.data(), pagePath.data(), nullptr};
    char locale[] = "LC_ALL=C";
    char* env[] = {locale, nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error = posix_spawnp(&pid, "sed", &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start sed");
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("sed failed");
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return {std::chrono::duration<double>(end - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::string Joined(const SpotLines& lines) {
    std::string text;
    for (const std::string_view line : lines.Views()) {
        text += line;
        text += '\n';
    }
    return text;
}

struct Page {
    int rows = 0;
    std::string bytes;
    fs::path file;
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void RegisterLinkwise(const std::string& name, const Page& page) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [&page](benchmark::State& state) {
            const long faultsBefore = MinorFaults();
            for (auto _ : state) {
                SpotLines spotLines = ExtractSpotLinesFromPage(page.bytes);
                benchmark::DoNotOptimize(spotLines.size());
            }
            state.counters["faults_per_row"] =
                benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore) / page.rows,
                                   benchmark::Counter::kAvgIterations);
        })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

void PrintSummary(const MedianCollector& medians, const std::map<int, size_t>& pageBytes) {
    std::printf("\n%8s %10s %12s %9s %11s %16s %13s %16s %13s\n", "rows", "sed ms", "linkwise ms",
                "speed-up", "sed ns/row", "linkwise ns/row", "faults/row", "warm heap ns/row",
                "faults/row");
    double perRow[2][2] = {};  // [fresh, warm heap][smallest, largest page]
    for (const int rows : kRowCounts) {
        const std::string args = std::to_string(rows);
        const auto sed = medians.seconds.find("sed/" + args);
        const auto ours = medians.seconds.find("linkwise/" + args);
        const auto warm = medians.seconds.find("linkwise_warm_heap/" + args);
        if (sed == medians.seconds.end() || ours == medians.seconds.end() ||
            warm == medians.seconds.end()) {
            continue;
        }
        const double oursPerRow = ours->second / rows * 1e9;
        const double warmPerRow = warm->second / rows * 1e9;
        std::printf("%8d %10.1f %12.2f %9.1f %11.0f %16.0f %13.3f %16.0f %13.3f\n", rows,
                    sed->second * 1e3, ours->second * 1e3, sed->second / ours->second,
                    sed->second / rows * 1e9, oursPerRow,
                    medians.counters.at("linkwise/" + args + " faults_per_row"), warmPerRow,
                    medians.counters.at("linkwise_warm_heap/" + args + " faults_per_row"));
        const int slot = perRow[0][0] == 0 ? 0 : 1;
        perRow[0][slot] = oursPerRow;
        perRow[1][slot] = warmPerRow;
    }
    // CPU time does not count the time spent waiting for a core, so it holds on a busy machine.
    std::printf("\nCPU time (user and system)\n%8s %10s %12s %9s %14s %16s %22s\n", "rows",
                "sed ms", "linkwise ms", "speed-up", "linkwise MB/s", "linkwise ns/row",
                "warm heap ns/row, MB/s");
    for (const int rows : kRowCounts) {
        const std::string args = std::to_string(rows);
        if (!medians.counters.contains("sed/" + args + " cpu_s") ||
            !medians.cpuSeconds.contains("linkwise/" + args) ||
            !medians.cpuSeconds.contains("linkwise_warm_heap/" + args)) {
            continue;
        }
        const double sed = medians.counters.at("sed/" + args + " cpu_s");
        const double ours = medians.cpuSeconds.at("linkwise/" + args);
        const double warm = medians.cpuSeconds.at("linkwise_warm_heap/" + args);
        const double bytes = static_cast<double>(pageBytes.at(rows));
        std::printf("%8d %10.1f %12.2f %9.1f %14.0f %16.0f %14.0f %7.0f\n", rows, sed * 1e3,
                    ours * 1e3, sed / ours, bytes / ours / 1e6, ours / rows * 1e9,
                    warm / rows * 1e9, bytes / warm / 1e6);
    }
    if (perRow[0][0] > 0 && perRow[0][1] > 0) {
        std::printf(
            "linkwise cost per row, %d rows against %d rows: %.2f as in the program, %.2f with "
            "the heap kept\n",
            kRowCounts[std::size(kRowCounts) - 1], kRowCounts[0], perRow[0][1] / perRow[0][0],
            perRow[1][1] / perRow[1][0]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);

    char dirTemplate[] = "/tmp/linkwise-bench-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = dirTemplate;
    const fs::path script = dir / "rows.sed";
    const fs::path sedOutput = dir / "sed-output.txt";
    std::vector<Page> pages;
    try {
        WriteFile(script, kSedScript);
        for (const int rows : kRowCounts) {
            Page page{rows, MakeSpotPage(rows), dir / ("page-" + std::to_string(rows) + ".html")};
            WriteFile(page.file, page.bytes);
            RunSed(script, page.file, sedOutput);
            if (ReadFile(sedOutput) != Joined(ExtractSpotLinesFromPage(page.bytes))) {
                std::fprintf(stderr, "sed and Linkwise disagree on the %d-row page\n", rows);
                fs::remove_all(dir);
                return 1;
            }
            pages.push_back(std::move(page));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }

    for (const Page& page : pages) {
        const std::string args = std::to_string(page.rows);
        benchmark::RegisterBenchmark(("sed/" + args).c_str(),
                                     [&page, &script](benchmark::State& state) {
                                         double cpu = 0;
                                         for (auto _ : state) {
                                             const SedTimes times =
                                                 RunSed(script, page.file, "/dev/null");
                                             state.SetIterationTime(times.wall);
                                             cpu += times.cpu;
                                         }
                                         state.counters["cpu_s"] = benchmark::Counter(
                                             cpu, benchmark::Counter::kAvgIterations);
                                     })
            ->UseManualTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        RegisterLinkwise("linkwise/" + args, page);
    }
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // From here on every block comes from the heap, even the spot line buffer of the biggest page,
    // and freed memory stays there, so every run after the first reuses it.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    benchmark::ClearRegisteredBenchmarks();
    for (const Page& page : pages) {
        RegisterLinkwise("linkwise_warm_heap/" + std::to_string(page.rows), page);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(dir);
    std::map<int, size_t> pageBytes;
    for (const Page& page : pages) {
        pageBytes[page.rows] = page.bytes.size();
    }
    PrintSummary(reporter, pageBytes);
    return 0;
}
