// SPDX-License-Identifier: GPL-3.0-or-later
// Station: my station as every verdict of the program judges it (callsign, locator area, power,
// antenna gains, mode and its threshold level), and the margin offset it gives a spot's figure.
// It holds no spot: the reported SNR and the spot's power stay with the calculation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Station {
    std::string callsign;              // own callsign as typed; empty until the user gives it
    std::string area;                  // own locator area as typed (the openings' From)
    int32_t txPower = 0;               // dBm, own transmitter power
    int32_t txGain = 0;                // dB, own antenna gain
    int32_t spotGain = 0;              // dB, the spot station's antenna gain
    std::string mode;                  // the mode as the mode list shows it
    std::optional<int32_t> threshold;  // the mode's required SNR; nothing for a mode none names
    bool operator==(const Station&) const = default;
};

// txPower + txGain - spotGain - threshold, what turns a spot's figure (SNR - power) into its
// margin; nothing for a mode without a threshold.
std::optional<int64_t> MarginOffsetOf(const Station& station);
