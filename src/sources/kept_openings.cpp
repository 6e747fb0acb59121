// SPDX-License-Identifier: GPL-3.0-or-later
// The kept openings' text: a header, one line per band, way and hour with spots, one per band, way
// and hour compared, and an end mark.
#include "sources/kept_openings.h"

#include <vector>

#include "calc/locator_area.h"
#include "sources/kept_text.h"

namespace {

constexpr std::string_view kFirstLine = "Linkwise kept openings 1";
constexpr std::string_view kEndLine = "end";
constexpr std::array<std::string_view, 2> kWays{"A>B", "B>A"};
constexpr std::string_view kNewestKey = "newest";
constexpr std::string_view kComparedWord = "compared";

// A field or square as the window shows it: upper case, nothing around it.
bool IsShownArea(std::string_view text) {
    return LocatorArea(text) == text;
}

bool IsSpan(int span) {
    return span >= 0 && span < static_cast<int>(kOpeningsSpans.size());
}

template <typename List>
std::optional<size_t> IndexIn(const List& list, std::string_view word) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == word) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> BandIndex(std::string_view label) {
    for (size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].label == label) {
            return i;
        }
    }
    return std::nullopt;
}

// "compared 20m A>B 21 9 5 4 7": band, way, hour, usual paths, heard paths, delta, recent paths.
void AppendComparisons(std::string& text, const BandWayComparisons& comparisons) {
    for (size_t band = 0; band < kBands.size(); ++band) {
        for (size_t way = 0; way < kWays.size(); ++way) {
            for (size_t hour = 0; hour < kHoursPerDay; ++hour) {
                const HourComparison& c = comparisons[band][way][hour];
                if (c == HourComparison{}) {
                    continue;
                }
                text.append(kComparedWord).append(" ").append(kBands[band].label).append(" ");
                text.append(kWays[way]);
                for (const int64_t number :
                     {static_cast<int64_t>(hour), static_cast<int64_t>(c.usualPaths),
                      static_cast<int64_t>(c.heardPaths), c.delta,
                      static_cast<int64_t>(c.recentPaths)}) {
                    text.append(" ").append(std::to_string(number));
                }
                text.append("\n");
            }
        }
    }
}

// Reads a figures line ("20m A>B 14 11 -5 3 11") or a comparison line ("compared 20m A>B 21 9 5 4
// 7") into `result`; false for any other line.
bool ReadLine(std::string_view line, OpeningsResult& result) {
    const std::vector<std::string_view> words = KeptWords(line);
    const bool compared = !words.empty() && words[0] == kComparedWord;
    if (words.size() != (compared ? 8u : 7u)) {
        return false;
    }
    const size_t first = compared ? 1 : 0;
    const auto band = BandIndex(words[first]);
    const auto way = IndexIn(kWays, words[first + 1]);
    const auto hour = KeptNumber<int>(words[first + 2]);
    if (!band || !way || !hour || *hour < 0 || *hour >= kHoursPerDay) {
        return false;
    }
    // The four numbers after band, way and hour: count, p10, median and p90, or usual paths,
    // heard paths, delta and recent paths.
    const auto a = KeptNumber<int>(words[first + 3]);
    const auto b = KeptNumber<int64_t>(words[first + 4]);
    const auto c = KeptNumber<int64_t>(words[first + 5]);
    const auto d = KeptNumber<int64_t>(words[first + 6]);
    if (!a || !b || !c || !d) {
        return false;
    }
    const size_t at = static_cast<size_t>(*hour);
    if (compared) {
        // Numbers that do not fit the comparison's counts are not written back alike.
        result.comparisons[*band][*way][at] = {*a, static_cast<int>(*b), *c, static_cast<int>(*d)};
        return *a >= 0 && *b >= 0 && *b <= *a && *b <= *d && (*a > 0 || *d > 0);
    }
    result.figures[*band][*way][at] = {*a, *b, *c, *d};
    return *a > 0 && *b <= *c && *c <= *d;
}

}  // namespace

