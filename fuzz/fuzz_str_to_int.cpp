// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the integer conversion of spot line fields against a plain reference reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "spotlog/str_to_int.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::optional<unsigned> DigitIn(char c, unsigned base) {
    unsigned value;
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
        value = static_cast<unsigned>(c - 'a') + 10;
    } else if (c >= 'A' && c <= 'Z') {
        value = static_cast<unsigned>(c - 'A') + 10;
    } else {
        return std::nullopt;
    }
    if (value >= base) {
        return std::nullopt;
    }
    return value;
}

// The grammar read straight off: blanks and tabs, a sign, a base prefix, then
// one or more digits of that base and nothing else; the value must fit a
// signed 64-bit integer. Overflow is caught by the compiler's checked
// arithmetic rather than by a limit computed in advance.
std::optional<int64_t> Reference(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("&")) {
        base = 8;
        text.remove_prefix(1);
    } else if (text.starts_with("%")) {
        base = 2;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    for (const char c : text) {
        const std::optional<unsigned> digit = DigitIn(c, base);
        if (!digit || __builtin_mul_overflow(magnitude, base, &magnitude) ||
            __builtin_add_overflow(magnitude, *digit, &magnitude)) {
            return std::nullopt;
        }
    }
    constexpr uint64_t kMaxMagnitude = uint64_t{1} << 63;
    if (negative) {
        if (magnitude > kMaxMagnitude) {
            return std::nullopt;
        }
        return magnitude == kMaxMagnitude ? INT64_MIN : -static_cast<int64_t>(magnitude);
    }
    if (magnitude >= kMaxMagnitude) {
        return std::nullopt;
    }
    return static_cast<int64_t>(magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int64_t> expected = Reference(text);
    try {
        const int64_t value = StrToInt(text);
        Check(expected.has_value() && *expected == value);
    } catch (const ConversionError& error) {
        Check(!expected.has_value());
        // At most 64 characters of the text are quoted, then "…"; a UTF-8
        // character counts once, whatever its length.
        std::string_view shown = text;
        int characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters == 65) {
                shown = text.substr(0, i);
                break;
            }
        }
        std::string message = "\"";
        message += shown;
        if (shown.size() < text.size()) {
            message += "\xE2\x80\xA6";
        }
        message += "\" is an invalid integer";
        // what() is a C string, so a NUL in the text ends the message there.
        Check(message.substr(0, message.find('\0')) == error.what());
    }
    return 0;
}
