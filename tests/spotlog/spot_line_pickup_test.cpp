// Tests for picking up the fields of a spot line.
#include "spotlog/spot_line_pickup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spotlog/row_extraction.h"
#include "spotlog/stream_lines.h"
#include "support/net/spot_page.h"

namespace {

// Records each setter call as "name=value", in call order.
class RecordingSink : public SpotLineSink {
  public:
    std::vector<std::string> calls;

    void SetSpottedCallsign(const std::string& callsign) override {
        calls.push_back("call=" + callsign);
    }
    void SetFrequency(const std::string& frequency) override {
        calls.push_back("freq=" + frequency);
    }
    void SetReportedSnr(int64_t snr) override { calls.push_back("snr=" + std::to_string(snr)); }
    void SetLocator(const std::string& locator) override { calls.push_back("qra=" + locator); }
    void SetSpotTxPower(int64_t dbm) override { calls.push_back("power=" + std::to_string(dbm)); }
};

struct PickUpCase {
    const char* name;
    std::string line;
    std::vector<std::string> calls;
    std::string error;  // empty: no error
};

void PrintTo(const PickUpCase& c, std::ostream* os) {
    *os << c.name;
}

class PickUpSpotLineTest : public testing::TestWithParam<PickUpCase> {};

TEST_P(PickUpSpotLineTest, SetsTheFieldsInOrderUpToAnyError) {
    const PickUpCase& c = GetParam();
    RecordingSink sink;
    if (c.error.empty()) {
        EXPECT_NO_THROW(PickUpSpotLine(c.line, sink));
    } else {
        EXPECT_THAT([&] { PickUpSpotLine(c.line, sink); },
                    testing::ThrowsMessage<ConversionError>(testing::StrEq(c.error)));
    }
    EXPECT_EQ(sink.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickUpSpotLineTest,
    testing::Values(
        PickUpCase{"Example",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;37;5;y",
                   {"call=QQ1XYZ", "freq=10.140200", "snr=-21", "qra=JP99", "power=37"},
                   ""},
        PickUpCase{"SignedPower",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;+37;5.012;y",
                   {"call=QQ1XYZ", "freq=10.140200", "snr=-21", "qra=JP99", "power=37"},
                   ""},
        PickUpCase{"SnrOutsideTheFieldRangeGoesThrough",
                   "x;QQ1XYZ;10.140200;-30;0;JP99;60;",
                   {"call=QQ1XYZ", "freq=10.140200", "snr=-30", "qra=JP99", "power=60"},
                   ""},
        PickUpCase{"CallsignWithSlashes",
                   "d;DL/QQ1XYZ/P;14.097071;5;1;JO59jw;+23;",
                   {"call=DL/QQ1XYZ/P", "freq=14.097071", "snr=5", "qra=JO59jw", "power=23"},
                   ""},
        PickUpCase{"HexAndOctal",
                   "x;C;F;-$a;0;L;&45;",
                   {"call=C", "freq=F", "snr=-10", "qra=L", "power=37"},
                   ""},
        PickUpCase{"BlanksBeforeNumbers",
                   "x;C;F; -21;0;L;\t0x25;",
                   {"call=C", "freq=F", "snr=-21", "qra=L", "power=37"},
                   ""},
        PickUpCase{"PowerBeyond32Bits",
                   "x;C;F;0;0;L;4294967295;",
                   {"call=C", "freq=F", "snr=0", "qra=L", "power=4294967295"},
                   ""},
        PickUpCase{
            "EmptyTextFields", ";;;0;;;0;", {"call=", "freq=", "snr=0", "qra=", "power=0"}, ""},
        PickUpCase{"SevenFields",
                   "x;QQ1XYZ;10.140200;-21;0;JP99;37",
                   {"call=QQ1XYZ", "freq=10.140200", "snr=-21", "qra=JP99"},
                   "\"\" is an invalid integer"},
        PickUpCase{"EmptyLine", "", {"call=", "freq="}, "\"\" is an invalid integer"},
        PickUpCase{"NoSemicolon", "QQ1XYZ", {"call=", "freq="}, "\"\" is an invalid integer"},
        PickUpCase{"FourFields", "a;b;c;d", {"call=b", "freq=c"}, "\"\" is an invalid integer"},
        PickUpCase{"SnrNotAnInteger",
                   "x;C;F;-2 1;0;L;37;",
                   {"call=C", "freq=F"},
                   "\"-2 1\" is an invalid integer"},
        PickUpCase{"SnrWithTrailingBlank",
                   "x;C;F;-21 ;0;L;37;",
                   {"call=C", "freq=F"},
                   "\"-21 \" is an invalid integer"},
        PickUpCase{"PowerBeyond64Bits",
                   "x;C;F;-21;0;L;9223372036854775808;",
                   {"call=C", "freq=F", "snr=-21", "qra=L"},
                   "\"9223372036854775808\" is an invalid integer"}),
    [](const testing::TestParamInfo<PickUpCase>& info) { return std::string(info.param.name); });

TEST(SpotLineFieldTest, CutAndFirstFieldGoByTheFirstSemicolon) {
    struct FieldCase {
        std::string text;
        std::string afterCut;
        std::string firstField;
    };
    const FieldCase cases[] = {
        {"a;b;c", "b;c", "a"}, {"abc", "abc", ""}, {";", "", ""},
        {"", "", ""},          {";;x", ";x", ""},  {"a;", "", "a"},
    };
    for (const FieldCase& c : cases) {
        std::string s = c.text;
        CutField(s);
        EXPECT_EQ(s, c.afterCut) << c.text;
        EXPECT_EQ(FirstField(c.text), c.firstField) << c.text;
    }
}

TEST(SpotLineFromPageTest, EveryRowOfAPagePicksUpItsSpot) {
    const std::vector<SpotRow> rows = MakeSpotRows(120, 7);
    const std::vector<std::string> spotLines =
        ExtractSpotLines(SplitStreamLines(MakeSpotPage(rows, "\r\n")));
    ASSERT_EQ(spotLines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        RecordingSink sink;
        ASSERT_NO_THROW(PickUpSpotLine(spotLines[i], sink)) << spotLines[i];
        const std::vector<std::string> expected = {
            "call=" + rows[i].call, "freq=" + rows[i].frequency,
            "snr=" + std::to_string(std::stoi(rows[i].snr)), "qra=" + rows[i].grid,
            "power=" + std::to_string(std::stoi(rows[i].dbm))};
        EXPECT_EQ(sink.calls, expected) << spotLines[i];
    }
}

}  // namespace
