// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the spot lines out of their one buffer.
#include "spotlog/spot_lines.h"

std::string_view SpotLines::operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

// Each view points into text_, so it stays usable only while this object is unchanged.
std::vector<std::string_view> SpotLines::Views() const {
    std::vector<std::string_view> views;
    views.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        views.push_back((*this)[i]);
    }
    return views;
}

std::vector<std::string> SpotLines::Strings() const {
    const std::vector<std::string_view> views = Views();
    return std::vector<std::string>(views.begin(), views.end());
}
