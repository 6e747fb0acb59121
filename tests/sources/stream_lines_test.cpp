// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for splitting downloaded page bytes into the lines of the page buffer.
#include "sources/stream_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Each case holds a name, which appears in test names and failure output, the raw downloaded
// bytes, and the exact lines SplitStreamLines must give for them.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// PrintTo makes gtest show a failing case by its name instead of dumping bytes that may be UTF-16
// or otherwise unprintable.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases set these break rules. LF, CR and CRLF each end one line, but LF then CR is two breaks
// and leaves an empty line between. A final break adds no empty last line, so "a\n\n" gives {"a",
// ""} and "\n" alone gives {""}.
class SplitStreamLinesTest : public testing::TestWithParam<SplitCase> {};

// A leading UTF-8 BOM is dropped and the rest kept as raw bytes. A leading FF FE or FE FF makes
// the bytes UTF-16 LE or BE, turned into UTF-8. Unpaired surrogates and an odd last byte each
// become U+FFFD. A BOM alone gives no lines. Without a BOM, bytes pass unchanged, invalid UTF-8
// and NULs included.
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
        SplitCase{"BytesAfterUtf8BomAsTheyArrived",
                  "\xEF\xBB\xBF"
                  "caf\xE9",
                  {"caf\xE9"}},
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
        // Lines are bytes; what is not UTF-8 is made displayable by the view that shows it.
        SplitCase{"LatinBytesAsTheyArrived", "caf\xE9\n\xC3\xA9", {"caf\xE9", "\xC3\xA9"}},
        SplitCase{"InvalidUtf8AsItArrived", "\xC3\xA9\xFF", {"\xC3\xA9\xFF"}},
        SplitCase{"OverlongAsItArrived", "\xC0\xAF", {"\xC0\xAF"}},
        SplitCase{"SequenceCutByTheBreak", "\xE2\x82\n\xAC", {"\xE2\x82", "\xAC"}},
        SplitCase{"NulKept", "a\0b\n"s, {"a\0b"s}},
        // The break search runs ahead over long lines and mixed breaks.
        SplitCase{"LongLinesMixedBreaks",
                  std::string(100, 'x') + "\r\n" + std::string(50, 'y') + "\n\r" +
                      std::string(70, 'z') + "\r",
                  {std::string(100, 'x'), std::string(50, 'y'), "", std::string(70, 'z')}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
