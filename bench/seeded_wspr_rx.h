// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's table on the tests' ClickHouse server filled with one busy reporter's spots over the
// last 30 days, for the benches that ask it as Get log does.
#pragma once

#include <cstdint>
#include <string>

#include "support/clickhouse/clickhouse_server.h"

// The reporter and band of every seeded spot.
inline constexpr const char* kSeededReporter = "QQ9ZZ";
inline constexpr int kSeededBand = 14;

// Writes `spots` spots of kSeededReporter on 20m, spread evenly over the last 30 days less an hour
// (so that none leaves the 30-day window while a bench runs), from 997 transmitters, with SNR,
// power and drift varying from spot to spot. Made inside the server from system.numbers, so no
// large body is sent.
inline void SeedOneReportersSpots(const ClickHouseServer& server, int64_t spots) {
    const std::string n = std::to_string(spots);
    server.Run(
        "INSERT INTO wspr.rx (id, time, band, rx_sign, rx_loc, tx_sign, tx_loc, distance, "
        "frequency, power, snr, drift, version, code) "
        "SELECT number, now() - 3600 - intDiv(number * 2588400, " +
        n + "), " + std::to_string(kSeededBand) + ", '" + kSeededReporter +
        "', 'JO59jw', concat('K', toString(number % 997), 'AB'), 'FN42', "
        "toUInt16(1000 + number % 9000), 14097000 + number % 200, toInt8(20 + 3 * (number % "
        "11)), toInt8(-30 + number % 29), toInt8(number % 3 - 1), '2.6.1', 1 "
        "FROM system.numbers LIMIT " +
        n);
}
