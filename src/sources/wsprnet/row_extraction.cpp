// SPDX-License-Identifier: GPL-3.0-or-later
// Spot row extraction by the row markers and cell boundaries of the HTML table, in one pass over
// the page's bytes with one output buffer.
#include "sources/wsprnet/row_extraction.h"

#include <cstring>

#include "sources/stream_lines.h"
#include "text/ascii_case.h"

namespace {

// The markers are matched exactly, letter case included. Both have their first '"' at the same
// place, and a row line has few of them, so the search looks for that '"'.
constexpr std::string_view kEvenRowMarker = "<tr id=\"evenrow\"><td align=left>&nbsp;";
constexpr std::string_view kOddRowMarker = "<tr id=\"oddrow\"><td align=left>&nbsp;";
constexpr size_t kMarkerQuote = 7;
static_assert(kEvenRowMarker.find('"') == kMarkerQuote && kOddRowMarker.find('"') == kMarkerQuote);

// Boundaries are matched ignoring letter case and end one byte before the ";" of the second
// entity, so that ";" is left as the field separator. They start with a byte that has no case.
constexpr CaselessPattern kLeftBoundary("&nbsp;</td><td align=left>&nbsp");
constexpr CaselessPattern kRightBoundary("&nbsp;</td><td align=right>&nbsp");
// The copy below looks for a boundary's first byte with memchr, which knows no case.
static_assert(kLeftBoundary.FrontHasNoCase() && kRightBoundary.FrontHasNoCase());

// What closes the last cell and the row.
constexpr size_t kRowEndLength = 16;

bool ContainsMarker(std::string_view text, std::string_view marker) {
    const char* const data = text.data();
    const size_t n = text.size();
    size_t from = kMarkerQuote;
    while (from < n) {
        const void* quote = std::memchr(data + from, '"', n - from);
        if (quote == nullptr) {
            return false;
        }
        const size_t start =
            static_cast<size_t>(static_cast<const char*>(quote) - data) - kMarkerQuote;
        if (n - start >= marker.size() &&
            std::memcmp(data + start, marker.data(), marker.size()) == 0) {
            return true;
        }
        from = start + kMarkerQuote + 1;
    }
    return false;
}

// Copies text[0, n) to `out` without any occurrence of the boundary: occurrences are taken left to
// right, and text that comes together where one was cut out is not searched again. `out` may be
// `text` itself (the copy only moves bytes towards the start). Returns the length written.
size_t CopyWithoutBoundary(const char* text, size_t n, char* out, const CaselessPattern& boundary) {
    size_t written = 0;
    size_t keptFrom = 0;
    size_t searchFrom = 0;
    while (n - searchFrom >= boundary.size()) {
        const void* found =
            std::memchr(text + searchFrom, boundary.front(), n - searchFrom - boundary.size() + 1);
        if (found == nullptr) {
            break;
        }
        const auto candidate = static_cast<size_t>(static_cast<const char*>(found) - text);
        if (boundary.MatchesAt(text + candidate)) {
            std::memmove(out + written, text + keptFrom, candidate - keptFrom);
            written += candidate - keptFrom;
            keptFrom = candidate + boundary.size();
            searchFrom = keptFrom;
        } else {
            searchFrom = candidate + 1;
        }
    }
    std::memmove(out + written, text + keptFrom, n - keptFrom);
    return written + n - keptFrom;
}

}  // namespace

// Builds spot lines at the end of a SpotLines buffer.
class SpotLineWriter {
  public:
    explicit SpotLineWriter(SpotLines& lines) : lines_(lines) {}

    // Appends `cells` (what follows the row marker) without its boundaries and row end.
    void Append(std::string_view cells) {
        std::string& text = lines_.text_;
        const size_t start = text.size();
        // The spot line is never longer than the cells; the buffer is grown once and trimmed
        // after, which keeps the copy free of checks.
        text.resize(start + cells.size());
        char* const out = text.data() + start;
        size_t length = CopyWithoutBoundary(cells.data(), cells.size(), out, kLeftBoundary);
        length = CopyWithoutBoundary(out, length, out, kRightBoundary);
        if (length >= kRowEndLength) {
            length -= kRowEndLength;
        }
        text.resize(start + length);
        lines_.ends_.push_back(text.size());
    }

    std::string_view Last() const { return lines_[lines_.size() - 1]; }

    void Reserve(size_t bytes) { lines_.text_.reserve(bytes); }

  private:
    SpotLines& lines_;
};

void ExtractSpotLinesFromPageLine(std::string_view pageLine, SpotLines& spotLines) {
    SpotLineWriter writer(spotLines);
    if (ContainsMarker(pageLine, kEvenRowMarker)) {
        // Holding the marker, the line is at least as long as the marker.
        writer.Append(pageLine.substr(kEvenRowMarker.size()));
        // When the edited line still holds an odd-row marker it is taken once more, as an odd
        // row. Rare enough for a copy, which the buffer's growth may not move under our feet.
        if (ContainsMarker(writer.Last(), kOddRowMarker)) {
            const std::string edited(writer.Last());
            writer.Append(std::string_view(edited).substr(kOddRowMarker.size()));
        }
    } else if (ContainsMarker(pageLine, kOddRowMarker)) {
        writer.Append(pageLine.substr(kOddRowMarker.size()));
    }
}

SpotLines ExtractSpotLinesFromPage(std::string_view pageBytes) {
    const PageText page(pageBytes);
    SpotLines spotLines;
    // The cells of a row are about a sixth of its line, the rest being markup: a quarter of the
    // page is room enough for a page of rows, without growing. Reserving more would only cost
    // address space, and push a big page's buffer out of the reusable heap into fresh memory on
    // every call.
    SpotLineWriter(spotLines).Reserve(page.Text().size() / 4);
    ForEachLine(page.Text(),
                [&](std::string_view line) { ExtractSpotLinesFromPageLine(line, spotLines); });
    return spotLines;
}

SpotLines ExtractSpotLines(const std::vector<std::string>& pageLines) {
    SpotLines spotLines;
    for (const std::string& line : pageLines) {
        ExtractSpotLinesFromPageLine(line, spotLines);
    }
    return spotLines;
}
