// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the table rows of a spot database page into spot lines.
//
// A spot line is the cell texts of one row separated by ";". The extraction works on each page
// line by fixed markers and fixed lengths: a line holding a row marker loses the marker's length
// from its start, every cell boundary and its last 16 bytes. Lengths count bytes of the page as
// it arrived, whatever its encoding. It does not parse HTML, decode entities, check the cells or
// make the spot lines displayable; lines without a marker are skipped.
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

// Every spot line of a downloaded page, from its bytes as they arrived: the page is split into
// lines as the page buffer splits it (byte-order mark, CR, LF, CR LF) and each line goes through
// ExtractSpotLinesFromPageLine.
SpotLines ExtractSpotLinesFromPage(std::string_view pageBytes);

// Appends the spot lines of one page line: none, or one, or two when the line also still holds an
// odd-row marker after the even-row edits.
void ExtractSpotLinesFromPageLine(std::string_view pageLine, SpotLines& spotLines);

// The spot lines of page lines already split, as the page buffer holds them.
SpotLines ExtractSpotLines(const std::vector<std::string>& pageLines);
