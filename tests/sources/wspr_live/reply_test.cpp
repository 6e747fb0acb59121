// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of wspr.live reply rows to spot lines: the fields, the numbers, and the rows skipped.
#include "sources/wspr_live/reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spotlog/spot_line_pickup.h"

namespace {

using Lines = std::vector<std::string>;

Lines Convert(const std::string& reply) {
    return SpotLinesFromWsprLiveReply(reply).Strings();
}

// A complete row of ten tab-separated columns and the spot line it must give: the time is cut to
// the minute, 14097050 Hz becomes 14.097050, 37 dBm also gains "5" watts after it, and 5678 km
// gains 3528 miles (5678 × 0.621371 = 3528.14).
constexpr const char* kRow =
    "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ/2\tJO59jw\t5678\n";
constexpr const char* kLine =
    "2026-12-14 14:46;K1ABC;14.097050;-21;0;FN42;37;5;QQ9ZZ/2;JO59jw;5678;3528";

TEST(WsprLiveReplyTest, TurnsEachRowIntoASpotLineInReplyOrder) {
    // This row is older than kRow yet comes second, so the lines follow the reply's order with no
    // sorting by time; 136000 Hz gives 0.136000, 10 dBm gives 0.01 W and 0 km gives 0 miles.
    const std::string second =
        "2026-12-14 14:44:00\tQQ1XYZ\t136000\t5\t-1\tJP99\t10\tW1AW\tFN31\t0\n";
    EXPECT_EQ(Convert(std::string(kRow) + second),
              (Lines{kLine, "2026-12-14 14:44;QQ1XYZ;0.136000;5;-1;JP99;10;0.01;W1AW;FN31;0;0"}));
    // An empty reply has no rows and gives no lines.
    EXPECT_EQ(Convert(""), Lines{});
    // The ends of each column's type still read.
    EXPECT_EQ(Convert("2026-01-02 03:04:05\tA\t1\t-128\t127\tB\t-128\tC\tD\t65535\n"),
              Lines{"2026-01-02 03:04;A;0.000001;-128;127;B;-128;0.000000000000000158;C;D;65535;"
                    "40722"});
}

// The pick-up reads the spotted callsign, frequency, SNR, locator and power where it reads
// them on a line of the legacy page.
TEST(WsprLiveReplyTest, SpotLineHasThePickUpsFieldsInTheirPlaces) {
    // Reading the converted line back through the pick-up proves the five fields sit at the
    // positions the pick-up expects.
    EXPECT_EQ(ReadSpotLineFields(Convert(kRow).at(0)),
              (SpotLineFields{"K1ABC", "14.097050", "-21", "FN42", "37"}));
}

// The last case is the largest unsigned 64-bit number; its text is exact to the last digit, which
// a double could not hold.
TEST(WsprLiveReplyTest, WritesFrequencyInMegahertzWithSixDecimals) {
    const struct {
        const char* hertz;
        const char* mhz;
    } cases[] = {{"0", "0.000000"},
                 {"1", "0.000001"},
                 {"475700", "0.475700"},
                 {"1000000", "1.000000"},
                 {"10140200", "10.140200"},
                 {"144490123", "144.490123"},
                 {"18446744073709551615", "18446744073709.551615"}};
    for (const auto& c : cases) {
        const Lines lines =
            Convert(std::string("2026-01-02 03:04:05\tA\t") + c.hertz + "\t0\t0\tB\t30\tC\tD\t1\n");
        ASSERT_EQ(lines.size(), 1u) << c.hertz;
        // In the fixed parts of the row, 30 dBm gives 1 W and 1 km gives 1 mile, so only the
        // frequency varies.
        EXPECT_EQ(lines[0], std::string("2026-01-02 03:04;A;") + c.mhz + ";0;0;B;30;1;C;D;1;1");
    }
}

// The cases fix the text for each dBm: 41 dBm is 10^1.1 = 12.589 W, written 12.6. Levels ending in
// 3 or 7 come out as 2 or 5 of their decade, as 37 gives 5 and -3 gives 0.0005.
TEST(WsprLiveReplyTest, WritesPowerInWattsWithAtMostThreeSignificantDigits) {
    const struct {
        int dBm;
        const char* watts;
    } cases[] = {
        {37, "5"},           {23, "0.2"},
        {10, "0.01"},        {30, "1"},
        {33, "2"},           {40, "10"},
        {43, "20"},          {47, "50"},
        {60, "1000"},        {0, "0.001"},
        {3, "0.002"},        {7, "0.005"},
        {27, "0.5"},         {41, "12.6"},
        {42, "15.8"},        {34, "2.51"},
        {35, "3.16"},        {36, "3.98"},
        {38, "6.31"},        {39, "7.94"},
        {1, "0.00126"},      {-3, "0.0005"},
        {-10, "0.0001"},     {-1, "0.000794"},
        {127, "5000000000"}, {-128, "0.000000000000000158"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WattsText(c.dBm), c.watts) << c.dBm;
    }
}

// Rounding is to the nearest mile: 2 km is 1.24 and gives 1, 3 km is 1.86 and gives 2, and 805 km
// is 500.2 and gives 500.
TEST(WsprLiveReplyTest, WritesMilesAsKilometresTimes0621371Rounded) {
    const struct {
        const char* km;
        const char* mi;
    } cases[] = {{"0", "0"},       {"1", "1"},         {"2", "1"},
                 {"3", "2"},       {"100", "62"},      {"805", "500"},
                 {"5678", "3528"}, {"20000", "12427"}, {"65535", "40722"}};
    for (const auto& c : cases) {
        const Lines lines =
            Convert(std::string("2026-01-02 03:04:05\tA\t1\t0\t0\tB\t30\tC\tD\t") + c.km + "\n");
        ASSERT_EQ(lines.size(), 1u) << c.km;
        EXPECT_EQ(lines[0],
                  std::string("2026-01-02 03:04;A;0.000001;0;0;B;30;1;C;D;") + c.km + ";" + c.mi);
    }
}

// TabSeparated escapes backslash and quote in text; those come back as themselves. A text that
// holds a ";" or a control byte would break the spot line, so its row is skipped.
TEST(WsprLiveReplyTest, UndoesTabSeparatedEscapesAndSkipsTextsThatBreakTheLine) {
    // The text under test goes into the spotted column; the other nine columns are fixed, and the
    // line lambda holds their expected fields.
    const auto row = [](const std::string& call) {
        return "2026-01-02 03:04:05\t" + call + "\t1\t0\t0\tB\t30\tC\tD\t1\n";
    };
    const auto line = [](const std::string& call) {
        return "2026-01-02 03:04;" + call + ";0.000001;0;0;B;30;1;C;D;1;1";
    };
    EXPECT_EQ(Convert(row("<K1ABC>")), Lines{line("<K1ABC>")});
    // An escaped quote comes back as a quote, and a doubled backslash as one backslash.
    EXPECT_EQ(Convert(row("O\\'K")), Lines{line("O'K")});
    EXPECT_EQ(Convert(row("A\\\\B")), Lines{line("A\\B")});
    // The literal is split so that the hex escape cannot take the "B" as one more hex digit; the
    // non-ASCII bytes pass through unchanged.
    EXPECT_EQ(Convert(row("\xC3\x84"
                          "B")),
              Lines{line("\xC3\x84"
                         "B")});
    // An empty text still gives a line, with an empty field.
    EXPECT_EQ(Convert(row("")), Lines{line("")});
    // The list covers a literal ";", escapes that stand for tab, line feed, carriage return, NUL,
    // backspace and form feed, a lone trailing backslash, an escaped ";", a raw carriage return,
    // and the bytes 0x01 and 0x7F.
    for (const std::string bad :
         {"A;B", "A\\tB", "A\\nB", "A\\rB", "A\\0B", "A\\bB", "A\\fB", "A\\", "A\\;", "A\rB",
          "A\x01"
          "B",
          "A\x7F"}) {
        // Each bad row is followed by kRow, and kRow's line alone must come out, so a skipped row
        // never spoils the row after it.
        EXPECT_EQ(Convert(row(bad) + kRow), Lines{kLine}) << bad;
    }
}

TEST(WsprLiveReplyTest, SkipsRowsWithoutTenColumnsOrWithNumbersThatDoNotRead) {
    const std::string skipped[] = {
        "\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\t6\n",
        "2026-12-14 14:46\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14T14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-1x 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14.09705\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t-1\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t18446744073709551616\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-129\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t+1\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t128\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t3 7\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t65536\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t-1\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t100000\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t--1\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t\tQQ9ZZ\tJO59\t5\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t5\r\n",
        "2026-12-14 14:46:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59\t \n",
        "Code: 62, e.displayText() = DB::Exception: Syntax error\n",
    };
    // Each bad row is placed between two good rows, and both good lines must still come out. The
    // bad rows include too few or too many columns, a malformed time, numbers out of range or
    // signed with "+", inner spaces, a CR before the LF, and a server error text.
    for (const std::string& row : skipped) {
        EXPECT_EQ(Convert(kRow + row + kRow), (Lines{kLine, kLine})) << row;
    }
}

// Rows of every length, starting at every offset of the reply, with skipped rows long and short
// between them: the columns are found wherever their tabs fall.
TEST(WsprLiveReplyTest, FindsTheColumnsOfRowsOfEveryLengthAndPlace) {
    std::string reply;
    Lines expected;
    // The callsign grows from 0 to 149 characters and the grid's length cycles through 0 to 6, so
    // the tabs fall at every offset.
    for (int length = 0; length < 150; ++length) {
        const std::string call(static_cast<std::size_t>(length), 'A');
        const std::string grid(static_cast<std::size_t>(length % 7), 'g');
        reply += "2026-01-02 03:04:05\t" + call + "\t1\t0\t0\t" + grid + "\t30\tC\tD\t1\n";
        expected.push_back("2026-01-02 03:04;" + call + ";0.000001;0;0;" + grid + ";30;1;C;D;1;1");
        // Every third length adds a 12-column row and every fifth a 2-column row; both are
        // skipped.
        if (length % 3 == 0) {
            reply += "2026-01-02 03:04:05\t" + call + "\t1\t0\t0\tB\t30\tC\tD\t1\t" + call + "\t" +
                     call + "\n";
        }
        if (length % 5 == 0) {
            reply += call + "\t" + call + "\n";
        }
    }
    EXPECT_EQ(Convert(reply), expected);
    // The same without its last line feed loses only the last row.
    reply.pop_back();
    expected.pop_back();
    EXPECT_EQ(Convert(reply), expected);
}

// A reply cut short may have cut its last row's distance; that row is not used.
TEST(WsprLiveReplyTest, SkipsALastRowThatNoLineFeedEnds) {
    std::string reply = std::string(kRow) + kRow;
    // This removes the final line feed, so only the first of the two rows counts.
    reply.pop_back();
    EXPECT_EQ(Convert(reply), Lines{kLine});
}

}  // namespace
