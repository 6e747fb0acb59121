// SPDX-License-Identifier: GPL-3.0-or-later
// LinkState: the stored inputs of the link calculation and its last result,
// all in whole decibels. It mirrors the window's spin fields but is not read
// back from them; it knows nothing of any window.
#pragma once

#include <cstdint>

struct LinkState {
    int32_t ReportedSnr = 0;    // dB, SNR at which the spot was received
    int32_t SpotTxPower = 0;    // dBm, transmitter power of the spotted station
    int32_t TxPower = 0;        // dBm, the user's transmitter power
    int32_t TxGain = 0;         // dB, the user's antenna gain
    int32_t SpotGain = 0;       // dB, antenna gain of the spotted station
    int32_t RequiredSnr = 0;    // dB, required SNR of the selected mode
    int32_t CalculatedSnr = 0;  // dB, result of the last calculation
};
