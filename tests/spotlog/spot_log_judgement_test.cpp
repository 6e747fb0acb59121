// SPDX-License-Identifier: GPL-3.0-or-later
// Small spot logs judged for the own station: each line's verdict, the two summary lines and the
// median margin of each hour; and the numbers read from a spot line.
#include "spotlog/spot_log_judgement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "spotlog/spot_numbers.h"

namespace {

using Lines = std::vector<std::string>;
using Marks = std::vector<std::optional<Verdict>>;
// Shorthands for the per-line marks; kNone is a line with no verdict, either because it was not
// read or because no offset was given.
constexpr std::optional<Verdict> kNone = std::nullopt;
constexpr std::optional<Verdict> kNo = Verdict::No;
constexpr std::optional<Verdict> kMaybe = Verdict::Maybe;
constexpr std::optional<Verdict> kYes = Verdict::Yes;

// SNR minus power: -52, -54, -50, not read, not read, -50 (no hour).
const Lines kBusyLog = {
    "2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5.012;y",
    "2026-12-14 04:30;K2DEF;14.097100;-31;0;FN42;+23;0.2;y",  // below the SNR field's range
    "2026-12-14 05:02;K3GHI;14.097100;10;0;FN42;60;1000;y",   // above the power field's range
    "a;b;c;d",
    "2026-12-14 05:10;K4JKL;14.097100;x;0;FN42;37;5;y",
    "yesterday;K5MNO;7.040100;-20;0;JO59;30;1;y",
};

// Sets the four figures the margin offset is taken from. The expected margins in the cases equal
// SNR minus power plus (power + gain - spot gain - required SNR); for example, start values give
// 50 + 0 - 0 + 27 = 77, so the first line's -52 becomes 25.
LinkState Own(int32_t power, int32_t gain, int32_t spotGain, int32_t required) {
    LinkState state;
    state.TxPower = power;
    state.TxGain = gain;
    state.SpotGain = spotGain;
    state.RequiredSnr = required;
    return state;
}

// An hour's expected entry: the UTC hour used as index into DayMargins, its spot count and its
// median margin.
struct HourCase {
    int hour;
    int count;
    int64_t median;
};

// One log with the own station and mode, and the expected summary texts, per-line marks and hour
// entries; with modeKnown false the test passes no offset to VerdictAt and Hours.
struct JudgementCase {
    const char* name;
    Lines log;
    LinkState own;
    const char* mode;
    bool modeKnown;
    const char* spots;
    const char* margins;
    Marks marks;
    std::vector<HourCase> hours;  // every hour with spots
};

// With an even count the expected median is the lower middle value: hour 4 holds 25 and 23 and
// gives 23, and the whole log's 23, 25, 27, 27 gives 25. The "yesterday" line counts as a spot but
// has no hour. In the 64-bit case, max minus -1 stays at max, and -max - 10 is held at the
// minimum, which plus 77 gives -9223372036854775731.
TEST(SpotLogJudgementTest, JudgesEachLineTheLogAndItsHours) {
    const std::vector<JudgementCase> cases = {
        {"start values, WSPR: every spot carries it",
         kBusyLog,
         Own(50, 0, 0, -27),
         "WSPR",
         true,
         "Spots in the log: 4 (yes 4, maybe 0, no 0) \u00b7 2 lines not read",
         "Margin for WSPR: median 25 dB, 80% between 23 and 27 dB",
         {kYes, kYes, kYes, kNone, kNone, kYes},
         {{4, 2, 23}, {5, 1, 27}}},
        {"CW at the verdict's edges",
         kBusyLog,
         Own(50, 0, 0, -1),
         "CW",
         true,
         "Spots in the log: 4 (yes 0, maybe 2, no 2) \u00b7 2 lines not read",
         "Margin for CW: median -1 dB, 80% between -3 and 1 dB",
         {kNo, kNo, kMaybe, kNone, kNone, kMaybe},
         {{4, 2, -3}, {5, 1, 1}}},
        {"a margin of exactly 0 is maybe",
         kBusyLog,
         Own(50, 1, 0, -1),
         "CW",
         true,
         "Spots in the log: 4 (yes 0, maybe 3, no 1) \u00b7 2 lines not read",
         "Margin for CW: median 0 dB, 80% between -2 and 2 dB",
         {kMaybe, kNo, kMaybe, kNone, kNone, kMaybe},
         {{4, 2, -2}, {5, 1, 2}}},
        {"the spot station's gain counts against",
         kBusyLog,
         Own(60, 0, 20, 10),
         "SSB",
         true,
         "Spots in the log: 4 (yes 0, maybe 0, no 4) \u00b7 2 lines not read",
         "Margin for SSB: median -22 dB, 80% between -24 and -20 dB",
         {kNo, kNo, kNo, kNone, kNone, kNo},
         {{4, 2, -24}, {5, 1, -20}}},
        {"a typed mode that names none keeps the counts and marks nothing",
         kBusyLog,
         Own(50, 0, 0, -27),
         "FT8",
         false,
         "Spots in the log: 4 (yes 4, maybe 0, no 0) \u00b7 2 lines not read",
         "Margin for FT8: unknown mode",
         {kNone, kNone, kNone, kNone, kNone, kNone},
         {}},
        {"a log without spots says nothing",
         {"a;b;c;d", "", "no spot here"},
         Own(50, 0, 0, -27),
         "WSPR",
         true,
         "",
         "",
         {kNone, kNone, kNone},
         {}},
        {"one spot is its own median and percentiles",
         {"2026-12-14 23:58;K1ABC;14.097100;$a;0;FN42;&45;5;y"},  // 10 dB at 37 dBm
         Own(37, 0, 0, 5),
         "RTTY",
         true,
         "Spots in the log: 1 (yes 0, maybe 1, no 0)",
         "Margin for RTTY: median 5 dB, 80% between 5 and 5 dB",
         {kMaybe},
         {{23, 1, 5}}},
        {"an empty log", {}, Own(50, 0, 0, -27), "WSPR", true, "", "", {}, {}},
        // SNR minus power held at the 64-bit range's ends, on the side the spot lies.
        {"figures beyond 64 bits",
         {"2026-12-14 04:32;K1ABC;14.097100;9223372036854775807;0;FN42;-1;5;y",
          "2026-12-14 05:32;K1ABC;14.097100;-9223372036854775807;0;FN42;10;5;y"},
         Own(50, 0, 0, -27),
         "WSPR",
         true,
         "Spots in the log: 2 (yes 1, maybe 0, no 1)",
         "Margin for WSPR: median -9223372036854775731 dB, 80% between -9223372036854775731 and "
         "9223372036854775807 dB",
         {kYes, kNo},
         {{4, 1, 9223372036854775807}, {5, 1, -9223372036854775731}}},
    };
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh judgement for each case, so no lines from an earlier case remain.
        SpotLogJudgement judgement;
        judgement.Load(c.log);
        // For an unknown mode the marks and hours get no offset and come back empty, while
        // Summarise still gets the offset and the flag: the FT8 case keeps its yes count but names
        // no margin.
        const std::optional<int64_t> offset =
            c.modeKnown ? std::optional<int64_t>(MarginOffset(c.own)) : std::nullopt;
        EXPECT_EQ(judgement.Summarise(c.mode, MarginOffset(c.own), c.modeKnown),
                  (SpotLogJudgement::Summary{c.spots, c.margins}));
        Marks marks;
        // One mark per line in log order, so unread lines hold their place as kNone.
        for (int line = 0; line < judgement.LineCount(); ++line) {
            marks.push_back(judgement.VerdictAt(line, offset));
        }
        EXPECT_EQ(marks, c.marks);
        // Hours with no spots stay value-initialised; only the listed hours are filled, with their
        // last two members left empty.
        DayMargins expected{};
        for (const HourCase& hour : c.hours) {
            expected[static_cast<std::size_t>(hour.hour)] = {hour.count, hour.median, std::nullopt,
                                                             std::nullopt};
        }
        EXPECT_EQ(judgement.Hours(offset), expected);
    }
}

