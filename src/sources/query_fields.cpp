// SPDX-License-Identifier: GPL-3.0-or-later
// The line-count list's values for each source.
#include "sources/query_fields.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> kLineLimits = {"25",  "50",  "75",  "100",
                                                         "150", "200", "250", "500"};

}  // namespace

std::string LineLimitAt(int index) {
    // A negative index (-1 when the list was typed into) or one at or past the eighth item gives
    // an empty limit instead of reading outside the table.
    if (index < 0 || static_cast<std::size_t>(index) >= kLineLimits.size()) {
        return {};
    }
    return std::string(kLineLimits[static_cast<std::size_t>(index)]);
}

int WsprLiveLineLimitAt(int index) {
    const std::string limit = LineLimitAt(index);
    // An empty limit means no item was chosen, so wspr.live is asked for 100 rows; otherwise the
    // item's digits, e.g. index 2 gives "75" and so 75.
    return limit.empty() ? kWsprLiveTypedLineLimit : std::stoi(limit);
}
