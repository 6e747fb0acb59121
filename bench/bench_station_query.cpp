// SPDX-License-Identifier: GPL-3.0-or-later
// The station measurement beside the openings query, against a real ClickHouse server (the tests'
// fixture) seeded with 1,000,000 spots over 30 days on the 14 bands around FN42, a busy beacon of
// mine among them: the time from the request to the reply read into the program's figures, and
// the reply's size.
//
// Usage: bench_station_query [benchmark options]
// Needs the tests' clickhouse-server; no display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "sources/wspr_live/openings_query.h"
#include "sources/wspr_live/station_query.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/wspr_rx_table.h"

namespace {

constexpr int64_t kSpots = 1'000'000;

// Spread evenly over the last 30 days less an hour, as bench_openings seeds them: transmissions of
// 8 spots, six transmissions (about one two-minute slot) on one band heard by the same 8 of 97
// reporters, the bands by turns. Every 50th transmission is mine (K1ME from FN42), the others
// come from 97 transmitters placed within 120 km of FN42's centre; a third of the reporters sit
// within 140 km (K1ME among them), the rest in JO22. The locators the openings query
// reads vary as in bench_openings, so that about one spot in eleven goes from FN42 to JO. Made
// inside the server from system.numbers.
void SeedNeighbourhood(const ClickHouseServer& server, int64_t spots) {
    const std::string n = std::to_string(spots);
    server.Run(
        "INSERT INTO wspr.rx (id, time, band, rx_sign, rx_lat, rx_lon, rx_loc, tx_sign, tx_lat, "
        "tx_lon, tx_loc, distance, frequency, power, snr, drift, version, code) "
        "SELECT n, now() - 3600 - intDiv(n * 2588400, " +
        n +
        "), [-1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70][g % 14 + 1], "
        "if(r = 0, 'K1ME', concat('R', toString(r))), "
        "toFloat32(if(r % 3 = 0, 42.5 + (r % 7 - 3) * 0.3, 52.5)), "
        "toFloat32(if(r % 3 = 0, -71 + (intDiv(r, 7) % 7 - 3) * 0.4, 5.5)), "
        "if(r = 0, 'FN42', ['JO22', 'JO59jw', 'FN42', 'EM10', 'JO01', 'IO91', 'JN58', 'FN31', "
        "'PM95'][n % 9 + 1]), "
        "if(m % 50 = 0, 'K1ME', concat('K', toString(t), 'AB')), "
        "toFloat32(42.5 + (t % 11 - 5) * 0.15), toFloat32(-71 + (intDiv(t, 11) % 11 - 5) * 0.2), "
        "if(m % 50 = 0, 'FN42', ['FN42', 'FN42hn', 'FN43', 'JO22', 'EM10', 'IO91', 'fn42', "
        "'JN58', 'PM95', 'FN31', 'JO59'][m % 11 + 1]), "
        "toUInt16(1000 + n % 9000), 14097000 + n % 200, toInt8(20 + 3 * (t % 11)), "
        "toInt8(-30 + (n * 7) % 29), toInt8(n % 3 - 1), '2.6.1', 1 "
        "FROM (SELECT number AS n, intDiv(number, 8) AS m, intDiv(number, 48) AS g, "
        "intDiv(number, 8) % 97 AS t, (intDiv(number, 48) * 5 + number % 8 * 13) % 97 AS r "
        "FROM system.numbers LIMIT " +
        n + ")");
}

const OpeningsQuery kOpenings{LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"), 2};

std::string Ask(const ClickHouseServer& server, const HttpUrl& url) {
    const TestHttpReply reply = server.Get(url.target);
    if (reply.status != 200) {
        throw std::runtime_error(reply.body);
    }
    return reply.body;
}

// The band sides a measurement found known.
int KnownSides(const StationMeasurement& measurement) {
    int known = 0;
    for (const auto& sides : measurement.figures) {
        for (const SideFigures& side : sides) {
            known += KnownOffset(side) ? 1 : 0;
        }
    }
    return known;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const ClickHouseServer server;
    CreateWsprRxTable(server);
    const auto seedStart = std::chrono::steady_clock::now();
    SeedNeighbourhood(server, kSpots);
    std::printf(
        "seeded %lld spots in %.1f s\n", static_cast<long long>(kSpots),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStart).count());

    // Each iteration is one request as the program would send it, on a new connection, its reply
    // read into the program's own figures.
    benchmark::RegisterBenchmark(
        "OpeningsQuery/1000000",
        [&](benchmark::State& state) {
            std::size_t bytes = 0;
            for (auto _ : state) {
                const std::string reply = Ask(server, BuildOpeningsRequest(kOpenings));
                benchmark::DoNotOptimize(OpeningsFiguresFromWsprLiveReply(reply));
                bytes = reply.size();
            }
            state.counters["reply bytes"] = static_cast<double>(bytes);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    for (const NeighbourRadius& radius : kNeighbourRadii) {
        const StationQuery query = *CheckStationQuery("K1ME", "FN42", radius.km).query;
        benchmark::RegisterBenchmark(
            ("StationQuery/1000000/" + std::to_string(radius.km) + "km").c_str(),
            [&server, query](benchmark::State& state) {
                std::size_t bytes = 0;
                int known = 0;
                for (auto _ : state) {
                    const std::string reply = Ask(server, BuildStationRequest(query));
                    known = KnownSides(StationMeasurementFromWsprLiveReply(query, reply));
                    bytes = reply.size();
                }
                state.counters["reply bytes"] = static_cast<double>(bytes);
                state.counters["known sides"] = known;
            })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
