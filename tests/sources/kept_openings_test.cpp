// SPDX-License-Identifier: GPL-3.0-or-later
// Kept openings: the text written reads back as it was; any other text, cut or spoilt, reads as
// nothing; file names come only from areas as the window shows them.
#include "sources/kept_openings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sources/band_rows.h"

namespace {

// Equal when both areas, the span, every figure and comparison cell, the newest spot and the
// arrival time all match. The round-trip tests trust this to cover each field the text carries, so
// a field added to the file must be added here too, or it would round-trip unchecked.
bool Same(const KeptOpenings& a, const KeptOpenings& b) {
    return a.result.from == b.result.from && a.result.to == b.result.to &&
           a.result.span == b.result.span && a.result.figures == b.result.figures &&
           a.result.newestSpot == b.result.newestSpot &&
           a.result.comparisons == b.result.comparisons && a.arrived == b.arrived;
}

// Rows are looked up by label when compiling, so these tests follow the band table if its rows are
// added or reordered.
constexpr std::size_t kLf = BandRow("LF");
constexpr std::size_t k40m = BandRow("40m");
constexpr std::size_t k20m = BandRow("20m");
constexpr std::size_t k4m = BandRow("4m");

// Every text passed here in this file is an area the window could show, so the checked constructor
// can be used directly.
LocatorArea Area(const char* typed) {
    return LocatorArea::Checked(typed);
}

// Builds a sample that touches each part of the file. It uses both directions, the first row at
// hour 0 and the 4m row at hour 23, a set newest spot, and comparisons. It also holds values at
// their types' limits. Figure cells are {count, p10, median, p90}.
KeptOpenings Sample() {
    // Span 2 is the third position of the spans list, which the text writes as "span 30 days"; the
    // spoilt-file cases below look for exactly that line.
    KeptOpenings kept{{Area("FN42"), Area("JO"), 2}, 1797264900};  // 2026-12-14 16:15 UTC
    kept.result.figures[k20m][0][14] = {11, -5, 3, 11};            // FN42 to JO, 14 UTC
    kept.result.figures[k20m][1][14] = {4, 6, 12, 20};             // JO to FN42
    kept.result.figures[kLf][0][0] = {1, -30, -30, -30};
    // The largest 32-bit count and the 64-bit extremes check that writing and reading keep every
    // digit and the minus sign. The most negative value is written as -9223372036854775807 - 1
    // because 9223372036854775808 alone does not fit in int64_t.
    kept.result.figures[k4m][1][23] = {2147483647, -9223372036854775807 - 1, 0,
                                       9223372036854775807};
    kept.result.newestSpot = 1797264480;                  // 16:08 UTC
    kept.result.comparisons[k20m][0][14] = {9, 5, 4, 6};  // FN42 to JO, 14 UTC
    kept.result.comparisons[k20m][1][15] = {0, 0, 0, 3};
    // A comparison cell at its limits: the largest usual count and the most negative difference,
    // with heard and recent kept at 1, so heard does not exceed either of the other two.
    kept.result.comparisons[k4m][1][16] = {2147483647, 1, -9223372036854775807 - 1, 1};
    return kept;
}

TEST(KeptOpeningsTest, WhatIsWrittenReadsBackTheSame) {
    const KeptOpenings kept = Sample();
    const std::string text = KeptOpeningsText(kept);
    const auto read = ReadKeptOpenings(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Same(*read, kept));

    // Only the two areas are given, so the span, arrival, newest spot, figures and comparisons
    // keep their defaults. A result with nothing found must still read back equal.
    const KeptOpenings empty{{Area("JO22"), Area("PM")}};
    const auto readEmpty = ReadKeptOpenings(KeptOpeningsText(empty));
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(Same(*readEmpty, empty));
}

TEST(KeptOpeningsTest, TheTextSaysWhatItHolds) {
    KeptOpenings kept{{Area("FN42"), Area("JO"), 1}, 1797264900};
    kept.result.figures[k20m][0][14] = {11, -5, 3, 11};
    // Only cells with spots get a line, so one set cell gives one figure line among the whole
    // grid. A>B is the first direction, from the first area to the second, and version 2 names the
    // span by its label.
    EXPECT_EQ(KeptOpeningsText(kept),
              "Linkwise kept openings 2\nfrom FN42\nto JO\nspan 7 days\narrived 1797264900\n"
              "20m A>B 14 11 -5 3 11\nend\n");
    // A set newest spot adds its line between arrived and the figures. Comparison lines come after
    // every figure line and go in row order. The 40m line therefore precedes the 20m one, though
    // it was set later.
    kept.result.newestSpot = 1797264480;
    kept.result.comparisons[k20m][0][14] = {9, 5, 4, 6};
    kept.result.comparisons[k40m][1][15] = {0, 0, 0, 3};
    EXPECT_EQ(KeptOpeningsText(kept),
              "Linkwise kept openings 2\nfrom FN42\nto JO\nspan 7 days\narrived 1797264900\n"
              "newest 1797264480\n20m A>B 14 11 -5 3 11\ncompared 40m B>A 15 0 0 0 3\n"
              "compared 20m A>B 14 9 5 4 6\nend\n");
    // Span 0 is the first position of the list and is written by its label "24 hours".
    kept.result.span = 0;
    EXPECT_NE(KeptOpeningsText(kept).find("\nspan 24 hours\n"), std::string::npos);
}

// A file as the program wrote it before it kept the newest spot and the comparisons, byte for
// byte: a user's kept openings survive the update, with neither.
TEST(KeptOpeningsTest, AFileWrittenBeforeTheComparisonsReadsWithoutThem) {
    const std::string written =
        "Linkwise kept openings 1\n"
        "from FN42\n"
        "to JO\n"
        "span 1\n"
        "arrived 1797288600\n"
        "40m A>B 21 3 -70 -61 -55\n"
        "20m A>B 14 11 -82 -74 -66\n"
        "20m B>A 14 4 -70 -65 -60\n"
        "4m B>A 23 1 -90 -90 -90\n"
        "end\n";
    const auto read = ReadKeptOpenings(written);
    ASSERT_TRUE(read);
    KeptOpenings expected{{Area("FN42"), Area("JO"), 1}, 1797288600};
    expected.result.figures[k40m][0][21] = {3, -70, -61, -55};
    expected.result.figures[k20m][0][14] = {11, -82, -74, -66};
    expected.result.figures[k20m][1][14] = {4, -70, -65, -60};
    expected.result.figures[k4m][1][23] = {1, -90, -90, -90};
    EXPECT_TRUE(Same(*read, expected));
    // The counts are summed across bands and hours for each way: 3 + 11 = 14 from FN42 to JO and 4
    // + 1 = 5 back. No newest spot means the caption has no "spots to" clause.
    EXPECT_EQ(SavedOpeningsCaption(*read),
              "Saved at 2026-12-14 22:50 UTC: 14 spots from FN42 to JO, 5 from JO to FN42");
}

// A file as the program wrote it while its files named the span by the Days list's position, made
// by that program: a user's kept results survive the update.
TEST(KeptOpeningsTest, AFileThatNamesTheSpanByItsPositionStillReads) {
    const std::string before =
        "Linkwise kept openings 1\n"
        "from FN42\n"
        "to JO\n"
        "span 1\n"
        "arrived 1797264900\n"
        "LF A>B 0 1 -30 -30 -30\n"
        "20m A>B 14 11 -5 3 11\n"
        "20m B>A 14 4 6 12 20\n"
        "4m B>A 23 2 -60 -50 -40\n"
        "end\n";
    const auto read = ReadKeptOpenings(before);
    ASSERT_TRUE(read);
    KeptOpenings kept{{Area("FN42"), Area("JO"), 1}, 1797264900};
    kept.result.figures[kLf][0][0] = {1, -30, -30, -30};
    kept.result.figures[k20m][0][14] = {11, -5, 3, 11};
    kept.result.figures[k20m][1][14] = {4, 6, 12, 20};
    kept.result.figures[k4m][1][23] = {2, -60, -50, -40};
    EXPECT_TRUE(Same(*read, kept));
    EXPECT_EQ(OpeningsSpanAt(read->result.span).label, "7 days");
    // Such a file keeps its own rules: a span it never wrote, or one named by meaning under its
    // first line, is no file of it.
    for (const char* span : {"span 3\n", "span 01\n", "span 7 days\n"}) {
        // Each case replaces "span 1\n", which is 7 characters, with one of three spans. "span 3"
        // is past the list. "span 01" has a leading zero. "span 7 days" is the label form, which
        // only version 2 writes.
        std::string spoilt = before;
        spoilt.replace(spoilt.find("span 1\n"), 7, span);
        EXPECT_FALSE(ReadKeptOpenings(spoilt)) << span;
    }
}

// Every prefix is rejected: length 0 (the empty text) and the one that lacks only the final
// newline after "end" included.
TEST(KeptOpeningsTest, ACutFileReadsAsNothing) {
    const std::string text = KeptOpeningsText(Sample());
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(ReadKeptOpenings(text.substr(0, length))) << length;
    }
}

