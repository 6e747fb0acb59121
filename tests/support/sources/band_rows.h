// SPDX-License-Identifier: GPL-3.0-or-later
// A band named by its label for a test, found in the band table: its row (of kBands and the
// openings grid) and its item in the band list. A test says which band it means, not where the
// table holds it today, so a band added to the table moves no test.
#pragma once

#include <cstddef>
#include <string_view>

#include "sources/bands.h"

// The row of the band `label` ("20m"); the label must be the table's.
constexpr std::size_t BandRow(std::string_view label) {
    return BandIndexOfLabel(label).value();
}

// The band list's item of the band `label`.
constexpr int BandItem(std::string_view label) {
    return BandListIndexOf(BandRow(label));
}