// The lines' room keeps lines removed from the end, which must not be read as lines of the log.
TEST(SpotLogJudgementTest, NoLineIsReadPastTheLastOne) {
    const int64_t offset = MarginOffset(Own(50, 0, 0, -27));
    SpotLogJudgement judgement;
    judgement.Load({kBusyLog[0], kBusyLog[2]});
    // Replace(first, count, lines) removes count lines from first and puts the given lines in
    // their place; here it drops the second line.
    judgement.Replace(1, 1, {});
    EXPECT_EQ(judgement.LineCount(), 1);
    EXPECT_EQ(judgement.VerdictAt(0, offset), kYes);
    // After the removal, index 1 is past the end and -1 is before the start, and both give no
    // verdict.
    EXPECT_EQ(judgement.VerdictAt(1, offset), kNone);
    judgement.Replace(0, 1, {});
    EXPECT_EQ(judgement.VerdictAt(0, offset), kNone);
    EXPECT_EQ(judgement.VerdictAt(-1, offset), kNone);
}

TEST(SpotLogJudgementTest, ReplacedLinesAreReadAgainAndTheRestKept) {
    SpotLogJudgement judgement;
    judgement.Load(kBusyLog);
    const int64_t offset = MarginOffset(Own(50, 0, 0, -1));  // CW: -1, -3, 1, -, -, 1

    // Line 1 edited to a strong spot, lines 3 and 4 (not read) become one spot at 06 UTC.
    judgement.Replace(1, 1, {"2026-12-14 04:30;K2DEF;14.097100;-5;0;FN42;+23;0.2;y"});
    judgement.Replace(3, 2, {"2026-12-14 06:00;K6ABC;14.097100;-20;0;FN42;37;5;y"});
    EXPECT_EQ(judgement.LineCount(), 5);
    // The margins are now -1, 23, 1, -6 and 1. Sorted, they give median 1 and the 80% range -6 to
    // 23. Hour 4 holds -1 and 23, so its lower median is -1.
    EXPECT_EQ(judgement.Summarise("CW", offset, true),
              (SpotLogJudgement::Summary{"Spots in the log: 5 (yes 1, maybe 2, no 2)",
                                         "Margin for CW: median 1 dB, 80% between -6 and 23 dB"}));
    EXPECT_EQ(judgement.VerdictAt(1, offset), kYes);
    EXPECT_EQ(judgement.VerdictAt(3, offset), kNo);
    EXPECT_EQ(judgement.VerdictAt(4, offset), kMaybe);
    EXPECT_EQ(judgement.Hours(offset)[4], (HourMargins{2, -1, std::nullopt, std::nullopt}));
    EXPECT_EQ(judgement.Hours(offset)[6], (HourMargins{1, -6, std::nullopt, std::nullopt}));

    // Lines inserted before all others and every line removed.
    judgement.Replace(0, 0, {"x", "y"});
    EXPECT_EQ(judgement.VerdictAt(3, offset), kYes);
    judgement.Replace(0, 7, {});
    EXPECT_EQ(judgement.LineCount(), 0);
    EXPECT_EQ(judgement.Summarise("CW", offset, true), SpotLogJudgement::Summary{});
    // Replacing a line in an empty log is expected to throw std::out_of_range.
    EXPECT_THROW(judgement.Replace(0, 1, {}), std::out_of_range);
}