TEST(KeptOpeningsTest, ASpoiltFileReadsAsNothing) {
    const std::string good = KeptOpeningsText(Sample());
    // Replaces the first match only. When the text to replace is absent, the failing expectation
    // names it before replace is handed npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each text differs from one the program writes in a single way. The cases cover an unknown
    // version, an area or span it would not write, and a malformed figure or comparison line. They
    // also cover a value out of range, and lines repeated, reordered or trailing after "end". Two
    // more are a missing final newline and CRLF line ends.
    const std::string spoilt[] = {
        "",
        "\n",
        std::string(4096, '\0'),
        "Linkwise kept openings 3" + good.substr(good.find('\n')),
        replaced("from FN42", "from ../../etc"),
        replaced("from FN42", "from fn42"),
        replaced("from FN42", "from FN42hn"),
        replaced("to JO", "to ZZ"),
        replaced("span 30 days", "span 3 days"),
        replaced("span 30 days", "span 30 DAY"),
        replaced("span 30 days", "span 30days"),
        replaced("span 30 days", "span 30 days "),
        replaced("span 30 days", "span 2"),  // a position under the first line of meanings
        replaced("span 30 days", "span -1"),
        replaced("arrived 1797264900", "arrived soon"),
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 14 11 -5 3 11 7"),
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 24 11 -5 3 11"),
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 14 0 -5 3 11"),
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 14 11 5 3 11"),  // p10 above the median
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 14 11 -5 3 +11"),
        replaced("20m A>B 14 11 -5 3 11", "20m A<B 14 11 -5 3 11"),
        replaced("20m A>B 14 11 -5 3 11", "21m A>B 14 11 -5 3 11"),
        replaced("20m A>B 14 11 -5 3 11", "20m  A>B 14 11 -5 3 11"),
        replaced("20m A>B 14 11 -5 3 11", "20m A>B 14 11 -5 3 99999999999999999999"),
        replaced("newest 1797264480", "newest"),
        replaced("newest 1797264480", "newest soon"),
        replaced("newest 1797264480", "newest +1797264480"),
        replaced("newest 1797264480\n", "") + "newest 1797264480\n",
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 9 5 4"),
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 9 10 4 6"),  // heard > usual
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 9 5 4 4"),   // > recent
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 -1 0 4 6"),
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 0 0 4 0"),  // empty
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 24 9 5 4 6"),
        replaced("compared 20m A>B 14 9 5 4 6", "compared 21m A>B 14 9 5 4 6"),
        replaced("compared 20m A>B 14 9 5 4 6", "compared 20m A>B 14 9999999999 5 4 6"),
        replaced("compared 20m A>B 14 9 5 4 6", "compare 20m A>B 14 9 5 4 6"),
        // Comparisons before the figures: not how the program writes.
        replaced("compared 20m A>B 14 9 5 4 6\n", "")
            .insert(good.find("20m A>B 14 11"), "compared 20m A>B 14 9 5 4 6\n"),
        // The same line twice, or lines out of order: not how the program writes.
        replaced("20m A>B 14 11 -5 3 11\n", "20m A>B 14 11 -5 3 11\n20m A>B 14 11 -5 3 11\n"),
        replaced("LF A>B 0 1 -30 -30 -30\n", "") + "LF A>B 0 1 -30 -30 -30\n",
        good + "\n",
        good + "end\n",
        replaced("end\n", "end"),
        replaced("\n", "\r\n"),
    };
    for (const std::string& text : spoilt) {
        EXPECT_FALSE(ReadKeptOpenings(text)) << text.substr(0, 200);
    }
    // A text one byte longer than kKeptOpeningsMaxBytes reads as nothing.
    EXPECT_FALSE(ReadKeptOpenings(std::string(kKeptOpeningsMaxBytes + 1, 'x')));
}

