// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII digits and letter case, shared by the spot log code, the HTTP client and the mode look-up.
//
// Only A-Z and a-z have a case here; every other byte, non-ASCII included, is compared exactly.
// Nothing here depends on the locale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with its ASCII letters in upper case.
std::string AsciiUpper(std::string_view text);

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit of either case (decimal digits included), or -1.
constexpr int HexDigitValue(char c) {
    if (IsAsciiDigit(c)) {
        return c - '0';
    }
    const char lower = AsciiLower(c);
    return (lower >= 'a' && lower <= 'f') ? lower - 'a' + 10 : -1;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// A fixed text of 8 to 64 bytes found ignoring the case of its ASCII letters, made for hot loops:
// a comparison is a few word operations instead of a loop over the bytes. It relies on one fact:
// setting bit 0x20 turns an upper-case ASCII letter into its lower case and leaves the lower case
// as it is, so at a letter's place (byte | 0x20) equals the lower-case letter exactly when the
// byte is that letter in either case. Other places are compared as they are.
class CaselessPattern {
  public:
    static constexpr std::size_t kMinSize = 8;
    static constexpr std::size_t kMaxSize = 64;

    consteval explicit CaselessPattern(std::string_view pattern) : size_(pattern.size()) {
        if (pattern.size() < kMinSize || pattern.size() > kMaxSize) {
            throw "a caseless pattern holds 8 to 64 bytes";
        }

        for (std::size_t i = 0; i < size_; ++i) {
            lower_[i] = AsciiLower(pattern[i]);
            caseBit_[i] = IsAsciiLetter(pattern[i]) ? 0x20 : 0;
        }
    }

    constexpr std::size_t size() const { return size_; }
    constexpr char front() const { return lower_[0]; }
    // Whether a plain byte search for front() finds every place the pattern may start.
    constexpr bool FrontHasNoCase() const { return caseBit_[0] == 0; }

    // Whether the size() bytes from `at` on are the pattern; they must all be readable.
    bool MatchesAt(const char* at) const {
        uint64_t difference = 0;
        // The last word overlaps the one before it when the size is no multiple of 8.
        for (std::size_t i = 0;; i += 8) {
            const std::size_t offset = i + 8 < size_ ? i : size_ - 8;
            difference |=
                (Word(at + offset) | Word(caseBit_.data() + offset)) ^ Word(lower_.data() + offset);
            if (offset == size_ - 8) {
                break;
            }
        }
        return difference == 0;
    }

  private:
    static uint64_t Word(const char* p) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    std::array<char, kMaxSize> lower_{};
    std::array<char, kMaxSize> caseBit_{};
    std::size_t size_;
};
