// SPDX-License-Identifier: GPL-3.0-or-later
// The kept openings' text: a header, one line per band, way and hour with spots, and an end mark.
#include "sources/kept_openings.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// How a file names its span: by what it means ("span 30 days"), or, as the program wrote before,
// by the Days list's position ("span 2"). Each has a first line of its own; files of either are
// read, and only the first is written.
enum class SpanNamed { ByMeaning, ByPosition };
constexpr std::string_view kFirstLine = "Linkwise kept openings 2";
constexpr std::string_view kFirstLineByPosition = "Linkwise kept openings 1";
constexpr std::string_view kEndLine = "end";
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

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);  // a last line without its line feed: the file was cut
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

template <typename Int>
std::optional<Int> Number(std::string_view word) {
    Int value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
        return std::nullopt;
    }
    return value;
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

// "key value": the value after the key and one space.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key ||
        line[key.size()] != ' ') {
        return std::nullopt;
    }
    return line.substr(key.size() + 1);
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

// The span a file names as `named`.
std::optional<int> SpanNamedAs(std::string_view words, SpanNamed named) {
    if (named == SpanNamed::ByPosition) {
        const std::optional<int> span = Number<int>(words);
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
    const auto from = ShownArea(ValueOf(lines[1], "from"));
    const auto to = ShownArea(ValueOf(lines[2], "to"));
    const auto spanWords = ValueOf(lines[3], "span");
    const auto arrived = ValueOf(lines[4], "arrived");
    const auto span = spanWords ? SpanNamedAs(*spanWords, named) : std::nullopt;
    const auto arrivedAt = arrived ? Number<int64_t>(*arrived) : std::nullopt;
    if (!from || !to || !span || !arrivedAt) {
        return std::nullopt;
    }
    return KeptOpenings{{*from, *to, *span}, *arrivedAt};
}

// Adds the figures of a line "20m A>B 14 11 -5 3 11" to `kept`; false for any other line.
bool ReadFigures(std::string_view line, KeptOpenings& kept) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 7) {
        return false;
    }
    const auto band = BandIndexOfLabel(words[0]);
    const auto way = IndexIn(kWays, words[1]);
    const auto hour = Number<int>(words[2]);
    const auto count = Number<int>(words[3]);
    const auto p10 = Number<int64_t>(words[4]);
    const auto median = Number<int64_t>(words[5]);
    const auto p90 = Number<int64_t>(words[6]);
    if (!band || !way || !hour || !count || !p10 || !median || !p90) {
        return false;
    }
    const HourFigures figures{*count, *p10, *median, *p90};
    if (!IsFiguresRow(*hour, figures)) {
        return false;
    }
    kept.result.figures[*band][*way][static_cast<size_t>(*hour)] = figures;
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
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() < 6 || lines.back() != kEndLine ||
        (lines[0] != kFirstLine && lines[0] != kFirstLineByPosition)) {
        return std::nullopt;
    }
    const SpanNamed named = lines[0] == kFirstLine ? SpanNamed::ByMeaning : SpanNamed::ByPosition;
    std::optional<KeptOpenings> kept = ReadHeader(lines, named);
    for (size_t i = 5; kept && i + 1 < lines.size(); ++i) {
        if (!ReadFigures(lines[i], *kept)) {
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
    using namespace std::chrono;
    const sys_seconds at{seconds{arrived}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[64];
    std::snprintf(text, sizeof text, "Saved at %04d-%02u-%02u %02ld:%02ld UTC",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return text;
}

std::string SavedOpeningsCaption(const KeptOpenings& kept) {
    return SavedAtText(kept.arrived) + ": " + OpeningsSpotsText(kept.result);
}
