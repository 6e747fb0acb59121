// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of wspr.live's spot reply, written once: the SELECT asks for them in the list's
// order, and the reply's rows are read through the same list, each column for what its row says
// it is. A column renamed, added or moved here changes both, so no column can be read as another.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// What a spot line takes from a column.
enum class SpotField {
    Time,          // DateTime "YYYY-MM-DD hh:mm:ss"
    Spotted,       // the spotted callsign (String)
    Hertz,         // the frequency in Hz (UInt64)
    Snr,           // dB (Int8)
    Drift,         // Hz per minute (Int8)
    SpottedGrid,   // the spotted station's locator (String)
    Dbm,           // the power (Int8)
    Reporter,      // the reporter's callsign (String)
    ReporterGrid,  // the reporter's locator (String)
    Km,            // the distance (UInt16)
};
inline constexpr std::size_t kSpotFieldCount = 10;

struct SpotColumn {
    std::string_view sql;  // the column as the SELECT names it
    SpotField field;       // what the reader takes it for
};

// The columns asked of wspr.rx, in the reply's order.
inline constexpr std::array<SpotColumn, kSpotFieldCount> kSpotColumns{{
    {"time", SpotField::Time},
    {"tx_sign", SpotField::Spotted},
    {"frequency", SpotField::Hertz},
    {"snr", SpotField::Snr},
    {"drift", SpotField::Drift},
    {"tx_loc", SpotField::SpottedGrid},
    {"power", SpotField::Dbm},
    {"rx_sign", SpotField::Reporter},
    {"rx_loc", SpotField::ReporterGrid},
    {"distance", SpotField::Km},
}};

// True when `columns` names each field exactly once.
constexpr bool HasEachSpotFieldOnce(std::span<const SpotColumn> columns) {
    std::array<int, kSpotFieldCount> seen{};
    for (const SpotColumn& column : columns) {
        const auto field = static_cast<std::size_t>(column.field);
        if (field >= kSpotFieldCount || seen[field]++ != 0) {
            return false;
        }
    }
    return columns.size() == kSpotFieldCount;
}
static_assert(HasEachSpotFieldOnce(kSpotColumns));

// The SELECT's list of `columns`: "time, tx_sign, ..., distance".
std::string SpotSelectList(std::span<const SpotColumn> columns = kSpotColumns);
