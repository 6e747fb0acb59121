// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the table rows of a spot database page into spot lines.
//
// A spot line is the cell texts of one row separated by ";". The extraction works on each page
// line by fixed markers and fixed lengths: a line holding a row marker loses the marker's length
// from its start, every cell boundary and its last 16 bytes. Lengths count bytes of the page as
// it arrived, whatever its encoding. It does not parse HTML, decode entities, check the cells or
// make the spot lines displayable; lines without a marker are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spotlog/spot_lines.h"

// Every spot line of a downloaded page, from its bytes as they arrived: the page is split into
// lines as the page buffer splits it (byte-order mark, CR, LF, CR LF) and each line goes through
// ExtractSpotLinesFromPageLine.
SpotLines ExtractSpotLinesFromPage(std::string_view pageBytes);

// Appends the spot lines of one page line: none, or one, or two when the line also still holds an
// odd-row marker after the even-row edits.
void ExtractSpotLinesFromPageLine(std::string_view pageLine, SpotLines& spotLines);

// The spot lines of page lines already split, as the page buffer holds them.
SpotLines ExtractSpotLines(const std::vector<std::string>& pageLines);
