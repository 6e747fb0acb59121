// SPDX-License-Identifier: GPL-3.0-or-later
// A band row as kBands holds them, compiled by the test
// Bands.RowWithoutWsprLiveNumberDoesNotCompile: with all three values it compiles, and with
// wspr.live's number left out it must not.
#include <array>

#include "sources/bands.h"

constexpr std::array<Band, 2> kRows{{
    {"4m", "4", 70},
#ifdef LEAVE_OUT_WSPR_LIVE_NUMBER
    {"2m", "2"},
#else
    {"2m", "2", 144},
#endif
}};

int main() {
    return kRows[1].wsprLive == 144 ? 0 : 1;
}
