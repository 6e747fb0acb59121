// Tests of the ASCII letter case helpers.
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(AsciiLowerTest, OnlyAsciiCapitalsChange) {
    EXPECT_EQ(AsciiLower('A'), 'a');
    EXPECT_EQ(AsciiLower('Z'), 'z');
    EXPECT_EQ(AsciiLower('a'), 'a');
    EXPECT_EQ(AsciiLower('@'), '@');  // just before 'A'
    EXPECT_EQ(AsciiLower('['), '[');  // just after 'Z'
    EXPECT_EQ(AsciiLower('\xC9'), '\xC9');
}

TEST(EqualsIgnoringAsciiCaseTest, LettersInEitherCaseOtherBytesExactly) {
    const struct {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"WSPR", "wspr", true}, {"Olivia", "oLIVIA", true}, {"PSK31", "psk31", true},
        {"", "", true},         {"SSB", "SS", false},       {"CW", "CX", false},
        {"@", "`", false},      {"[", "{", false},          {"\xC9", "\xE9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(StartsWithIgnoringAsciiCaseTest, PrefixInEitherCaseOtherBytesExactly) {
    const struct {
        std::string text;
        std::string prefix;
        bool startsWith;
    } cases[] = {
        {"HTTP://host/", "http://", true},
        {"Http://", "http://", true},
        {"http:/", "http://", false},
        {"https://host/", "http://", false},
        {"anything", "", true},
        {"\xC9t\xE9", "\xE9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWithIgnoringAsciiCase(c.text, c.prefix), c.startsWith)
            << c.text << " / " << c.prefix;
    }
}

// 31 bytes: the last word overlaps the one before it.
constexpr CaselessPattern kBoundary("&nbsp;</td><td align=left>&nbsp");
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
        ASSERT_GE(c.text.size(), c.pattern->size());
        EXPECT_EQ(c.pattern->MatchesAt(c.text.data()), c.matches) << testing::PrintToString(c.text);
    }
}

TEST(CaselessPatternTest, PrefixNeedsTheWholePattern) {
    EXPECT_TRUE(kNine.IsPrefixOf("abcdefgh;xyz"));
    EXPECT_FALSE(kNine.IsPrefixOf("abcdefgh"));
    EXPECT_FALSE(kNine.IsPrefixOf(""));
    EXPECT_EQ(kBoundary.size(), 31u);
    EXPECT_EQ(kEight.front(), 'a');
}

}  // namespace
