// SPDX-License-Identifier: GPL-3.0-or-later
// The row extraction written as plainly as it is described, as the yardstick of the fast one.
#include "support/sources/wsprnet/reference_row_extraction.h"

#include "sources/stream_lines.h"

namespace {

const std::string kEvenRowMarker = "<tr id=\"evenrow\"><td align=left>&nbsp;";
const std::string kOddRowMarker = "<tr id=\"oddrow\"><td align=left>&nbsp;";
// Neither boundary has its closing ";". Removing one from "&nbsp;</td><td align=left>&nbsp;"
// leaves just the ";", which becomes the separator between cells.
const std::string kLeftBoundary = "&nbsp;</td><td align=left>&nbsp";
const std::string kRightBoundary = "&nbsp;</td><td align=right>&nbsp";

bool SameLetterIgnoringCase(char a, char b) {
    // Only A to Z are moved, by 32, so any byte outside them must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
}

// The test fails when fewer than pattern.size() bytes are left from `at` onward.
bool StandsAt(const std::string& s, size_t at, const std::string& pattern) {
    if (s.size() - at < pattern.size()) {
        return false;
    }
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (!SameLetterIgnoringCase(s[at + k], pattern[k])) {
            return false;
        }
    }
    return true;
}

// Every occurrence, left to right, without searching again what comes together.
std::string ReplaceAllIgnoringCase(const std::string& s, const std::string& pattern) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (StandsAt(s, i, pattern)) {
            i += pattern.size();
        } else {
            out += s[i];
            ++i;
        }
    }
    return out;
}

// This returns false and leaves `s` unchanged when the marker is not in it.
bool TakeRow(std::string& s, const std::string& marker, std::vector<std::string>& spotLines) {
    if (s.find(marker) == std::string::npos) {
        return false;
    }
    s.erase(0, marker.size());
    s = ReplaceAllIgnoringCase(s, kLeftBoundary);
    s = ReplaceAllIgnoringCase(s, kRightBoundary);
    // These 16 bytes are "&nbsp;</td></tr>", the end that SpotRowHtml writes. A shorter remainder
    // is kept whole.
    if (s.size() >= 16) {
        s.erase(s.size() - 16);
    }
    spotLines.push_back(s);
    return true;
}

}  // namespace

std::vector<std::string> ReferencePageLines(std::string_view pageBytes) {
    const PageText page(pageBytes);
    const std::string_view text = page.Text();
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        ++i;
        // CR, LF and CR LF each end one line, so "a\r\nb" gives "a" and "b". An empty line between
        // two breaks is kept as an empty line.
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i < text.size() && text[i] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    // A final break does not add an empty line after it.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReferenceSpotLines(const std::vector<std::string>& pageLines) {
    std::vector<std::string> spotLines;
    for (const std::string& pageLine : pageLines) {
        // TakeRow changes this copy, so the odd-row check looks at what the even-row step left.
        std::string s = pageLine;
        TakeRow(s, kEvenRowMarker, spotLines);
        TakeRow(s, kOddRowMarker, spotLines);
    }
    return spotLines;
}
