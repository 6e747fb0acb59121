// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's spot table `wspr.rx` on a test server: its columns as wspr.live has them, and rows
// the tests write. It does not query the table; the tests do that with the program's own SQL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/clickhouse/clickhouse_server.h"

// The day of the test rows by their minute: yesterday (UTC) as "YYYY-MM-DD", taken once per
// process, so that the rows always lie inside the last 30 days the spot query reaches.
std::string WsprRxRowsDay();

// One row of `wspr.rx`, every column; the ones the program does not read have plain values.
struct WsprRxRow {
    std::uint64_t id = 0;
    std::string time = WsprRxRowsDay() + " 12:00:00";  // UTC
    int band = 14;
    std::string rx_sign = "QQ9ZZ";
    float rx_lat = 0;
    float rx_lon = 0;
    std::string rx_loc = "JO59jw";
    std::string tx_sign = "K1ABC";
    float tx_lat = 0;
    float tx_lon = 0;
    std::string tx_loc = "FN42";
    int distance = 5678;
    int azimuth = 0;
    int rx_azimuth = 0;
    std::uint64_t frequency = 14097050;
    int power = 37;
    int snr = -21;
    int drift = 0;
    std::string version = "2.6.1";
    int code = 1;
};

// Makes the database `wspr` and its table `rx`.
void CreateWsprRxTable(const ClickHouseServer& server);

// Writes `rows` into the table.
void InsertWsprRxRows(const ClickHouseServer& server, const std::vector<WsprRxRow>& rows);

// Test rows by their minute: row i went at WsprRxRowsDay() 12:00 UTC + i minutes, with the band
// and callsigns given and WsprRxRow's other values.
WsprRxRow WsprRxRowAt(int minute, int band, const std::string& tx, const std::string& rx);

// The spot line the program makes of WsprRxRowAt(minute, any band, tx, rx).
std::string SpotLineOfRowAt(int minute, const std::string& tx, const std::string& rx);

// A `time` `days` days before today (UTC, the test server's zone) at `hour`:`minute`, for rows
// that must fall inside or outside the last 30 days.
std::string WsprRxTimeDaysAgo(int days, int hour, int minute);

// A `time` `hours` whole hours before now (UTC), at the minute now has: for rows that must fall
// inside the last 24 hours.
std::string WsprRxTimeHoursAgo(int hours);

// Adds to `rows` a spot of the path below (K1ABC heard by QQ9ZZ on 20m) `days` days ago at `hour`
// UTC, its minute the row's place in `rows`; returns it, for a test to change a column.
WsprRxRow& AddPathSpot(std::vector<WsprRxRow>& rows, int days, int hour, int snr, int power);

// The rows of a path over the last 30 days (K1ABC heard by QQ9ZZ on 20m), `snr - power` by hour:
// 03 UTC on four days -60, -58, -55, -50; 22 UTC on ten days -51 to -60; and one spot at 05 UTC
// 40 days ago, outside the 30 days.
std::vector<WsprRxRow> ThirtyDaysOfAPath();
