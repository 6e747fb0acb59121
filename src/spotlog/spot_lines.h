// SPDX-License-Identifier: GPL-3.0-or-later
// The spot log's lines as the sources deliver them: the cell texts of one spot separated by ";",
// in one buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Spot lines in page order, held one after the other in a single buffer so that a page of many
// rows costs no allocation per line.
class SpotLines {
  public:
    SpotLines() = default;
    // Lines written one after the other into `text`, line i ending at ends[i] (ascending).
    SpotLines(std::string text, std::vector<std::size_t> ends)
        : text_(std::move(text)), ends_(std::move(ends)) {}

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Valid until this changes.
    std::string_view operator[](std::size_t i) const;
    std::vector<std::string_view> Views() const;
    std::vector<std::string> Strings() const;

  private:
    friend class SpotLineWriter;
    std::string text_;
    std::vector<std::size_t> ends_;
};
