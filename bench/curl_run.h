// SPDX-License-Identifier: GPL-3.0-or-later
// The curl program as the benchmarks' yardstick: one run of it, timed from spawn to exit, with the
// transfer time it reports itself.
#pragma once

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

struct CurlRun {
    double wallSeconds = 0;
    double transferSeconds = 0;  // curl's own time_total
};

// Runs curl with `args` (its own name first); its standard output must be what
// `-w %{time_total}` prints. Throws std::runtime_error when curl cannot start or fails.
inline CurlRun RunCurl(std::vector<std::string> args) {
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

// Registers the benchmark `name`: curl run with `args` (its own name first, then what it fetches)
// each iteration, timed from spawn to exit, with its own transfer time as the counter
// "transfer_ms"; five repetitions, medians reported.
inline void RegisterCurlBenchmark(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"-sS", "-o", "/dev/null", "-w", "%{time_total}"});
    benchmark::RegisterBenchmark(name.c_str(),
                                 [args](benchmark::State& state) {
                                     double transfer = 0;
                                     for (auto _ : state) {
                                         const CurlRun run = RunCurl(args);
                                         state.SetIterationTime(run.wallSeconds);
                                         transfer += run.transferSeconds;
                                     }
                                     state.counters["transfer_ms"] = benchmark::Counter(
                                         transfer * 1e3, benchmark::Counter::kAvgIterations);
                                 })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
