// SPDX-License-Identifier: GPL-3.0-or-later
// Comparisons that ignore the case of ASCII letters, and upper case.
#include "text/ascii_case.h"

#include <algorithm>

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The size test comes first, so std::equal never reads past the end of b. "Spot" and "SPOT"
    // compare equal; bytes above 0x7F match only themselves.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string AsciiUpper(std::string_view text) {
    // Copies the text, then changes a-z in place; every other byte stays.
    std::string upper(text);
    for (char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}
