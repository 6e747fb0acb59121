// SPDX-License-Identifier: GPL-3.0-or-later
// A Maidenhead locator typed as an area: a field ("JO"), a square ("FN42") or a subsquare
// ("FN42hn", taken as its square). It reads and checks the text once; it knows nothing of where
// the area lies on the earth.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// A text that is no locator. The message is `A locator is 2, 4 or 6 characters: two letters A-R,
// then two digits, then two letters A-X: "TEXT"`, the text quoted and cut as in the
// invalid-integer message.
class LocatorError : public std::runtime_error {
  public:
    explicit LocatorError(std::string_view text);
};

// A checked area: made only from a text that names one, so whoever holds one need not check it
// again. Its text is as shown: upper-cased, a subsquare cut to its square ("fn42hn" gives "FN42",
// "jo" "JO"); it holds nothing but the letters and digits of a locator, so it cannot reach the
// syntax of a query or of a file name.
class LocatorArea {
  public:
    // The area `typed` names; nothing for any other text: letters in either case, but nothing
    // before, between or after them.
    static std::optional<LocatorArea> Of(std::string_view typed);
    // The area `typed` names; throws LocatorError when it names none.
    static LocatorArea Checked(std::string_view typed);

    // "FN42", "JO".
    const std::string& Text() const { return text_; }
    // A field (two letters) rather than a square.
    bool IsField() const { return text_.size() == 2; }

    bool operator==(const LocatorArea&) const = default;

  private:
    explicit LocatorArea(std::string text) : text_(std::move(text)) {}

    std::string text_;
};
