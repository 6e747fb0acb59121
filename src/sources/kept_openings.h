// SPDX-License-Identifier: GPL-3.0-or-later
// Openings kept for use without a network: one Get openings' figures, newest spot time and
// comparisons with its areas, its span (by what it means: "span 30 days") and the UTC time it
// arrived, as the text of a file of its own, and the text read back. A text is read only when it is
// exactly what KeptOpeningsText wrote, or what the program wrote before its files named the span
// by meaning (the Days list's position: "span 2") and kept the newest spot time and the
// comparisons, which then read without them; cut, spoilt or foreign text gives nothing. File names
// are made only from checked areas. Nothing here touches a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sources/openings.h"

struct KeptOpenings {
    OpeningsResult result;  // the areas as shown, the span, the figures and the comparisons
    int64_t arrived = 0;    // seconds since 1970-01-01 00:00 UTC
};

std::string KeptOpeningsText(const KeptOpenings& kept);

// The openings of a text KeptOpeningsText wrote, or the program before it; nothing for any other
// text.
std::optional<KeptOpenings> ReadKeptOpenings(std::string_view text);

// "FN42-JO-30days.openings": the file of these areas and span; nothing for a span off the list.
std::optional<std::string> KeptOpeningsFileName(const LocatorArea& from, const LocatorArea& to,
                                                int span);

// "Saved at 2026-12-14 19:55 UTC".
std::string SavedAtText(int64_t arrived);

// "Saved at 2026-12-14 19:55 UTC: 11 spots from FN42 to JO, 1 from JO to FN42; spots to 19:48 UTC".
std::string SavedOpeningsCaption(const KeptOpenings& kept);

// A kept file is never larger than this; a larger one is no kept file.
inline constexpr size_t kKeptOpeningsMaxBytes = 256 * 1024;
