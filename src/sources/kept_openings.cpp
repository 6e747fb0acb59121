// SPDX-License-Identifier: GPL-3.0-or-later
// The kept openings' text: a header, one line per band, way and hour with spots, the comparisons
// with the usual, and an end mark.
#include "sources/kept_openings.h"

#include <vector>

#include "sources/kept_text.h"

namespace {

// How a file names its span: by what it means ("span 30 days"), or, as the program wrote before,
// by the Days list's position ("span 2"). Each has a first line of its own; files of either are
// read, and only the first is written. Only the first keeps the newest spot's time and the
// comparisons with the usual.
enum class SpanNamed { ByMeaning, ByPosition };
constexpr std::string_view kFirstLine = "Linkwise kept openings 2";
constexpr std::string_view kFirstLineByPosition = "Linkwise kept openings 1";
constexpr std::string_view kEndLine = "end";
constexpr std::string_view kNewestKey = "newest";
constexpr std::string_view kComparedWord = "compared";
constexpr std::array<std::string_view, 2> kWays{"A>B", "B>A"};

// The area of a field or square written as shown: upper case, nothing around it.
std::optional<LocatorArea> ShownArea(std::optional<std::string_view> text) {
    std::optional<LocatorArea> area = text ? LocatorArea::Of(*text) : std::nullopt;
    if (!area || area->Text() != *text) {
        return std::nullopt;
    }
    return area;
}

bool IsSpan(int span) {
    return span >= 0 && span < static_cast<int>(kOpeningsSpans.size());
}

// "30 days", "24 hours": the span by what it means, apart from how the Days list words it.
std::string SpanWords(int span) {
    const OpeningsSpan& meaning = OpeningsSpanAt(span);
    return std::to_string(meaning.count) + (meaning.unit == "HOUR" ? " hours" : " days");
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

// " 14 11 -5 3 11" after a line's band and way.
void AppendNumbers(std::string& text, std::initializer_list<int64_t> numbers) {
    for (const int64_t number : numbers) {
        text.append(" ").append(std::to_string(number));
    }
    text.append("\n");
}

// "20m A>B 14 11 -5 3 11": band, way, hour, count, 10th, median and 90th percentile.
void AppendFigures(std::string& text, const BandWayFigures& figures) {
    for (size_t band = 0; band < kBands.size(); ++band) {
        for (size_t way = 0; way < kWays.size(); ++way) {
            for (size_t hour = 0; hour < kHoursPerDay; ++hour) {
                const HourFigures& f = figures[band][way][hour];
                if (f.count != 0) {
                    text.append(kBands[band].label).append(" ").append(kWays[way]);
                    AppendNumbers(text,
                                  {static_cast<int64_t>(hour), f.count, f.p10, f.median, f.p90});
                }
            }
        }
    }
}

// "compared 20m A>B 21 9 5 4 7": band, way, hour, usual paths, heard paths, delta, recent paths.
void AppendComparisons(std::string& text, const BandWayComparisons& comparisons) {
    for (size_t band = 0; band < kBands.size(); ++band) {
        for (size_t way = 0; way < kWays.size(); ++way) {
            for (size_t hour = 0; hour < kHoursPerDay; ++hour) {
                const HourComparison& c = comparisons[band][way][hour];
                if (!(c == HourComparison{})) {
                    text.append(kComparedWord).append(" ").append(kBands[band].label);
                    text.append(" ").append(kWays[way]);
                    AppendNumbers(text, {static_cast<int64_t>(hour), c.usualPaths, c.heardPaths,
                                         c.delta, c.recentPaths});
                }
            }
        }
    }
}

// The text of `kept` with its span named `named`.
std::string TextOf(const KeptOpenings& kept, SpanNamed named) {
    const bool byMeaning = named == SpanNamed::ByMeaning;
    std::string text;
    text.append(byMeaning ? kFirstLine : kFirstLineByPosition).append("\n");
    text.append("from ").append(kept.result.from.Text()).append("\n");
    text.append("to ").append(kept.result.to.Text()).append("\n");
    text.append("span ")
        .append(byMeaning ? SpanWords(kept.result.span) : std::to_string(kept.result.span))
        .append("\n");
    text.append("arrived ").append(std::to_string(kept.arrived)).append("\n");
    if (byMeaning && kept.result.newestSpot) {
        text.append(kNewestKey).append(" ").append(std::to_string(*kept.result.newestSpot));
        text.append("\n");
    }
    AppendFigures(text, kept.result.figures);
    if (byMeaning) {
        AppendComparisons(text, kept.result.comparisons);
    }
    text.append(kEndLine).append("\n");
    return text;
}

// The span a file names as `named`.
std::optional<int> SpanNamedAs(std::string_view words, SpanNamed named) {
    if (named == SpanNamed::ByPosition) {
        const std::optional<int> span = KeptNumber<int>(words);
        return span && IsSpan(*span) ? span : std::nullopt;
    }
    for (int span = 0; span < static_cast<int>(kOpeningsSpans.size()); ++span) {
        if (SpanWords(span) == words) {
            return span;
        }
    }
    return std::nullopt;
}

// The openings of the header lines (from, to, span, arrived) with no figures yet.
std::optional<KeptOpenings> ReadHeader(const std::vector<std::string_view>& lines,
                                       SpanNamed named) {
    const auto from = ShownArea(KeptValueOf(lines[1], "from"));
    const auto to = ShownArea(KeptValueOf(lines[2], "to"));
    const auto spanWords = KeptValueOf(lines[3], "span");
    const auto arrived = KeptValueOf(lines[4], "arrived");
    const auto span = spanWords ? SpanNamedAs(*spanWords, named) : std::nullopt;
    const auto arrivedAt = arrived ? KeptNumber<int64_t>(*arrived) : std::nullopt;
    if (!from || !to || !span || !arrivedAt) {
        return std::nullopt;
    }
    return KeptOpenings{{*from, *to, *span}, *arrivedAt};
}

// Adds a figures line ("20m A>B 14 11 -5 3 11") or a comparison line ("compared 20m A>B 21 9 5 4
// 7") to `kept`; false for any other line.
bool ReadLine(std::string_view line, KeptOpenings& kept) {
    const std::vector<std::string_view> words = KeptWords(line);
    const bool compared = !words.empty() && words[0] == kComparedWord;
    if (words.size() != (compared ? 8u : 7u)) {
        return false;
    }
    const size_t first = compared ? 1 : 0;
    const auto band = BandIndexOfLabel(words[first]);
    const auto way = IndexIn(kWays, words[first + 1]);
    const auto hour = KeptNumber<int>(words[first + 2]);
    // The four numbers after band, way and hour: count, p10, median and p90, or usual paths,
    // heard paths, delta and recent paths.
    const auto a = KeptNumber<int>(words[first + 3]);
    const auto b = KeptNumber<int64_t>(words[first + 4]);
    const auto c = KeptNumber<int64_t>(words[first + 5]);
    const auto d = KeptNumber<int64_t>(words[first + 6]);
    if (!band || !way || !hour || !a || !b || !c || !d || *hour < 0 || *hour >= kHoursPerDay) {
        return false;
    }
    const size_t at = static_cast<size_t>(*hour);
    if (compared) {
        // Numbers that do not fit the comparison's counts are not written back alike.
        kept.result.comparisons[*band][*way][at] = {*a, static_cast<int>(*b), *c,
                                                    static_cast<int>(*d)};
        return *a >= 0 && *b >= 0 && *b <= *a && *b <= *d && (*a > 0 || *d > 0);
    }
    const HourFigures figures{*a, *b, *c, *d};
    if (!IsFiguresRow(*hour, figures)) {
        return false;
    }
    kept.result.figures[*band][*way][at] = figures;
    return true;
}

}  // namespace

std::string KeptOpeningsText(const KeptOpenings& kept) {
    return TextOf(kept, SpanNamed::ByMeaning);
}

std::optional<KeptOpenings> ReadKeptOpenings(std::string_view text) {
    if (text.size() > kKeptOpeningsMaxBytes) {
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = KeptLines(text);
    if (lines.size() < 6 || lines.back() != kEndLine ||
        (lines[0] != kFirstLine && lines[0] != kFirstLineByPosition)) {
        return std::nullopt;
    }
    const SpanNamed named = lines[0] == kFirstLine ? SpanNamed::ByMeaning : SpanNamed::ByPosition;
    std::optional<KeptOpenings> kept = ReadHeader(lines, named);
    size_t next = 5;
    if (kept && named == SpanNamed::ByMeaning) {
        if (const auto newest = KeptValueOf(lines[next], kNewestKey)) {
            kept->result.newestSpot = KeptNumber<int64_t>(*newest);
            if (!kept->result.newestSpot) {
                return std::nullopt;
            }
            ++next;
        }
    }
    for (size_t i = next; kept && i + 1 < lines.size(); ++i) {
        if (!ReadLine(lines[i], *kept)) {
            kept.reset();
        }
    }
    // Only the program's own writing: the same figures written again give the same text, so a
    // line out of order, twice, or with a number spelled otherwise ("+3", "03") is refused.
    if (!kept || TextOf(*kept, named) != text) {
        return std::nullopt;
    }
    return kept;
}

std::optional<std::string> KeptOpeningsFileName(const LocatorArea& from, const LocatorArea& to,
                                                int span) {
    if (!IsSpan(span)) {
        return std::nullopt;
    }
    std::string name = from.Text() + "-" + to.Text() + "-";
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
