// SPDX-License-Identifier: GPL-3.0-or-later
// Text to integer in the notations a spot line's numeric field may use.
#include "spotlog/str_to_int.h"

#include "text/ascii_case.h"
#include "text/quoted_text.h"

#include <limits>
#include <string>

namespace {

std::string InvalidIntegerMessage(std::string_view text) {
    return QuotedForMessage(text) + " is an invalid integer";
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(InvalidIntegerMessage(text)) {}

// Throws for exactly the texts ReadInteger leaves empty, naming the text as given.
int64_t StrToInt(std::string_view text) {
    const std::optional<int64_t> value = ReadInteger(text);
    if (!value) {
        throw ConversionError(text);
    }
    return *value;
}

// Reads in order: blanks, sign, base prefix, then digits up to the end. For example, "-$1F" gives
// sign minus, base 16 and magnitude 31, so -31.
std::optional<int64_t> ReadInteger(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    unsigned base = 10;
    if (pos < text.size()) {
        const char c = text[pos];
        // A "0" counts as a prefix only when an "x" follows, so "0" and "017" stay decimal.
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            pos += 1;
        } else if (c == '0' && pos + 1 < text.size() &&
                   (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            base = 16;
            pos += 2;
        } else if (c == '&') {
            base = 8;
            pos += 1;
        } else if (c == '%') {
            base = 2;
            pos += 1;
        }
    }

    // A text that ends after blanks, sign or prefix has no digit, so "", "-" and "0x" give no
    // value.
    if (pos == text.size()) {
        return std::nullopt;
    }

    // The magnitude may reach 2^63 for a negative value; the positive limit
    // is one less.
    const uint64_t limit =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1u : 0u);
    uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        // A character that has no digit value in the chosen base, such as a trailing blank or "2"
        // in binary, ends the reading with no value.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            return std::nullopt;
        }
        // This test holds exactly when magnitude * base + digit would exceed limit, and it is made
        // without overflowing. For a positive decimal value at magnitude 922337203685477580, digit
        // 7 reaches INT64_MAX while digit 8 is rejected.
        if (magnitude > (limit - static_cast<unsigned>(digit)) / base) {
            return std::nullopt;
        }
        magnitude = magnitude * base + static_cast<unsigned>(digit);
    }

    // The magnitude is at most 2^63 here; the unsigned wrap of 0 - magnitude converts to
    // -magnitude.
    if (negative) {
        // Two's complement negation keeps -2^63 representable.
        return static_cast<int64_t>(0 - magnitude);
    }
    return static_cast<int64_t>(magnitude);
}
