// SPDX-License-Identifier: GPL-3.0-or-later
// The link calculation: the SNR the user's own station would give over a
// spotted path, its margin over the mode's requirement, the verdict, and the
// texts that report them. It does not show anything; the window does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/link_state.h"

enum class Verdict { No, Maybe, Yes };

// Sets state.CalculatedSnr from the stored inputs and returns the margin
// (calculated SNR minus the mode's requirement).
int32_t CalculateMargin(LinkState& state);

// No below 0 dB; Maybe from 0 to 5 dB (0 is a marginal path, the requirement
// met exactly); Yes from 6 dB.
Verdict VerdictForMargin(int32_t margin);

// "Calculated SNR for WSPR: 25dB": the margin, named after the mode text.
std::string CalculatedSnrText(std::string_view modeText, int32_t margin);

// The result for a typed mode that names none of the modes, which has no
// requirement to compare with: "Calculated SNR for FT8: unknown mode".
std::string CalculatedSnrUnknownModeText(std::string_view modeText);

// The required-SNR caption at window creation, which names the mode:
// "Required SNR for  WSPR: -27dB".
std::string RequiredSnrStartText(std::string_view modeText, int32_t requiredSnr);

// The required-SNR caption after a mode change: "Required SNR: 10dB".
std::string RequiredSnrText(int32_t requiredSnr);

// The required-SNR caption while the mode text names none of the modes.
std::string RequiredSnrUnknownText();
