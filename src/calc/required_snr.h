// SPDX-License-Identifier: GPL-3.0-or-later
// The SNR each operating mode needs, indexed by the mode's position in the mode
// selector. It only answers look-ups; choosing the mode is the window's job.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::array<std::string_view, 7> ModeNames = {"WSPR", "JT65", "Olivia", "PSK31",
                                                              "CW",   "RTTY", "SSB"};

inline constexpr std::array<int32_t, 7> RequiredSnrTable = {-27, -24, -17, -7, -1, 5, 10};

// The mode list's item at start: WSPR.
inline constexpr int kStartModeIndex = 0;

// The reference list of the thresholds as the window has always shown them, a heading first.
inline constexpr std::array<std::string_view, 8> kThresholdListItems = {
    "Threshold levels", "WSPR - 27dB", "JT65 -24 dB", "Olivia -17 dB",
    "PSK31 -7 dB",      "CW -1 dB",    "RTTY +5 dB",  "SSB +10 dB"};

// The requirement at a selector index; empty for any index outside the table
// (such as -1, "no item selected").
std::optional<int32_t> RequiredSnrAt(int index);

// The requirement of the mode whose name equals `text` ignoring letter case;
// empty when no mode has that name.
std::optional<int32_t> RequiredSnrForName(std::string_view text);

// The requirement of the mode the selector holds: the selected item's, or,
// once the user has typed (no item selected, index -1), the mode the typed
// text names ignoring letter case; empty when it names none.
std::optional<int32_t> RequiredSnrForMode(int index, std::string_view text);
