// SPDX-License-Identifier: GPL-3.0-or-later
// Spot database pages in the legacy HTML form, for tests and benchmarks.
//
// The pages are built from seeded, varied spot rows, so the same arguments give
// the same bytes every time; the expected spot line of each row comes with
// them. This is a page maker only: it serves nothing and parses nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cell texts of one table row, in table order.
struct SpotRow {
    std::string date;       // "2026-12-14 04:32"
    std::string call;       // spotted station, sometimes with "/"
    std::string frequency;  // MHz, "14.097071"
    std::string snr;        // dB, -30 to 10
    std::string drift;      // Hz per minute, -1 to 1
    std::string grid;       // spotted station's locator
    std::string dbm;        // power with its sign, "+37"
    std::string watts;      // the same power in watts, "5.012"
    std::string reporter;
    std::string reporterGrid;
    std::string km;
    std::string mi;
    std::string mode;     // "2"
    std::string version;  // reporter's software version; empty for some rows
};

inline constexpr uint64_t kDefaultSpotPageSeed = 20261214;

// Newest first, as the spot database sorts them.
std::vector<SpotRow> MakeSpotRows(int count, uint64_t seed = kDefaultSpotPageSeed);

// The row's line of the page, without a line break. Row 0 of a page is an
// even row, row 1 odd, and so on.
std::string SpotRowHtml(const SpotRow& row, bool evenRow);

// The spot line the row should give: its cells joined by ";".
std::string ExpectedSpotLine(const SpotRow& row);

// A whole page: head, styles, some text, the table with two header rows and
// one line per spot row, then the foot. Every line, the last included, ends
// with lineBreak.
std::string MakeSpotPage(const std::vector<SpotRow>& rows, std::string_view lineBreak = "\n");

std::string MakeSpotPage(int rows, uint64_t seed = kDefaultSpotPageSeed,
                         std::string_view lineBreak = "\n");
