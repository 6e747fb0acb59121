// Tests for splitting downloaded page bytes into UTF-8 text lines.
#include "spotlog/stream_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A named byte stream and the text lines it should split into.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Prints only the case name, since the stream's bytes may not be printable.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitStreamLinesTest : public testing::TestWithParam<SplitCase> {};

// The cases show these rules. \n, \r and \r\n each end a line, but \n\r is two breaks. A break at
// the very end adds no empty line. A UTF-8 byte-order mark at the start is dropped. FF FE or FE FF
// starts little- or big-endian UTF-16, turned into UTF-8 with U+FFFD for unpaired surrogates and
// an odd last byte. A line that is not valid UTF-8 is read as Latin-1 on its own, and a sequence
// split by a break leaves both halves invalid.
TEST_P(SplitStreamLinesTest, GivesTheLines) {
    EXPECT_EQ(SplitStreamLines(GetParam().bytes), GetParam().lines);
}

// U+1F4E1 is "\xF0\x9F\x93\xA1" in UTF-8 and D83D DCE1 in UTF-16; U+FFFD is
// "\xEF\xBF\xBD".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStreamLinesTest,
    testing::Values(
        SplitCase{"EmptyStream", "", {}}, SplitCase{"LfBreaks", "a\nb", {"a", "b"}},
        SplitCase{"CrBreaks", "a\rb", {"a", "b"}},
        SplitCase{"CrLfIsOneBreak", "a\r\nb", {"a", "b"}},
        SplitCase{"LfCrMakesAnEmptyLine", "a\n\rb", {"a", "", "b"}},
        SplitCase{"EmptyLinesStay", "a\n\n\r\n\rb", {"a", "", "", "", "b"}},
        SplitCase{"FinalBreakGivesNoEmptyLastLine", "a\nb\n", {"a", "b"}},
        SplitCase{"FinalCrLf", "a\r\n", {"a"}}, SplitCase{"FinalCr", "a\r", {"a"}},
        SplitCase{"OnlyABreak", "\n", {""}}, SplitCase{"TwoFinalBreaks", "a\n\n", {"a", ""}},
        SplitCase{"Utf8BomRemoved",
                  "\xEF\xBB\xBF"
                  "a\nb",
                  {"a", "b"}},
        SplitCase{"Utf8BomAlone", "\xEF\xBB\xBF", {}},
        SplitCase{"Utf8BomLaterIsText", "a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},
        SplitCase{"InvalidLineAfterUtf8BomIsLatin1",
                  "\xEF\xBB\xBF"
                  "caf\xE9",
                  {"caf\xC3\xA9"}},
        SplitCase{"Utf16Le",
                  "\xFF\xFE"
                  "a\0\n\0\xE9\0"s,
                  {"a", "\xC3\xA9"}},
        SplitCase{"Utf16Be", "\xFE\xFF\0a\0\r\0\n\0b"s, {"a", "b"}},
        SplitCase{"Utf16LeNonBmp",
                  "\xFF\xFE\x3D\xD8\xE1\xDC"
                  "a\0"s,
                  {"\xF0\x9F\x93\xA1"
                   "a"}},
        SplitCase{"Utf16BeNonBmp", "\xFE\xFF\xD8\x3D\xDC\xE1"s, {"\xF0\x9F\x93\xA1"}},
        SplitCase{"Utf16UnpairedHighSurrogate",
                  "\xFF\xFE\x3D\xD8"
                  "a\0"s,
                  {"\xEF\xBF\xBD"
                   "a"}},
        SplitCase{"Utf16HighSurrogateAtEnd",
                  "\xFF\xFE"
                  "a\0\x3D\xD8"s,
                  {"a\xEF\xBF\xBD"}},
        SplitCase{"Utf16LoneLowSurrogate",
                  "\xFE\xFF\xDC\xE1\0a"s,
                  {"\xEF\xBF\xBD"
                   "a"}},
        SplitCase{"Utf16OddTrailingByte",
                  "\xFF\xFE"
                  "a\0b"s,
                  {"a\xEF\xBF\xBD"}},
        SplitCase{"Utf16BomAlone", "\xFF\xFE", {}},
        SplitCase{"Utf16Nul",
                  "\xFF\xFE"
                  "\0\0"s,
                  {"\0"s}},
        SplitCase{"ValidUtf8Unchanged",
                  "Gr\xC3\xBC\xC3\x9F"
                  "e \xF0\x9F\x93\xA1",
                  {"Gr\xC3\xBC\xC3\x9F"
                   "e \xF0\x9F\x93\xA1"}},
        SplitCase{
            "InvalidLineIsLatin1OthersUnchanged", "caf\xE9\n\xC3\xA9", {"caf\xC3\xA9", "\xC3\xA9"}},
        SplitCase{"WholeInvalidLineIsLatin1", "\xC3\xA9\xFF", {"\xC3\x83\xC2\xA9\xC3\xBF"}},
        SplitCase{"OverlongIsNotUtf8", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        SplitCase{"EncodedSurrogateIsNotUtf8", "\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xC2\x80"}},
        SplitCase{"SequenceCutByTheBreak", "\xE2\x82\n\xAC", {"\xC3\xA2\xC2\x82", "\xC2\xAC"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A byte string and whether IsValidUtf8 should accept it.
struct Utf8Case {
    std::string text;
    bool valid;
};

// Each sequence length is tried at its lowest and highest code point and just past them. Overlong
// forms, surrogates, values past U+10FFFF, truncated sequences and bad continuation bytes are
// rejected.
TEST(IsValidUtf8Test, BoundariesOfEachSequenceLength) {
    const Utf8Case cases[] = {
        {"", true},
        {"\x7F", true},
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
    };
    // PrintToString escapes the bytes so that a failing case is readable.
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

// Latin-1 maps byte b to code point b, so the result must be valid UTF-8. Bytes 0 to 127 are kept
// and 128 to 255 take two bytes each, which makes 128 + 256 = 384 bytes.
TEST(Latin1ToUtf8Test, EveryByteBecomesItsCodePoint) {
    std::string bytes;
    // An int counter reaches 255 without wrapping, and the cast stores each value as one byte, NUL
    // included.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    const std::string text = Latin1ToUtf8(bytes);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(text.size(), 128u + 2u * 128u);
    EXPECT_EQ(text.substr(0, 128), bytes.substr(0, 128));
    // 0x80 becomes C2 80 and 0xFF becomes C3 BF, the first and last of the two-byte forms produced
    // here.
    EXPECT_EQ(text.substr(128, 2), "\xC2\x80");
    EXPECT_EQ(text.substr(text.size() - 2), "\xC3\xBF");
}

}  // namespace
