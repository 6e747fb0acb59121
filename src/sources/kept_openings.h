// SPDX-License-Identifier: GPL-3.0-or-later
// Openings kept for use without a network: one Get openings' figures with its areas, its span and
// the UTC time it arrived, as the text of a file of its own, and the text read back. A text is
// read only when it is exactly what KeptOpeningsText wrote (cut, spoilt or foreign text gives
// nothing), and file names are made only from checked areas. Nothing here touches a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/margin_spread.h"
#include "sources/bands.h"

// Each band's figures (in kBands' order), from A to B and from B to A, by UTC hour.
using KeptFigures = std::array<std::array<DayFigures, 2>, kBands.size()>;

// How many spans Get openings knows (24 hours, 7 days, 30 days).
inline constexpr int kKeptSpans = 3;

struct KeptOpenings {
    std::string from;     // A, a field or square as shown ("FN42", "JO")
    std::string to;       // B
    int span = 0;         // 0 ... kKeptSpans - 1
    int64_t arrived = 0;  // seconds since 1970-01-01 00:00 UTC
    KeptFigures figures{};
    bool operator==(const KeptOpenings&) const = default;
};

std::string KeptOpeningsText(const KeptOpenings& kept);

// The openings of a text KeptOpeningsText wrote; nothing for any other text.
std::optional<KeptOpenings> ReadKeptOpenings(std::string_view text);

// "FN42-JO-30days.openings": the file of these areas and span; nothing unless both are a field or
// a square written as shown (upper case) and the span is known.
std::optional<std::string> KeptOpeningsFileName(std::string_view from, std::string_view to,
                                                int span);

// "Saved at 2026-12-14 19:55 UTC".
std::string SavedAtText(int64_t arrived);

// A kept file is never larger than this; a larger one is no kept file.
inline constexpr size_t kKeptOpeningsMaxBytes = 256 * 1024;
