// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for picking up the fields of a spot line.
#include "spotlog/spot_line_pickup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/stream_lines.h"
#include "sources/wsprnet/row_extraction.h"
#include "support/net/spot_page.h"

namespace {

// One parameter: a name that also becomes the test's name, a spot line, and the five field texts
// expected from it in the order callsign, frequency, SNR, locator, power.
struct PickUpCase {
    const char* name;
    std::string line;
    SpotLineFields fields;
};

// Googletest calls this to print a parameter in failure output; printing only the name keeps whole
// spot lines, which may hold tabs, out of that output.
void PrintTo(const PickUpCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadSpotLineFieldsTest : public testing::TestWithParam<PickUpCase> {};

// Each field is compared on its own so that a failure names the field that differs.
TEST_P(ReadSpotLineFieldsTest, GivesTheFiveFieldTexts) {
    const SpotLineFields fields = ReadSpotLineFields(GetParam().line);
    const SpotLineFields& expected = GetParam().fields;
    EXPECT_EQ(fields.callsign, expected.callsign);
    EXPECT_EQ(fields.frequency, expected.frequency);
    EXPECT_EQ(fields.snr, expected.snr);
    EXPECT_EQ(fields.locator, expected.locator);
    EXPECT_EQ(fields.power, expected.power);
}

// The cases count fields from 0 between semicolons and take field 1 as callsign, 2 as frequency, 3
// as SNR, 5 as locator and 6 as power, so fields 0, 4 and 7 onward never show. A field counts only
// when a semicolon ends it, so "a;b;c;d" gives b and c and an empty SNR. Texts come back as they
// stand, with blanks, $ or 0x prefixes and values beyond any range. Case names become test names,
// so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSpotLineFieldsTest,
    testing::Values(
        PickUpCase{"Example",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;37;5;y",
                   {"QQ1XYZ", "10.140200", "-21", "JP99", "37"}},
        PickUpCase{"SignedPower",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;+37;5.012;y",
                   {"QQ1XYZ", "10.140200", "-21", "JP99", "+37"}},
        PickUpCase{"SnrOutsideTheFieldRangeGoesThrough",
                   "x;QQ1XYZ;10.140200;-30;0;JP99;60;",
                   {"QQ1XYZ", "10.140200", "-30", "JP99", "60"}},
        PickUpCase{"CallsignWithSlashes",
                   "d;DL/QQ1XYZ/P;14.097071;5;1;JO59jw;+23;",
                   {"DL/QQ1XYZ/P", "14.097071", "5", "JO59jw", "+23"}},
        PickUpCase{"HexAndOctal", "x;C;F;-$a;0;L;&45;", {"C", "F", "-$a", "L", "&45"}},
        PickUpCase{
            "BlanksBeforeNumbers", "x;C;F; -21;0;L;\t0x25;", {"C", "F", " -21", "L", "\t0x25"}},
        PickUpCase{
            "PowerBeyond32Bits", "x;C;F;0;0;L;4294967295;", {"C", "F", "0", "L", "4294967295"}},
        PickUpCase{"EmptyTextFields", ";;;0;;;0;", {"", "", "0", "", "0"}},
        PickUpCase{"SevenFields",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;37",
                   {"QQ1XYZ", "10.140200", "-21", "JP99", ""}},
        PickUpCase{"EmptyLine", "", {"", "", "", "", ""}},
        PickUpCase{"NoSemicolon", "QQ1XYZ", {"", "", "", "", ""}},
        PickUpCase{"FourFields", "a;b;c;d", {"b", "c", "", "", ""}},
        PickUpCase{"LastFieldEndedBySemicolon", "x;a;", {"a", "", "", "", ""}},
        PickUpCase{"OnlySemicolons", "x;;", {"", "", "", "", ""}},
        PickUpCase{"EmptyFieldBeforeAField", "x;;;F;", {"", "", "F", "", ""}},
        PickUpCase{"SnrNotAnInteger", "x;C;F;-2 1;0;L;37;", {"C", "F", "-2 1", "L", "37"}},
        PickUpCase{"SnrWithTrailingBlank", "x;C;F;-21 ;0;L;37;", {"C", "F", "-21 ", "L", "37"}},
        PickUpCase{"PowerBeyond64Bits",
                   "x;C;F;-21;0;L;9223372036854775808;",
                   {"C", "F", "-21", "L", "9223372036854775808"}}),
    [](const testing::TestParamInfo<PickUpCase>& info) { return std::string(info.param.name); });

// The note gives the reported value and unit first, then the field's low and high ends: -33 with
// -27 and 15 gives the first text.
TEST(ClampedValueNoteTest, NamesTheReportedValueAndTheRange) {
    EXPECT_EQ(ClampedValueNote(-33, -27, 15, "dB"),
              "The spot reported -33 dB; this field holds -27 to 15 dB");
    EXPECT_EQ(ClampedValueNote(53, 0, 50, "dBm"),
              "The spot reported 53 dBm; this field holds 0 to 50 dBm");
}

// Round trip: the rows are written into a page with CRLF breaks, split into lines and filtered to
// spot lines, and each line must give back its row's five texts.
TEST(SpotLineFromPageTest, EveryRowOfAPagePicksUpItsSpot) {
    const std::vector<SpotRow> rows = MakeSpotRows(120, 7);
    const std::vector<std::string> spotLines =
        ExtractSpotLines(SplitStreamLines(MakeSpotPage(rows, "\r\n"))).Strings();
    // ASSERT stops the test on a count mismatch, so the loop below never indexes past spotLines.
    ASSERT_EQ(spotLines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SpotLineFields expected{rows[i].call, rows[i].frequency, rows[i].snr, rows[i].grid,
                                      rows[i].dbm};
        EXPECT_EQ(ReadSpotLineFields(spotLines[i]), expected) << spotLines[i];
    }
}

}  // namespace
