// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the strict UTF-8 check and the conversions to UTF-8.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    std::string text;
    bool valid;
};

TEST(IsValidUtf8Test, BoundariesOfEachSequenceLength) {
    const Utf8Case cases[] = {
        {"", true},
        {"\x7F", true},
        {std::string("a\0b", 3), true},
        {"\x80", false},              // continuation byte without a lead
        {"\xC1\xBF", false},          // overlong U+007F
        {"\xC2\x80", true},           // U+0080
        {"\xC3", false},              // cut short
        {"\xC3\x28", false},          // second byte no continuation
        {"\xE0\x9F\xBF", false},      // overlong U+07FF
        {"\xE0\xA0\x80", true},       // U+0800
        {"\xED\x9F\xBF", true},       // U+D7FF
        {"\xED\xA0\x80", false},      // U+D800, a surrogate
        {"\xEE\x80\x80", true},       // U+E000
        {"\xEF\xBF\xBF", true},       // U+FFFF
        {"\xEF\xBF", false},          // cut short
        {"\xF0\x8F\xBF\xBF", false},  // overlong U+FFFF
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xF0\x90\x80\x28", false},  // last byte no continuation
        {"\xFF", false},
        // Long ASCII runs are skipped a word at a time; a bad byte anywhere in or after them
        // still counts.
        {"0123456789abcdef\xC3\xA9", true},
        {"01234567\xE9", false},
        {"0123456\xE9", false},
        {"01234567890123\xE9z", false},
        {"0123456789abcde\xC3", false},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

TEST(AppendUtf8Test, EachSequenceLengthAtItsBounds) {
    const struct {
        char32_t codePoint;
        std::string utf8;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F4E1, "\xF0\x9F\x93\xA1"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<uint32_t>(c.codePoint);
    }
}

TEST(Latin1ToUtf8Test, EveryByteBecomesItsCodePoint) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    const std::string text = Latin1ToUtf8(bytes);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(text.size(), 128u + 2u * 128u);
    EXPECT_EQ(text.substr(0, 128), bytes.substr(0, 128));
    EXPECT_EQ(text.substr(128, 2), "\xC2\x80");
    EXPECT_EQ(text.substr(text.size() - 2), "\xC3\xBF");
    EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace
