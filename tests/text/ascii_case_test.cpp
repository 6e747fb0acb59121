// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the ASCII letter case helpers.
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

TEST(AsciiLowerTest, OnlyAsciiCapitalsChange) {
    EXPECT_EQ(AsciiLower('A'), 'a');
    EXPECT_EQ(AsciiLower('Z'), 'z');
    EXPECT_EQ(AsciiLower('a'), 'a');
    // '@' and '[' sit just outside A to Z, so an off-by-one in the range would show here.
    EXPECT_EQ(AsciiLower('@'), '@');  // just before 'A'
    EXPECT_EQ(AsciiLower('['), '[');  // just after 'Z'
    // Bytes above 0x7F never change, in any locale.
    EXPECT_EQ(AsciiLower('\xC9'), '\xC9');
}

TEST(AsciiUpperTest, OnlyAsciiSmallLettersChange) {
    EXPECT_EQ(AsciiUpper('a'), 'A');
    EXPECT_EQ(AsciiUpper('z'), 'Z');
    EXPECT_EQ(AsciiUpper('A'), 'A');
    EXPECT_EQ(AsciiUpper('`'), '`');  // just before 'a'
    EXPECT_EQ(AsciiUpper('{'), '{');  // just after 'z'
    EXPECT_EQ(AsciiUpper('\xE9'), '\xE9');
    // Only ASCII letters change: "/", the space and the bytes above 0x7F come through as they
    // were.
    EXPECT_EQ(AsciiUpper("pa/k1abc/p \xC3\xA4"), "PA/K1ABC/P \xC3\xA4");
}

TEST(AsciiCaseComparisonTest, LettersInEitherCaseOtherBytesExactly) {
    // Holding the two comparisons as plain function pointers lets one table carry both kinds of
    // case, and lets the failure message tell them apart by comparing pointers.
    constexpr auto equals = EqualsIgnoringAsciiCase;
    constexpr auto startsWith = StartsWithIgnoringAsciiCase;
    const struct {
        bool (*compare)(std::string_view, std::string_view);
        std::string a;
        std::string b;
        bool expected;
    } cases[] = {
        {equals, "WSPR", "wspr", true},
        {equals, "Olivia", "oLIVIA", true},
        {equals, "PSK31", "psk31", true},
        {equals, "", "", true},
        {equals, "SSB", "SS", false},
        {equals, "CW", "CX", false},
        {equals, "@", "`", false},
        {equals, "[", "{", false},
        {equals, "\xC9", "\xE9", false},
        {startsWith, "HTTP://host/", "http://", true},
        {startsWith, "Http://", "http://", true},
        {startsWith, "http:/", "http://", false},
        {startsWith, "https://host/", "http://", false},
        {startsWith, "anything", "", true},
        {startsWith, "\xC9t\xE9", "\xE9", false},
    };
    // Pairs such as "@" and "`" (0x40 and 0x60) differ only in bit 0x20 but are not letters, so
    // they must not compare equal.
    for (const auto& c : cases) {
        EXPECT_EQ(c.compare(c.a, c.b), c.expected)
            << (c.compare == equals ? "equals " : "starts with ") << c.a << " / " << c.b;
    }
}

// 31 bytes: the last word overlaps the one before it.
constexpr CaselessPattern kBoundary("&nbsp;</td><td align=left>&nbsp");
// kEight is exactly eight bytes and kNine one byte more.
constexpr CaselessPattern kEight("Ab;dEf<h");
constexpr CaselessPattern kNine("abcdefgh;");

TEST(CaselessPatternTest, MatchesLettersInEitherCaseAndOtherBytesExactly) {
    const struct {
        const CaselessPattern* pattern;
        std::string text;
        bool matches;
    } cases[] = {
        {&kBoundary, "&nbsp;</td><td align=left>&nbsp", true},
        {&kBoundary, "&NBSP;</TD><TD ALIGN=LEFT>&NBSP", true},
        {&kBoundary, "&nBsP;</Td><tD AlIgN=lEfT>&NbSp", true},
        {&kBoundary, "&nbsp;</td><td align=left>&nbsp;and more", true},
        {&kBoundary, "&nbsp;</td><td align=left>&nbsq", false},  // last byte only
        {&kBoundary, "'nbsp;</td><td align=left>&nbsp", false},  // first byte only
        {&kBoundary, "&nbsp;</td><td align=lest>&nbsp", false},
        // Bit 0x20 decides letter case, but only at a letter's place: elsewhere it counts.
        {&kBoundary, "\x06nbsp;</td><td align=left>&nbsp", false},  // '&' is 0x26
        {&kBoundary, "&nbsp;</td><td\0align=left>&nbsp"s, false},   // ' ' is 0x20
        {&kBoundary, "&nbsp;\x1c/td><td align=left>&nbsp", false},  // '<' is 0x3C
        // At a letter's place only that letter's two cases match.
        {&kBoundary,
         "&\xCE"
         "bsp;</td><td align=left>&nbsp",
         false},
        {&kBoundary,
         "&\x0E"
         "bsp;</td><td align=left>&nbsp",
         false},
        {&kEight, "ab;def<h", true},
        {&kEight, "AB;DEF<H", true},
        {&kEight, "AB;DEF<I", false},
        {&kEight,
         "AB\x1b"
         "DEF<H",
         false},
        {&kNine, "ABCDEFGH;", true},
        {&kNine, "ABCDEFGH:", false},
        {&kNine, "BBCDEFGH;", false},
    };
    for (const auto& c : cases) {
        // MatchesAt gets only a pointer, so each text is first checked to hold at least the
        // pattern's size in bytes. The "and more" case shows that bytes past the pattern do not
        // count.
        ASSERT_GE(c.text.size(), c.pattern->size());
        // PrintToString shows the NUL and the high bytes escaped in the failure message.
        EXPECT_EQ(c.pattern->MatchesAt(c.text.data()), c.matches) << testing::PrintToString(c.text);
    }
}

TEST(CaselessPatternTest, KnowsItsSizeAndWhetherItsFirstByteHasACase) {
    EXPECT_EQ(kBoundary.size(), 31u);
    // front() gives the first byte in lower case: kEight begins with 'A' and reports 'a'.
    EXPECT_EQ(kEight.front(), 'a');
    EXPECT_FALSE(kEight.FrontHasNoCase());
    // kBoundary starts with '&', which has no letter case.
    EXPECT_TRUE(kBoundary.FrontHasNoCase());
}

}  // namespace
