// SPDX-License-Identifier: GPL-3.0-or-later
// Kept openings: the text written reads back as it was; any other text, cut or spoilt, reads as
// nothing; file names come only from areas as the window shows them.
#include "sources/kept_openings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Same(const KeptOpenings& a, const KeptOpenings& b) {
    return a.result.from == b.result.from && a.result.to == b.result.to &&
           a.result.span == b.result.span && a.result.figures == b.result.figures &&
           a.result.newestSpot == b.result.newestSpot &&
           a.result.comparisons == b.result.comparisons && a.arrived == b.arrived;
}

KeptOpenings Sample() {
    KeptOpenings kept;
    kept.result.from = "FN42";
    kept.result.to = "JO";
    kept.result.span = 2;
    kept.arrived = 1797264900;                          // 2026-12-14 16:15 UTC
    kept.result.figures[7][0][14] = {11, -5, 3, 11};    // 20m, FN42 to JO, 14 UTC
    kept.result.figures[7][1][14] = {4, 6, 12, 20};     // 20m, JO to FN42
    kept.result.figures[0][0][0] = {1, -30, -30, -30};  // LF, 00 UTC
    kept.result.figures[13][1][23] = {2147483647, -9223372036854775807 - 1, 0, 9223372036854775807};
    kept.result.newestSpot = 1797264480;               // 16:08 UTC
    kept.result.comparisons[7][0][14] = {9, 5, 4, 6};  // 20m, FN42 to JO, 14 UTC
    kept.result.comparisons[7][1][15] = {0, 0, 0, 3};
    kept.result.comparisons[13][1][16] = {2147483647, 1, -9223372036854775807 - 1, 1};
    return kept;
}

TEST(KeptOpeningsTest, WhatIsWrittenReadsBackTheSame) {
    const KeptOpenings kept = Sample();
    const std::string text = KeptOpeningsText(kept);
    const auto read = ReadKeptOpenings(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Same(*read, kept));

    KeptOpenings empty;
    empty.result.from = "JO22";
    empty.result.to = "PM";
    const auto readEmpty = ReadKeptOpenings(KeptOpeningsText(empty));
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(Same(*readEmpty, empty));
}

TEST(KeptOpeningsTest, TheTextSaysWhatItHolds) {
    KeptOpenings kept;
    kept.result.from = "FN42";
    kept.result.to = "JO";
    kept.result.span = 1;
    kept.arrived = 1797264900;
    kept.result.figures[7][0][14] = {11, -5, 3, 11};
    EXPECT_EQ(KeptOpeningsText(kept),
              "Linkwise kept openings 1\nfrom FN42\nto JO\nspan 1\narrived 1797264900\n"
              "20m A>B 14 11 -5 3 11\nend\n");
    kept.result.newestSpot = 1797264480;
    kept.result.comparisons[7][0][14] = {9, 5, 4, 6};
    kept.result.comparisons[5][1][15] = {0, 0, 0, 3};
    EXPECT_EQ(KeptOpeningsText(kept),
              "Linkwise kept openings 1\nfrom FN42\nto JO\nspan 1\narrived 1797264900\n"
              "newest 1797264480\n20m A>B 14 11 -5 3 11\ncompared 40m B>A 15 0 0 0 3\n"
              "compared 20m A>B 14 9 5 4 6\nend\n");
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
    KeptOpenings expected;
    expected.result.from = "FN42";
    expected.result.to = "JO";
    expected.result.span = 1;
    expected.arrived = 1797288600;
    expected.result.figures[5][0][21] = {3, -70, -61, -55};
    expected.result.figures[7][0][14] = {11, -82, -74, -66};
    expected.result.figures[7][1][14] = {4, -70, -65, -60};
    expected.result.figures[13][1][23] = {1, -90, -90, -90};
    EXPECT_TRUE(Same(*read, expected));
    EXPECT_EQ(SavedOpeningsCaption(*read),
              "Saved at 2026-12-14 22:50 UTC: 14 spots from FN42 to JO, 5 from JO to FN42");
}

TEST(KeptOpeningsTest, ACutFileReadsAsNothing) {
    const std::string text = KeptOpeningsText(Sample());
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(ReadKeptOpenings(text.substr(0, length))) << length;
    }
}

TEST(KeptOpeningsTest, ASpoiltFileReadsAsNothing) {
    const std::string good = KeptOpeningsText(Sample());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string spoilt[] = {
        "",
        "\n",
        std::string(4096, '\0'),
        "Linkwise kept openings 2" + good.substr(good.find('\n')),
        replaced("from FN42", "from ../../etc"),
        replaced("from FN42", "from fn42"),
        replaced("from FN42", "from FN42hn"),
        replaced("to JO", "to ZZ"),
        replaced("span 2", "span 3"),
        replaced("span 2", "span -1"),
        replaced("span 2", "span 02"),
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
    EXPECT_FALSE(ReadKeptOpenings(std::string(kKeptOpeningsMaxBytes + 1, 'x')));
}

TEST(KeptOpeningsTest, FileNamesComeOnlyFromShownAreas) {
    EXPECT_EQ(KeptOpeningsFileName("FN42", "JO", 2), "FN42-JO-30days.openings");
    EXPECT_EQ(KeptOpeningsFileName("JO", "PM95", 0), "JO-PM95-24hours.openings");
    EXPECT_EQ(KeptOpeningsFileName("AA00", "RR99", 1), "AA00-RR99-7days.openings");
    const std::pair<const char*, const char*> refused[] = {
        {"../JO", "FN42"}, {"FN42", "JO/.."}, {"FN42", "."}, {"FN42", ""},   {"fn42", "JO"},
        {"FN42hn", "JO"},  {"FN42", "ZZ"},    {"FN42", "J"}, {"/tmp", "JO"}, {"FN42\n", "JO"},
    };
    for (const auto& [from, to] : refused) {
        EXPECT_FALSE(KeptOpeningsFileName(from, to, 2)) << from << " " << to;
    }
    EXPECT_FALSE(KeptOpeningsFileName("FN42", "JO", 3));
    EXPECT_FALSE(KeptOpeningsFileName("FN42", "JO", -1));
}

TEST(KeptOpeningsTest, SavedCaptionSaysWhenAndHowManySpots) {
    EXPECT_EQ(SavedOpeningsCaption(Sample()),
              "Saved at 2026-12-14 16:15 UTC: 12 spots from FN42 to JO, 2147483651 from "
              "JO to FN42; spots to 16:08 UTC");
    KeptOpenings one;
    one.result.from = "FN42";
    one.result.to = "JO";
    one.arrived = 1797264900;
    one.result.figures[7][0][14] = {1, 0, 0, 0};
    EXPECT_EQ(SavedOpeningsCaption(one),
              "Saved at 2026-12-14 16:15 UTC: 1 spot from FN42 to JO, 0 from JO to FN42");
}

TEST(KeptOpeningsTest, SavedAtSaysTheUtcMinute) {
    EXPECT_EQ(SavedAtText(1797264900), "Saved at 2026-12-14 16:15 UTC");
    EXPECT_EQ(SavedAtText(1797264959), "Saved at 2026-12-14 16:15 UTC");
    EXPECT_EQ(SavedAtText(0), "Saved at 1970-01-01 00:00 UTC");
}

}  // namespace