std::string KeptOpeningsText(const KeptOpenings& kept) {
    std::string text;
    text.append(kFirstLine).append("\n");
    text.append("from ").append(kept.result.from).append("\n");
    text.append("to ").append(kept.result.to).append("\n");
    text.append("span ").append(std::to_string(kept.result.span)).append("\n");
    text.append("arrived ").append(std::to_string(kept.arrived)).append("\n");
    if (kept.result.newestSpot) {
        text.append(kNewestKey).append(" ").append(std::to_string(*kept.result.newestSpot));
        text.append("\n");
    }
    for (size_t band = 0; band < kBands.size(); ++band) {
        for (size_t way = 0; way < kWays.size(); ++way) {
            for (size_t hour = 0; hour < kHoursPerDay; ++hour) {
                const HourFigures& f = kept.result.figures[band][way][hour];
                if (f.count == 0) {
                    continue;
                }
                text.append(kBands[band].label).append(" ").append(kWays[way]);
                for (const int64_t number :
                     {static_cast<int64_t>(hour), static_cast<int64_t>(f.count), f.p10, f.median,
                      f.p90}) {
                    text.append(" ").append(std::to_string(number));
                }
                text.append("\n");
            }
        }
    }
    AppendComparisons(text, kept.result.comparisons);
    text.append(kEndLine).append("\n");
    return text;
}

std::optional<KeptOpenings> ReadKeptOpenings(std::string_view text) {
    if (text.size() > kKeptOpeningsMaxBytes) {
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = KeptLines(text);
    if (lines.size() < 6 || lines[0] != kFirstLine || lines.back() != kEndLine) {
        return std::nullopt;
    }
    KeptOpenings kept;
    const auto from = KeptValueOf(lines[1], "from");
    const auto to = KeptValueOf(lines[2], "to");
    const auto span = KeptValueOf(lines[3], "span");
    const auto arrived = KeptValueOf(lines[4], "arrived");
    if (!from || !to || !span || !arrived || !IsShownArea(*from) || !IsShownArea(*to)) {
        return std::nullopt;
    }
    kept.result.from = *from;
    kept.result.to = *to;
    const auto spanIndex = KeptNumber<int>(*span);
    const auto arrivedAt = KeptNumber<int64_t>(*arrived);
    if (!spanIndex || !IsSpan(*spanIndex) || !arrivedAt) {
        return std::nullopt;
    }
    kept.result.span = *spanIndex;
    kept.arrived = *arrivedAt;
    size_t next = 5;
    if (const auto newest = KeptValueOf(lines[next], kNewestKey)) {
        kept.result.newestSpot = KeptNumber<int64_t>(*newest);
        if (!kept.result.newestSpot) {
            return std::nullopt;
        }
        ++next;
    }
    for (size_t i = next; i + 1 < lines.size(); ++i) {
        if (!ReadLine(lines[i], kept.result)) {
            return std::nullopt;
        }
    }
    // Only the program's own writing: the same figures written again give the same text, so a
    // line out of order, twice, or with a number spelled otherwise ("+3", "03") is refused.
    if (KeptOpeningsText(kept) != text) {
        return std::nullopt;
    }
    return kept;
}

std::optional<std::string> KeptOpeningsFileName(std::string_view from, std::string_view to,
                                                int span) {
    if (!IsShownArea(from) || !IsShownArea(to) || !IsSpan(span)) {
        return std::nullopt;
    }
    std::string name = std::string(from) + "-" + std::string(to) + "-";
    for (const char c : OpeningsSpanAt(span).label) {
        if (c != ' ') {
            name += c;
        }
    }
    return name + ".openings";
}

std::string SavedAtText(int64_t arrived) {
    return "Saved at " + UtcMinuteText(arrived);
}

std::string SavedOpeningsCaption(const KeptOpenings& kept) {
    return SavedAtText(kept.arrived) + ": " + OpeningsSpotsText(kept.result);
}
