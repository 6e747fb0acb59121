// SPDX-License-Identifier: GPL-3.0-or-later
// The margin offset of a station.
#include "calc/station.h"

std::optional<int64_t> MarginOffsetOf(const Station& station) {
    if (!station.threshold) {
        return std::nullopt;
    }
    return int64_t{station.txPower} + station.txGain - station.spotGain - *station.threshold;
}
