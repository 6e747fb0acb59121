// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's 30-day query per UTC hour beside the spot query, against a real ClickHouse server
// (the tests' fixture) seeded with one reporter's spots over 30 days: the time from the request
// to the reply read into the program's figures or spot lines, and the reply's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "seeded_wspr_rx.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/reply.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/wspr_rx_table.h"

namespace {

// 20m, the largest log (500 lines), every spot of one reporter: the question of a busy reporter.
const SpotQueryFields kQuery{8, 7, "", "QQ9ZZ"};

// The seeding time of each server, for the report.
std::map<int64_t, double> seedSeconds;

// A server holding `spots` spots of one reporter over 30 days (SeedOneReportersSpots). One server
// per size, kept for the whole run.
const ClickHouseServer& ServerWith(int64_t spots) {
    static std::map<int64_t, std::unique_ptr<ClickHouseServer>> servers;
    std::unique_ptr<ClickHouseServer>& server = servers[spots];
    if (!server) {
        server = std::make_unique<ClickHouseServer>();
        CreateWsprRxTable(*server);
        const auto start = std::chrono::steady_clock::now();
        SeedOneReportersSpots(*server, spots);
        seedSeconds[spots] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return *server;
}

struct Asked {
    std::size_t bytes = 0;
    std::size_t rows = 0;  // rows the program read from the reply
};

Asked AskHours(const ClickHouseServer& server) {
    const TestHttpReply reply = server.Get(BuildWsprLiveHoursRequest(kQuery).target);
    if (reply.status != 200) {
        throw std::runtime_error(reply.body);
    }
    const DayFigures day = HourFiguresFromWsprLiveReply(reply.body);
    return {reply.body.size(),
            static_cast<std::size_t>(std::count_if(
                day.begin(), day.end(), [](const HourFigures& hour) { return hour.count > 0; }))};
}

Asked AskSpots(const ClickHouseServer& server) {
    const TestHttpReply reply = server.Get(BuildWsprLiveRequest(kQuery).target);
    if (reply.status != 200) {
        throw std::runtime_error(reply.body);
    }
    return {reply.body.size(), SpotLinesFromWsprLiveReply(reply.body).size()};
}

// Each iteration is one request as the program would send it: a new connection, the reply read
// into the program's own figures or spot lines.
template <Asked (*Ask)(const ClickHouseServer&)>
void BM_Ask(benchmark::State& state) {
    const ClickHouseServer& server = ServerWith(state.range(0));
    Asked asked;
    for (auto _ : state) {
        asked = Ask(server);
    }
    state.counters["reply bytes"] = static_cast<double>(asked.bytes);
    state.counters["rows"] = static_cast<double>(asked.rows);
    state.counters["seed s"] = seedSeconds[state.range(0)];
}

// Both queries one after the other, as Get log with the source wspr.live will ask them.
Asked AskBoth(const ClickHouseServer& server) {
    const Asked spots = AskSpots(server);
    const Asked hours = AskHours(server);
    return {spots.bytes + hours.bytes, spots.rows + hours.rows};
}

BENCHMARK(BM_Ask<AskSpots>)
    ->Name("SpotQuery")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ask<AskHours>)
    ->Name("HoursQuery")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ask<AskBoth>)
    ->Name("SpotAndHoursQueries")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
