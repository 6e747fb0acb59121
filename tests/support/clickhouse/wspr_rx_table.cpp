// SPDX-License-Identifier: GPL-3.0-or-later
// The spot table of the test server and its rows.
#include "support/clickhouse/wspr_rx_table.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

// A text for a TabSeparated row: backslash, tab and line feed escaped.
std::string Escaped(const std::string& text) {
    // Escapes one character at a time, so a backslash added by one case is never escaped again.
    // "a<tab>b" becomes a, backslash, t, b, so a tab in a callsign cannot split the row into an
    // extra column.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

}  // namespace

// Must run before InsertWsprRxRows, which writes into the table made here.
void CreateWsprRxTable(const ClickHouseServer& server) {
    server.Run("CREATE DATABASE wspr");
    // The columns and types of wspr.live's table. MergeTree, as there, sorted by time.
    server.Run(
        "CREATE TABLE wspr.rx (id UInt64, time DateTime, band Int16, rx_sign String, "
        "rx_lat Float32, rx_lon Float32, rx_loc String, tx_sign String, tx_lat Float32, "
        "tx_lon Float32, tx_loc String, distance UInt16, azimuth UInt16, rx_azimuth UInt16, "
        "frequency UInt64, power Int8, snr Int8, drift Int8, version String, code Int8) "
        "ENGINE = MergeTree() ORDER BY (time, id)");
}

// TabSeparated is positional, so the fields below must stay in the column order of
// CreateWsprRxTable's CREATE TABLE; `time` goes in as it is, unescaped.
void InsertWsprRxRows(const ClickHouseServer& server, const std::vector<WsprRxRow>& rows) {
    std::string data;
    for (const WsprRxRow& r : rows) {
        const std::string fields[] = {
            std::to_string(r.id),
            r.time,
            std::to_string(r.band),
            Escaped(r.rx_sign),
            Number(r.rx_lat),
            Number(r.rx_lon),
            Escaped(r.rx_loc),
            Escaped(r.tx_sign),
            Number(r.tx_lat),
            Number(r.tx_lon),
            Escaped(r.tx_loc),
            std::to_string(r.distance),
            std::to_string(r.azimuth),
            std::to_string(r.rx_azimuth),
            std::to_string(r.frequency),
            std::to_string(r.power),
            std::to_string(r.snr),
            std::to_string(r.drift),
            Escaped(r.version),
            std::to_string(r.code),
        };
        // Each field is followed by a tab. A row always has twenty fields, so `data` is never
        // empty when the next line turns the row's last tab into the line feed that ends it.
        for (const std::string& field : fields) {
            data += field;
            data += '\t';
        }
        data.back() = '\n';
    }
    server.Run("INSERT INTO wspr.rx FORMAT TabSeparated", data);
}

// Static, so it is computed once per process and rows made on both sides of midnight UTC share one
// day.
std::string WsprRxRowsDay() {
    static const std::string day = WsprRxTimeDaysAgo(1, 0, 0).substr(0, 10);
    return day;
}

// The minute also becomes the id, so rows of different minutes have different ids; minute 75 gives
// " 13:15:00".
WsprRxRow WsprRxRowAt(int minute, int band, const std::string& tx, const std::string& rx) {
    WsprRxRow row;
    row.id = static_cast<std::uint64_t>(minute);
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d:00", 12 + minute / 60, minute % 60);
    row.time = WsprRxRowsDay() + time;
    row.band = band;
    row.tx_sign = tx;
    row.rx_sign = rx;
    return row;
}

// The time has no seconds, unlike the row's " 12:MM:00". The band is not in the line, which is why
// one line stands for a row of any band.
std::string SpotLineOfRowAt(int minute, const std::string& tx, const std::string& rx) {
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d", 12 + minute / 60, minute % 60);
    return WsprRxRowsDay() + time + ";" + tx + ";14.097050;-21;0;FN42;37;5;" + rx +
           ";JO59jw;5678;3528";
}

// Only the date comes from the clock moved back by days*86400 seconds; hour and minute are the
// arguments, and seconds are always 00.
std::string WsprRxTimeDaysAgo(int days, int hour, int minute) {
    const std::time_t then =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - days * 86400;
    std::tm utc{};
    gmtime_r(&then, &utc);
    char time[80];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:00", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, hour, minute);
    return time;
}

// Unlike WsprRxTimeDaysAgo, the hour and minute here come from the moved-back clock as well;
// seconds are always 00.
std::string WsprRxTimeHoursAgo(int hours) {
    const std::time_t then =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - hours * 3600;
    std::tm utc{};
    gmtime_r(&then, &utc);
    char time[80];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:00", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min);
    return time;
}

// The minute is the number of rows already in `rows`, so each spot gets its own id and the minute
// rows.size() % 60. The returned reference points into `rows` and holds only until the next add
// reallocates the vector.
WsprRxRow& AddPathSpot(std::vector<WsprRxRow>& rows, int days, int hour, int snr, int power) {
    const int minute = static_cast<int>(rows.size());
    WsprRxRow row = WsprRxRowAt(minute, 14, "K1ABC", "QQ9ZZ");
    row.time = WsprRxTimeDaysAgo(days, hour, minute % 60);
    row.snr = snr;
    row.power = power;
    return rows.emplace_back(std::move(row));
}

std::vector<WsprRxRow> ThirtyDaysOfAPath() {
    std::vector<WsprRxRow> rows;
    // snr - power for these four: -13-37 = -50, -23-37 = -60, -18-37 = -55, -21-37 = -58.
    AddPathSpot(rows, 2, 3, -13, 37);
    AddPathSpot(rows, 3, 3, -23, 37);
    AddPathSpot(rows, 9, 3, -18, 37);
    AddPathSpot(rows, 28, 3, -21, 37);
    for (int i = 0; i < 10; ++i) {
        // i = 0 gives -21-30 = -51 one day ago; i = 9 gives -30-30 = -60 ten days ago.
        AddPathSpot(rows, 1 + i, 22, -21 - i, 30);
    }
    // -10-37 = -47, lying 40 days back, where a query over the last 30 days must not see it.
    AddPathSpot(rows, 40, 5, -10, 37);
    return rows;
}
