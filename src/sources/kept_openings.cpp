// SPDX-License-Identifier: GPL-3.0-or-later
// The kept openings' text: a header, one line per band, way and hour with spots, and an end mark.
#include "sources/kept_openings.h"

#include <vector>

#include "calc/locator_area.h"
#include "sources/kept_text.h"

namespace {

constexpr std::string_view kFirstLine = "Linkwise kept openings 1";
constexpr std::string_view kEndLine = "end";
constexpr std::array<std::string_view, 2> kWays{"A>B", "B>A"};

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

}  // namespace

std::string KeptOpeningsText(const KeptOpenings& kept) {
    std::string text;
    text.append(kFirstLine).append("\n");
    text.append("from ").append(kept.result.from).append("\n");
    text.append("to ").append(kept.result.to).append("\n");
    text.append("span ").append(std::to_string(kept.result.span)).append("\n");
    text.append("arrived ").append(std::to_string(kept.arrived)).append("\n");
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
    for (size_t i = 5; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> words = KeptWords(lines[i]);
        if (words.size() != 7) {
            return std::nullopt;
        }
        const auto band = BandIndex(words[0]);
        const auto way = IndexIn(kWays, words[1]);
        const auto hour = KeptNumber<int>(words[2]);
        const auto count = KeptNumber<int>(words[3]);
        const auto p10 = KeptNumber<int64_t>(words[4]);
        const auto median = KeptNumber<int64_t>(words[5]);
        const auto p90 = KeptNumber<int64_t>(words[6]);
        if (!band || !way || !hour || *hour < 0 || *hour >= kHoursPerDay || !count || *count <= 0 ||
            !p10 || !median || !p90 || *p10 > *median || *median > *p90) {
            return std::nullopt;
        }
        kept.result.figures[*band][*way][static_cast<size_t>(*hour)] = {*count, *p10, *median,
                                                                        *p90};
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
