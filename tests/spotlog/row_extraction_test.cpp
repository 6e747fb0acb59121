// Tests for turning spot database table rows into spot lines.
#include "spotlog/row_extraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spotlog/stream_lines.h"
#include "support/net/spot_page.h"

namespace {

// The row start markers are 38 characters for even rows and 37 for odd rows. The extraction cuts
// that many characters from the start of the line, wherever the marker stands in it.
const std::string kEven = "<tr id=\"evenrow\"><td align=left>&nbsp;";
const std::string kOdd = "<tr id=\"oddrow\"><td align=left>&nbsp;";
// The left boundary is 32 characters. Only its first 31 are matched and removed, so the closing
// semicolon of its second &nbsp; stays as the field separator.
const std::string kLeft = "&nbsp;</td><td align=left>&nbsp;";
const std::string kRight = "&nbsp;</td><td align=right>&nbsp;";
// These 16 characters are never compared. The extraction drops the last 16 characters of a row
// line without checking them, and keeps a line that has fewer than 16 left.
const std::string kEnd = "&nbsp;</td></tr>";

// One case: its name, the page lines fed in, and the spot lines expected.
struct ExtractionCase {
    const char* name;
    std::vector<std::string> pageLines;
    std::vector<std::string> spotLines;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ExtractionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtractSpotLinesTest : public testing::TestWithParam<ExtractionCase> {};

TEST_P(ExtractSpotLinesTest, GivesTheSpotLines) {
    // The returning form, given a page's lines, yields the spot lines in page order.
    EXPECT_EQ(ExtractSpotLines(GetParam().pageLines), GetParam().spotLines);
}

// The appender form must call back once per line, in the same order the returning form gives.
TEST_P(ExtractSpotLinesTest, AppenderGetsTheSameLinesInOrder) {
    std::vector<std::string> appended;
    ExtractSpotLines(GetParam().pageLines,
                     [&](std::string spotLine) { appended.push_back(std::move(spotLine)); });
    EXPECT_EQ(appended, GetParam().spotLines);
}

// Markers are matched only in their exact case, boundaries in any case. Cells keep their entities,
// such as &amp; and a lone &nbsp;. With two leading spaces, the 37-character cut ends inside the
// marker's last &nbsp; and leaves p; before A.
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
                       {"AB&nbsp;</td><td align=left>&nbsC"}}),
    [](const testing::TestParamInfo<ExtractionCase>& info) {
        // The case name becomes the test name, so it may hold only letters, digits and
        // underscores.
        return std::string(info.param.name);
    });

// Splits at every semicolon and keeps empty fields, so a;;b gives a, an empty field and b. For the
// last field the count npos - start makes substr run to the end.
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
    // These two checks make sure the generated rows include a call with a slash and an empty
    // version, so those cases are really covered.
    const std::vector<SpotRow> rows = MakeSpotRows(150);
    ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), [](const SpotRow& r) {
        return r.call.find('/') != std::string::npos;
    }));
    ASSERT_TRUE(
        std::any_of(rows.begin(), rows.end(), [](const SpotRow& r) { return r.version.empty(); }));

    // Each row is put into a page with the given line break, split back into lines, and extracted.
    const std::vector<std::string> spotLines =
        ExtractSpotLines(SplitStreamLines(MakeSpotPage(rows, GetParam())));

    ASSERT_EQ(spotLines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(spotLines[i], ExpectedSpotLine(rows[i]));
        const std::vector<std::string> fields = Fields(spotLines[i]);
        // Fourteen fields per spot line. Only the ones SpotRow names directly are compared one by
        // one; the rest are covered through ExpectedSpotLine.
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
                             // The first character of the line break names the instance, CrLf or
                             // Lf.
                             return std::string(info.param[0] == '\r' ? "CrLf" : "Lf");
                         });

}  // namespace
