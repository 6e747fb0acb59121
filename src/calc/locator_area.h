// SPDX-License-Identifier: GPL-3.0-or-later
// A Maidenhead locator typed as an area: a field ("JO"), a square ("FN42") or a subsquare
// ("FN42hn", taken as its square). It reads and checks the text; it knows nothing of where the
// area lies on the earth.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is no locator. The message is `A locator is 2, 4 or 6 characters: two letters A-R,
// then two digits, then two letters A-X: "TEXT"`, the text quoted and cut as in the
// invalid-integer message.
class LocatorError : public std::runtime_error {
  public:
    explicit LocatorError(std::string_view text);
};

// The area `text` names, upper-cased, a subsquare cut to its square: "fn42hn" gives "FN42", "jo"
// "JO". Nothing for any other text: letters in either case, but nothing before, between or after
// them, so no typed text that passes can reach the syntax of a query.
std::optional<std::string> LocatorArea(std::string_view text);

// The area of `text`; throws LocatorError when it has none.
std::string CheckedLocatorArea(std::string_view text);
