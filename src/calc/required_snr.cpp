// SPDX-License-Identifier: GPL-3.0-or-later
// Look-ups into the mode requirement table that never step outside it.
#include "calc/required_snr.h"

#include <cstddef>

#include "text/ascii_case.h"

// The index is checked at both ends before the cast to size_t, so -1 or any other negative value
// cannot wrap round into a huge index that would pass the size test.
std::optional<int32_t> RequiredSnrAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= RequiredSnrTable.size()) {
        return std::nullopt;
    }
    return RequiredSnrTable[static_cast<std::size_t>(index)];
}

std::optional<int32_t> RequiredSnrForName(std::string_view text) {
    // ModeNames and RequiredSnrTable are in the same order, so the first matching name's index
    // picks its threshold; "cw" matches "CW" at 4 and gives -1.
    for (std::size_t i = 0; i < ModeNames.size(); ++i) {
        if (EqualsIgnoringAsciiCase(ModeNames[i], text)) {
            return RequiredSnrTable[i];
        }
    }
    return std::nullopt;
}

std::optional<int32_t> RequiredSnrForMode(int index, std::string_view text) {
    return index >= 0 ? RequiredSnrAt(index) : RequiredSnrForName(text);
}
