// SPDX-License-Identifier: GPL-3.0-or-later
// A plain row extraction that follows the rules step by step, one std::string per line, for the
// tests and the fuzzer to check the program's single-pass extraction against. Not for the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The page's lines, broken byte by byte at CR, LF or CR LF after the byte-order mark (which the
// program's PageText deals with: its tests are its own).
std::vector<std::string> ReferencePageLines(std::string_view pageBytes);

// For each page line: take it as an even row if it holds the even-row marker, then take what is
// left as an odd row if it holds the odd-row marker.
std::vector<std::string> ReferenceSpotLines(const std::vector<std::string>& pageLines);
