// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for turning spot database table rows into spot lines.
#include "sources/wsprnet/row_extraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/net/spot_page.h"
#include "support/sources/wsprnet/reference_row_extraction.h"

namespace {

// kEven is 38 bytes. After finding a marker, the extraction drops the marker's length counted from
// the line's first byte, not from where the marker sits. So n bytes before it leave the marker's
// last n bytes: one byte leaves ";", two leave "p;".
const std::string kEven = "<tr id=\"evenrow\"><td align=left>&nbsp;";
// kOdd is 37 bytes. Both markers must match with exact letter case, unlike the boundaries.
const std::string kOdd = "<tr id=\"oddrow\"><td align=left>&nbsp;";
// The boundaries are matched in any letter case. What gets removed is the boundary without its
// final ";", and that ";" stays behind as the separator. For example, "A" + kLeft + "B" becomes
// "A;B", and kLeft.substr(0, 31) between two cells joins them with nothing.
const std::string kLeft = "&nbsp;</td><td align=left>&nbsp;";
const std::string kRight = "&nbsp;</td><td align=right>&nbsp;";
// kEnd is 16 bytes, and the last 16 bytes of a row are dropped whatever they hold. With fewer than
// 16 left, nothing is dropped, and exactly 16 leaves an empty line.
const std::string kEnd = "&nbsp;</td></tr>";

// PageOf joins pageLines into one page, and spotLines is the exact expected result in page order.
struct ExtractionCase {
    const char* name;
    std::vector<std::string> pageLines;
    std::vector<std::string> spotLines;
};

// gtest prints a case by its name alone instead of dumping both vectors.
void PrintTo(const ExtractionCase& c, std::ostream* os) {
    *os << c.name;
}

// Every line, the last included, gets a "\n", so no row is left without its break.
std::string PageOf(const std::vector<std::string>& lines) {
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += '\n';
    }
    return page;
}

// Each view is copied into a string, so the result owns its text apart from the local SpotLines
// and compares directly with a vector of strings.
std::vector<std::string> SpotLinesOfPage(std::string_view pageBytes) {
    const SpotLines spotLines = ExtractSpotLinesFromPage(pageBytes);
    std::vector<std::string> strings;
    for (const std::string_view line : spotLines.Views()) {
        strings.emplace_back(line);
    }
    return strings;
}

class ExtractSpotLinesTest : public testing::TestWithParam<ExtractionCase> {};

TEST_P(ExtractSpotLinesTest, GivesTheSpotLines) {
    EXPECT_EQ(SpotLinesOfPage(PageOf(GetParam().pageLines)), GetParam().spotLines);
}

