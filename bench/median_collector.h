// SPDX-License-Identifier: GPL-3.0-or-later
// MedianCollector: a console reporter that also keeps the median wall and CPU time of
// each repeated benchmark and its counters, by name, so a driver can print ratios
// against a peer measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
                cpuSeconds[run.run_name.function_name] =
                    run.cpu_accumulated_time / static_cast<double>(run.iterations);
                for (const auto& [name, counter] : run.counters) {
                    counters[run.run_name.function_name + " " + name] = counter.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    // This process's CPU time; the CPU time of a child it runs must come as a counter.
    std::map<std::string, double> cpuSeconds;
    std::map<std::string, double> counters;
};
