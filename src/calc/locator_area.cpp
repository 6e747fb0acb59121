// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a typed Maidenhead locator as a field or a square.
#include "calc/locator_area.h"

#include <cstddef>
#include <utility>

#include "text/ascii_case.h"
#include "text/quoted_text.h"

namespace {

bool IsLetterUpTo(char c, char last) {
    // Case is folded first, so 'r' and 'R' both pass with last 'R', while 'S' fails.
    const char upper = AsciiUpper(c);
    return upper >= 'A' && upper <= last;
}

}  // namespace

LocatorError::LocatorError(std::string_view text)
    : std::runtime_error(
          "A locator is 2, 4 or 6 characters: two letters A-R, then two digits, then two letters "
          "A-X: " +
          QuotedForMessage(text)) {}

std::optional<LocatorArea> LocatorArea::Of(std::string_view text) {
    const std::size_t length = text.size();
    // The length is checked first, so every later index stays inside the text.
    if (length != 2 && length != 4 && length != 6) {
        return std::nullopt;
    }
    if (!IsLetterUpTo(text[0], 'R') || !IsLetterUpTo(text[1], 'R')) {
        return std::nullopt;
    }
    if (length >= 4 && (!IsAsciiDigit(text[2]) || !IsAsciiDigit(text[3]))) {
        return std::nullopt;
    }
    if (length == 6 && (!IsLetterUpTo(text[4], 'X') || !IsLetterUpTo(text[5], 'X'))) {
        return std::nullopt;
    }
    // Six characters keep only four: "fn42hn" passes every check and becomes "fn42", then "FN42".
    // Two stay two: "jo" becomes "JO".
    std::string area(text.substr(0, length == 2 ? 2 : 4));
    for (char& c : area) {
        c = AsciiUpper(c);
    }
    return LocatorArea(std::move(area));
}

LocatorArea LocatorArea::Checked(std::string_view text) {
    // The thrown error carries the text exactly as typed, not the upper-cased or cut form.
    std::optional<LocatorArea> area = Of(text);
    if (!area) {
        throw LocatorError(text);
    }
    return *std::move(area);
}
