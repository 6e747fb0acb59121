// SPDX-License-Identifier: GPL-3.0-or-later
// Link arithmetic in whole decibels and the texts that report it.
#include "calc/link_calculation.h"

// Each decibel of extra power or gain on the user's side adds one decibel to the reported SNR.
// CalculatedSnr is stored before the margin is returned, so callers can read both. Example:
// reported -10, own 30 dBm against the spot's 37, gains 2 and 0, required -27: SNR -15, margin 12.
int32_t CalculateMargin(LinkState& state) {
    state.CalculatedSnr =
        state.ReportedSnr + (state.TxPower - state.SpotTxPower) + (state.TxGain - state.SpotGain);
    return state.CalculatedSnr - state.RequiredSnr;
}

Verdict VerdictForMargin(int32_t margin) {
    // A margin of 0 meets the requirement exactly and is Maybe. -1 is No, 5 is Maybe and 6 is the
    // first Yes.
    if (margin < 0) {
        return Verdict::No;
    }
    if (margin >= 6) {
        return Verdict::Yes;
    }
    return Verdict::Maybe;
}

std::string CalculatedSnrText(std::string_view modeText, int32_t margin) {
    return "Calculated SNR for " + std::string(modeText) + ": " + std::to_string(margin) + "dB";
}

std::string CalculatedSnrUnknownModeText(std::string_view modeText) {
    return "Calculated SNR for " + std::string(modeText) + ": unknown mode";
}

std::string RequiredSnrStartText(std::string_view modeText, int32_t requiredSnr) {
    return "Required SNR for  " + std::string(modeText) + ": " + std::to_string(requiredSnr) + "dB";
}

std::string RequiredSnrText(int32_t requiredSnr) {
    return "Required SNR: " + std::to_string(requiredSnr) + "dB";
}

std::string RequiredSnrUnknownText() {
    return "Required SNR: unknown";
}