// A file name is made only of checked areas, as shown: a text that names no area gives none.
TEST(KeptOpeningsTest, FileNamesComeOnlyFromShownAreas) {
    // The name joins both areas as shown and the span label with its space dropped, with position
    // 0 as 24hours, 1 as 7days and 2 as 30days.
    EXPECT_EQ(KeptOpeningsFileName(Area("FN42"), Area("JO"), 2), "FN42-JO-30days.openings");
    EXPECT_EQ(KeptOpeningsFileName(Area("JO"), Area("PM95"), 0), "JO-PM95-24hours.openings");
    EXPECT_EQ(KeptOpeningsFileName(Area("AA00"), Area("RR99"), 1), "AA00-RR99-7days.openings");
    // Lower-case six-character input names the file by the upper-case four-character square the
    // area holds, the same name as the line above.
    EXPECT_EQ(KeptOpeningsFileName(Area("fn42hn"), Area("jo"), 2), "FN42-JO-30days.openings");
    for (const char* text : {"../JO", "JO/..", ".", "", "ZZ", "J", "/tmp", "FN42\n"}) {
        // Texts with path parts, control characters or no valid area give no LocatorArea at all,
        // so they can never reach the file name.
        EXPECT_FALSE(LocatorArea::Of(text)) << text;
    }
    // Span positions outside 0 to 2 give no file name.
    EXPECT_FALSE(KeptOpeningsFileName(Area("FN42"), Area("JO"), 3));
    EXPECT_FALSE(KeptOpeningsFileName(Area("FN42"), Area("JO"), -1));
}

