// Spot row extraction by the row markers and cell boundaries of the HTML table.
#include "spotlog/row_extraction.h"

#include <cstring>
#include <utility>

namespace {

// The markers are matched exactly, letter case included.
constexpr std::string_view kEvenRowMarker = "<tr id=\"evenrow\"><td align=left>&nbsp;";
constexpr std::string_view kOddRowMarker = "<tr id=\"oddrow\"><td align=left>&nbsp;";

// Boundaries are matched ignoring letter case and end one character before the
// ";" of the second entity, so that ";" is left as the field separator.
constexpr std::string_view kLeftBoundary = "&nbsp;</td><td align=left>&nbsp";
constexpr std::string_view kRightBoundary = "&nbsp;</td><td align=right>&nbsp";

// What closes the last cell and the row.
constexpr size_t kRowEndLength = 16;

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// lowerPattern must be lower case.
bool MatchesIgnoringAsciiCase(const char* at, std::string_view lowerPattern) {
    for (size_t k = 0; k < lowerPattern.size(); ++k) {
        if (AsciiLower(at[k]) != lowerPattern[k]) {
            return false;
        }
    }
    return true;
}

// Removes every non-overlapping occurrence, scanning left to right over the
// text as it was: text that comes together where an occurrence was cut out is
// not searched again. The text is compacted in place, so the work is linear.
// The pattern must be lower case and start with a character that has no case.
void RemoveAllIgnoringAsciiCase(std::string& s, std::string_view lowerPattern) {
    char* const data = s.data();
    const size_t n = s.size();
    size_t read = 0;
    size_t write = 0;
    while (read < n) {
        const void* found = std::memchr(data + read, lowerPattern.front(), n - read);
        if (found == nullptr) {
            break;
        }
        const auto candidate = static_cast<size_t>(static_cast<const char*>(found) - data);
        const bool match = n - candidate >= lowerPattern.size() &&
                           MatchesIgnoringAsciiCase(data + candidate, lowerPattern);
        const size_t keepEnd = match ? candidate : candidate + 1;
        std::memmove(data + write, data + read, keepEnd - read);
        write += keepEnd - read;
        read = match ? candidate + lowerPattern.size() : keepEnd;
    }
    std::memmove(data + write, data + read, n - read);
    write += n - read;
    s.resize(write);
}

// What follows the marker cut: the boundaries go, then the row's end.
void CutBoundariesAndRowEnd(std::string& s) {
    RemoveAllIgnoringAsciiCase(s, kLeftBoundary);
    RemoveAllIgnoringAsciiCase(s, kRightBoundary);
    if (s.size() >= kRowEndLength) {
        s.resize(s.size() - kRowEndLength);
    }
}

}  // namespace

void ExtractSpotLinesFromPageLine(std::string_view pageLine, const SpotLineAppender& append) {
    std::string s;
    if (pageLine.find(kEvenRowMarker) != std::string_view::npos) {
        // Only what survives the marker cut is copied; holding the marker,
        // the line is at least as long as the marker.
        s.assign(pageLine.substr(kEvenRowMarker.size()));
        CutBoundariesAndRowEnd(s);
        if (s.find(kOddRowMarker) == std::string::npos) {
            append(std::move(s));
            return;
        }
        // The edited line still holds an odd-row marker, so it is taken once
        // more, as an odd row.
        append(s);
        s.erase(0, kOddRowMarker.size());
    } else if (pageLine.find(kOddRowMarker) != std::string_view::npos) {
        s.assign(pageLine.substr(kOddRowMarker.size()));
    } else {
        return;
    }
    CutBoundariesAndRowEnd(s);
    append(std::move(s));
}

void ExtractSpotLines(const std::vector<std::string>& pageLines, const SpotLineAppender& append) {
    for (const std::string& line : pageLines) {
        ExtractSpotLinesFromPageLine(line, append);
    }
}

std::vector<std::string> ExtractSpotLines(const std::vector<std::string>& pageLines) {
    std::vector<std::string> spotLines;
    ExtractSpotLines(pageLines,
                     [&](std::string spotLine) { spotLines.push_back(std::move(spotLine)); });
    return spotLines;
}