// The further cases show what the rest of the extraction does. Cell bytes pass through
// unconverted, so Latin-1 and UTF-8 stay as they came. Entities such as "&amp;" stay, and a lone
// "&nbsp;" is no boundary. A marker in other letter case is skipped. Lines without a marker give
// nothing. With fewer than 16 bytes after the marker cut, the row is kept whole. A boundary left
// without its full text at the line end stays. A partial `<tr id="` before a real marker does not
// stop the marker from being found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractSpotLinesTest,
    testing::Values(
        ExtractionCase{"OddRow", {kOdd + "A" + kLeft + "B" + kRight + "C" + kEnd}, {"A;B;C"}},
        ExtractionCase{"EvenRow", {kEven + "A" + kRight + "B" + kLeft + "C" + kEnd}, {"A;B;C"}},
        ExtractionCase{"BoundariesInOtherCase",
                       {kOdd + "A" + "&NBSP;</TD><TD ALIGN=LEFT>&NBSP;" + "B" +
                        "&nbsp;</td><td ALIGN=Right>&Nbsp;" + "C" + kEnd},
                       {"A;B;C"}},
        ExtractionCase{
            "RowEndNotExamined", {kOdd + "A" + kLeft + "B" + "0123456789abcdef"}, {"A;B"}},
        // Lengths count bytes of the page as it arrived, whatever its encoding.
        ExtractionCase{"LatinByteBeforeTheMarkerIsOneByte",
                       {"\xE9" + kOdd + "A" + kLeft + "B" + kEnd},
                       {";A;B"}},
        ExtractionCase{"Utf8BeforeTheMarkerIsTwoBytes",
                       {"\xC3\xA9" + kOdd + "A" + kLeft + "B" + kEnd},
                       {"p;A;B"}},
        ExtractionCase{"CellBytesAsTheyArrived",
                       {kEven + "caf\xE9" + kLeft + "\xC3\xA9t\xC3\xA9" + kRight + "\xFF" + kEnd},
                       {"caf\xE9;\xC3\xA9t\xC3\xA9;\xFF"}},
        ExtractionCase{"LatinBytesInTheRowEndCountOnce",
                       {kOdd + "A" + kLeft + "B" +
                        "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"},
                       {"A;B"}},
        ExtractionCase{"EntitiesInCellsStay",
                       {kEven + "A&amp;B" + kLeft + "&nbsp;" + kRight + "C" + kEnd},
                       {"A&amp;B;&nbsp;;C"}},
        ExtractionCase{"StartMarkerInOtherCaseSkipped",
                       {"<TR id=\"evenrow\"><td align=left>&nbsp;A" + kLeft + "B" + kEnd,
                        "<tr id=\"ODDROW\"><td align=left>&nbsp;A" + kLeft + "B" + kEnd},
                       {}},
        ExtractionCase{
            "LeadingSpacesShiftTheFirstField",
            {"  " + kOdd + "A" + kLeft + "B" + kEnd, " " + kEven + "A" + kLeft + "B" + kEnd},
            {"p;A;B", ";A;B"}},
        ExtractionCase{"FewerThan16Left",
                       {kOdd + "short", kEven + "fifteen chars.."},
                       {"short", "fifteen chars.."}},
        ExtractionCase{"Exactly16LeftGivesAnEmptyLine", {kOdd + kEnd, kEven + kEnd}, {"", ""}},
        ExtractionCase{"SeventeenLeft", {kOdd + "X" + kEnd}, {"X"}},
        ExtractionCase{"NoRows",
                       {"<html>", "<table>", "<tr><th>&nbsp;Date&nbsp;</th></tr>", "#evenrow {}",
                        "", "</table>"},
                       {}},
        ExtractionCase{
            "RowsInPageOrderOthersSkipped",
            {"<table>", kEven + "1" + kEnd, "", kOdd + "2" + kEnd, "</tr>", kEven + "3" + kEnd},
            {"1", "2", "3"}},
        // After the even-row edits the line still holds an odd-row marker, so
        // it is taken a second time as an odd row.
        ExtractionCase{"BothMarkersGiveTwoLines",
                       {kEven + kOdd + "A" + kLeft + "B" + kEnd + kEnd},
                       {kOdd + "A;B" + kEnd, "A;B"}},
        // The even-row cut takes the odd-row marker's tail with it, so the
        // odd-row test on the edited line fails.
        ExtractionCase{"OddTestSeesTheEditedLine",
                       {kOdd + kEven + "A" + kEnd},
                       {"tr id=\"evenrow\"><td align=left>&nbsp;A"}},
        // A left boundary cut out of the middle of a right one completes it,
        // and the right boundaries are removed after the left ones.
        ExtractionCase{"LeftRemovedBeforeRight",
                       {kOdd + "A" + "&nbsp;</td><td align=r" + kLeft.substr(0, 31) +
                        "ight>&nbsp;" + "B" + kEnd},
                       {"A;B"}},
        // Text that comes together where a boundary was cut out is not
        // searched again for the same boundary.
        ExtractionCase{"NoSecondSearchOfTheJoinedText",
                       {kOdd + "A" + "&nbsp;</td><td al" + kLeft.substr(0, 31) + "ign=left>&nbsp;" +
                        "B" + kEnd},
                       {"A&nbsp;</td><td align=left>&nbsp;B"}},
        // The boundary needs no ";" after it, but all of its own characters.
        ExtractionCase{"BoundaryWithoutItsSemicolon",
                       {kOdd + "A" + kLeft.substr(0, 31) + "B" + kLeft.substr(0, 30) + "C" + kEnd},
                       {"AB&nbsp;</td><td align=left>&nbsC"}},
        // A boundary that only fits with the row end is still removed before the end is cut.
        ExtractionCase{
            "BoundaryInTheRowEnd", {kOdd + "A" + kLeft.substr(0, 31) + "0123456789abcdef"}, {"A"}},
        ExtractionCase{"BoundaryCutShortAtTheLineEnd",
                       {kOdd + "A" + std::string(16, '.') + kLeft.substr(0, 30)},
                       {"A................&nbsp;</td><td"}},
        // Quotes that start no marker do not hide the one that follows.
        ExtractionCase{"QuotesBeforeTheMarker",
                       {"\"\"\"\"\"\"\"\"<tr id=\"" + kOdd + "A" + kEnd},
                       {"lign=left>&nbsp;A"}}),
    [](const testing::TestParamInfo<ExtractionCase>& info) {
        // gtest requires each case name to be unique and made only of letters, digits and
        // underscores, because it becomes part of the test name.
        return std::string(info.param.name);
    });