// A line and the numbers expected from it; no value means the line gives no numbers at all.
struct NumbersCase {
    const char* line;
    std::optional<SpotNumbers> numbers;
};

// SpotNumbers holds SNR, power and UTC hour. Values outside the fields' ranges, such as -31 and
// 53, stay as read, and the hour is empty when the first field is no time stamp. One number
// StrToInt would reject, or a power not ended by a semicolon, rejects the whole line.
TEST(SpotNumbersTest, ReadAsThePickUpReadsThemWithoutClamping) {
    const std::vector<NumbersCase> cases = {
        {"2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5;y", SpotNumbers{-15, 37, 4}},
        {"2026-12-14 04:32;K1ABC;14.097100;-31;0;FN42;+53;", SpotNumbers{-31, 53, 4}},
        {";;; \t-7;;;$1F;", SpotNumbers{-7, 31, std::nullopt}},
        {"x;c;f;5000000000;;;0;", SpotNumbers{5000000000, 0, std::nullopt}},
        {"x;QQ1XYZ;10.140200;-21;0;JP99;37", std::nullopt},  // no ";" after the power
        {"a;b;c;d", std::nullopt},
        {"", std::nullopt},
        {"x;c;f;-21 ;0;JP99;37;5", std::nullopt},                  // a trailing blank is no integer
        {"x;c;f;-21;0;JP99;;5", std::nullopt},                     // an empty power
        {"x;c;f;99999999999999999999;0;JP99;37;5", std::nullopt},  // beyond 64 bits
    };
    for (const NumbersCase& c : cases) {
        EXPECT_EQ(ReadSpotNumbers(c.line), c.numbers) << c.line;
    }
}

// The cases reject hour 24, minute 60, month 00 and 13, day 00 and 32, a T between date and time,
// any blank before or after, a one-digit hour and empty text.
TEST(SpotNumbersTest, HourOnlyFromATimeStampAsTheDatabaseWritesIt) {
    EXPECT_EQ(UtcHourOf("2026-12-14 00:00"), 0);
    EXPECT_EQ(UtcHourOf("2026-01-31 23:59"), 23);
    for (const char* text :
         {"2026-12-14 24:00", "2026-12-14 12:60", "2026-13-14 12:00", "2026-00-14 12:00",
          "2026-12-00 12:00", "2026-12-32 12:00", "2026-12-14T12:00", " 2026-12-14 12:00",
          "2026-12-14 12:00 ", "2026-12-14 1:00", ""}) {
        EXPECT_EQ(UtcHourOf(text), std::nullopt) << text;
    }
}

}  // namespace