TEST(KeptOpeningsTest, SavedCaptionSaysWhenAndHowManySpots) {
    // Both ways are summed without 32-bit overflow. From FN42 to JO is 11 (20m) + 1 (LF) = 12.
    // Back is 4 (20m) + 2147483647 (4m) = 2147483651. The newest spot adds "spots to" with its UTC
    // minute.
    EXPECT_EQ(SavedOpeningsCaption(Sample()),
              "Saved at 2026-12-14 16:15 UTC: 12 spots from FN42 to JO, 2147483651 from "
              "JO to FN42; spots to 16:08 UTC");
    KeptOpenings one{{Area("FN42"), Area("JO")}, 1797264900};
    one.result.figures[k20m][0][14] = {1, 0, 0, 0};
    // A single spot takes the singular. The second count never carries a noun. Without a newest
    // spot the caption stops after the counts.
    EXPECT_EQ(SavedOpeningsCaption(one),
              "Saved at 2026-12-14 16:15 UTC: 1 spot from FN42 to JO, 0 from JO to FN42");
}

TEST(KeptOpeningsTest, SavedAtSaysTheUtcMinute) {
    EXPECT_EQ(SavedAtText(1797264900), "Saved at 2026-12-14 16:15 UTC");
    // 1797264959 is 59 seconds after the line above and still gives the same minute, so seconds
    // are dropped rather than rounded.
    EXPECT_EQ(SavedAtText(1797264959), "Saved at 2026-12-14 16:15 UTC");
    // Zero is the Unix epoch.
    EXPECT_EQ(SavedAtText(0), "Saved at 1970-01-01 00:00 UTC");
}

}  // namespace