// ExtractSpotLines takes lines already split and applies the same row rules. The Latin byte stays
// one byte, two leading spaces give "p;A;B", and a bare marker plus kEnd gives "". Lines that are
// not rows give nothing.
TEST(ExtractSpotLinesTest, PageLinesAlreadySplitGiveTheSameSpotLines) {
    EXPECT_EQ(ExtractSpotLines({"<table>", kEven + "1" + kLeft + "\xE9" + kEnd, "",
                                "  " + kOdd + "A" + kRight + "B" + kEnd, kEven + kEnd})
                  .Strings(),
              (std::vector<std::string>{"1;\xE9", "p;A;B", ""}));
}

// Unlike ExtractionCase, bytes is a whole page that the extraction splits into lines itself.
struct PageCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> spotLines;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtractSpotLinesFromPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(ExtractSpotLinesFromPageTest, SplitsThePageAsThePageBufferDoes) {
    EXPECT_EQ(SpotLinesOfPage(GetParam().bytes), GetParam().spotLines);
}

// This builds UTF-16LE with its FF FE mark by following each byte with a zero. It is only right
// for text below 0x80.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// CRLF, a lone CR and LF each end a line, and a last line without a break is still read. A UTF-8
// byte-order mark is removed only at the very start. After a break, its three bytes are ordinary
// bytes and shift the first field to "sp;1;2". A UTF-16LE page with its mark reads like the same
// ASCII page.
INSTANTIATE_TEST_SUITE_P(
    Pages, ExtractSpotLinesFromPageTest,
    testing::Values(
        PageCase{"Empty", "", {}},
        PageCase{"CrLf", kOdd + "1" + kEnd + "\r\n" + kEven + "2" + kEnd + "\r\n", {"1", "2"}},
        PageCase{"Cr", kOdd + "1" + kEnd + "\r" + kEven + "2" + kEnd, {"1", "2"}},
        PageCase{"NoFinalBreak", "<p>\n" + kOdd + "1" + kEnd, {"1"}},
        // A row split by a break is two lines and neither is a row.
        PageCase{"RowSplitByABreak", kOdd + "1\r" + kEnd + "\n", {"1"}},
        PageCase{"Utf8BomRemoved", "\xEF\xBB\xBF" + kOdd + "1" + kEnd, {"1"}},
        PageCase{"Utf8BomCountsWhenNotAtTheStart",
                 "\n\xEF\xBB\xBF" + kOdd + "1" + kLeft + "2" + kEnd,
                 {"sp;1;2"}},
        PageCase{"Utf16LeRow", Utf16Le(kOdd + "1" + kLeft + "2" + kEnd + "\r\n"), {"1;2"}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Pages built from the pieces that matter to the extraction, in random order and letter case,
// must give what the plain reference gives.
std::string RandomPage(std::mt19937& random) {
    // Beside whole markers, boundaries and row ends, the pieces include boundaries missing their
    // ";", cut-off fragments, and kOdd from its quote on. They also include bytes that start
    // partial matches, one- and two-byte non-ASCII text, every order of CR and LF, a byte-order
    // mark, NUL and a 16-byte tail, so pieces can join into near-misses.
    static const std::vector<std::string> kPieces = {kEven,
                                                     kOdd,
                                                     kLeft,
                                                     kRight,
                                                     kEnd,
                                                     kLeft.substr(0, 31),
                                                     kRight.substr(0, 32),
                                                     kLeft.substr(0, 20),
                                                     kEven.substr(0, 20),
                                                     kOdd.substr(7),
                                                     "\"",
                                                     "&",
                                                     "&nbsp;",
                                                     "<",
                                                     "A",
                                                     "\xE9",
                                                     "\xC3\xA9",
                                                     ";",
                                                     "\n",
                                                     "\r",
                                                     "\r\n",
                                                     "\n\r",
                                                     "\xEF\xBB\xBF",
                                                     std::string(1, '\0'),
                                                     "0123456789abcdef"};
    std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
    // A count of zero gives an empty page, so the empty case is drawn too.
    std::uniform_int_distribution<int> count(0, 40);
    // Each lower-case ASCII letter turns upper case with a chance of one in ten. This breaks the
    // case-sensitive markers now and then, while the boundaries still match.
    std::bernoulli_distribution upper(0.1);
    std::string page;
    for (int i = count(random); i > 0; --i) {
        std::string piece = kPieces[pick(random)];
        for (char& c : piece) {
            if (upper(random) && c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        page += piece;
    }
    return page;
}

TEST(ExtractSpotLinesFromPageTest, AgreesWithThePlainReferenceOnRandomPages) {
    // A fixed seed makes the 10000 pages the same on every run, so a failure can be reproduced.
    // ASSERT_EQ stops at the first mismatch and prints its page.
    std::mt19937 random(20261214);
    for (int i = 0; i < 10000; ++i) {
        const std::string page = RandomPage(random);
        ASSERT_EQ(SpotLinesOfPage(page), ReferenceSpotLines(ReferencePageLines(page)))
            << testing::PrintToString(page);
    }
}

// Every ";" splits, empty fields are kept, and the text after the last ";" is the final field. For
// example, "a;;b" gives {"a", "", "b"}, and a line with no ";" gives itself.
std::vector<std::string> Fields(const std::string& spotLine) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t separator = spotLine.find(';', start);
        fields.push_back(spotLine.substr(start, separator - start));
        if (separator == std::string::npos) {
            return fields;
        }
        start = separator + 1;
    }
}

class RealisticPageTest : public testing::TestWithParam<const char*> {};

TEST_P(RealisticPageTest, EveryRowGivesItsSpotLineWithTheFieldsInPlace) {
    const std::vector<SpotRow> rows = MakeSpotRows(150);
    // These asserts make sure the generated rows hold a callsign with "/" and an empty version, so
    // those cells are really tested.
    ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), [](const SpotRow& r) {
        return r.call.find('/') != std::string::npos;
    }));
    ASSERT_TRUE(
        std::any_of(rows.begin(), rows.end(), [](const SpotRow& r) { return r.version.empty(); }));

    // GetParam() is the line break written between the page's rows.
    const std::vector<std::string> spotLines = SpotLinesOfPage(MakeSpotPage(rows, GetParam()));

    ASSERT_EQ(spotLines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(spotLines[i], ExpectedSpotLine(rows[i]));
        const std::vector<std::string> fields = Fields(spotLines[i]);
        // Fourteen fields means no cell added or lost a separator. The fields not compared one by
        // one are still covered by the whole-line check above.
        ASSERT_EQ(fields.size(), 14u);
        EXPECT_EQ(fields[0], rows[i].date);
        EXPECT_EQ(fields[1], rows[i].call);
        EXPECT_EQ(fields[2], rows[i].frequency);
        EXPECT_EQ(fields[3], rows[i].snr);
        EXPECT_EQ(fields[5], rows[i].grid);
        EXPECT_EQ(fields[6], rows[i].dbm);
        EXPECT_EQ(fields[13], rows[i].version);
    }
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, RealisticPageTest, testing::Values("\n", "\r\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The break itself cannot be a test name, so its first byte picks
                             // "CrLf" or "Lf".
                             return std::string(info.param[0] == '\r' ? "CrLf" : "Lf");
                         });

}  // namespace
