// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the fields of a spot line for the calculator.
//
// ReadSpotLineFields takes a spot line apart into the five texts the pick-up
// uses, in the order the window applies them. It knows no window and converts
// nothing: turning the SNR and power into numbers, clamping them to a
// control's range and recalculating are the window's steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts of the fields a pick-up uses: field 2 the callsign, 3 the
// frequency, 4 the SNR, 6 the locator and 7 the power in dBm. A field that
// is missing (no ";" after it) is empty.
struct SpotLineFields {
    std::string callsign;
    std::string frequency;
    std::string snr;
    std::string locator;
    std::string power;

    bool operator==(const SpotLineFields&) const = default;
};

SpotLineFields ReadSpotLineFields(std::string_view line);

// What a spin field shows beside a picked-up value that it had to clamp:
// "The spot reported -33 dB; this field holds -27 to 15 dB".
std::string ClampedValueNote(int64_t reported, int min, int max, std::string_view unit);
