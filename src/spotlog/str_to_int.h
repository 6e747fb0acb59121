// SPDX-License-Identifier: GPL-3.0-or-later
// Text to integer for the numeric fields of a spot line.
//
// StrToInt reads the whole text as one signed 64-bit integer in decimal, hex,
// octal or binary notation, or throws ConversionError. It does not clamp the
// value to any control's range; the caller does that.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

// A text that is not an integer. The message is `"<text>" is an invalid
// integer`, with the text as given; a text of more than 64 characters shows
// its first 64 and then "…".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view text);
};

// Leading blanks and tabs are skipped, then an optional "+" or "-", then
// decimal digits, or hex digits after "$", "0x" or "x" (either case), octal
// digits after "&", binary digits after "%". At least one digit must follow
// and nothing else may: trailing blanks and the empty text are errors, and so
// is a value outside the signed 64-bit range.
int64_t StrToInt(std::string_view text);

// The same reading without the exception: empty where StrToInt throws. For reading many fields,
// most of which convert, where an exception per failure would cost more than the reading.
std::optional<int64_t> ReadInteger(std::string_view text);
