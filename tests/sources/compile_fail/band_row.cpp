// SPDX-License-Identifier: GPL-3.0-or-later
// Band rows as kBands holds them, compiled by the test
// Bands.RowWithoutWsprLiveNumberDoesNotCompile: with all three values it compiles (the legacy
// page's one may say the page does not offer the band), and with wspr.live's number left out it
// must not.
#include <array>

#include "sources/bands.h"

constexpr std::array<Band, 3> kRows{{
    {"4m", "4", 70},
#ifdef LEAVE_OUT_WSPR_LIVE_NUMBER
    {"2m", "2"},
#else
    {"2m", "2", 144},
#endif
    {"70cm", kNotOnWsprNet, 432},  // a band the legacy page does not offer says so
}};

int main() {
    return kRows[1].wsprLive == 144 && !kRows[2].wsprNet ? 0 : 1;
}
