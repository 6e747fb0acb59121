// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a spot line that judging its path needs: SNR, transmitter power and the UTC hour
// of its time stamp. Read as the pick-up reads them but not clamped to any field's range; it
// converts nothing else and judges nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct SpotNumbers {
    int64_t snr = 0;          // field 4, dB
    int64_t power = 0;        // field 7, dBm
    std::optional<int> hour;  // from field 1, "YYYY-MM-DD HH:MM"; empty when it does not read
    bool operator==(const SpotNumbers&) const = default;
};

// Empty when the line does not read as a spot: when the pick-up would stop at a conversion error
// (fewer than seven fields each followed by ";", or an SNR or power that is no integer).
std::optional<SpotNumbers> ReadSpotNumbers(std::string_view line);

// The hour of a time stamp written as the spot database writes it, "2026-12-14 04:32" (month,
// day, hour and minute in their ranges); empty for any other text.
std::optional<int> UtcHourOf(std::string_view timeStamp);
