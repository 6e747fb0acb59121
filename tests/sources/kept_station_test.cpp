// SPDX-License-Identifier: GPL-3.0-or-later
// A kept station measurement: the text written reads back as it was; any other text, cut or
// spoilt, reads as nothing; file names come only from callsigns as measured.
#include "sources/kept_station.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Equal when callsign, square, radius, every band's two sides and the measured time all match; a
// field the file gains must be added here for the round trip to check it.
bool Same(const KeptStation& a, const KeptStation& b) {
    return a.measurement.callsign == b.measurement.callsign &&
           a.measurement.square == b.measurement.square &&
           a.measurement.radiusKm == b.measurement.radiusKm &&
           a.measurement.figures == b.measurement.figures && a.measured == b.measured;
}

// Each figures row holds two sides, index 0 sending and 1 hearing, as {reporters, shared slots, dB
// against nearby stations}. The callsign's slashes turn into underscores in its file name.
KeptStation Sample() {
    KeptStation kept{{"PA/K1ABC/P", "FN42", 100, {}}, 1797264900};  // 2026-12-14 16:15 UTC
    kept.measurement.figures[7] = {SideFigures{6, 40, -3}, SideFigures{5, 21, 2}};  // 20m
    kept.measurement.figures[5][0] = {4, 14, 1};                                    // 40m sending
    // The first row's hearing side holds each field's type limits, so every digit and sign must
    // survive the text.
    kept.measurement.figures[0][1] = {2147483647, 9223372036854775807, -9223372036854775807 - 1};
    return kept;
}

TEST(KeptStationTest, WhatIsWrittenReadsBackTheSame) {
    const KeptStation kept = Sample();
    const auto read = ReadKeptStation(KeptStationText(kept));
    ASSERT_TRUE(read);
    EXPECT_TRUE(Same(*read, kept));

    // A measurement with no figures and a measured time of 0 must still read back equal.
    const KeptStation nothingFound{{"K1ABC", "JO22", 250, {}}, 0};
    const auto readEmpty = ReadKeptStation(KeptStationText(nothingFound));
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(Same(*readEmpty, nothingFound));
}

TEST(KeptStationTest, TheTextSaysWhatItHolds) {
    KeptStation kept{{"K1ABC", "FN42", 50, {}}, 1797264900};
    kept.measurement.figures[7] = {SideFigures{6, 40, -3}, SideFigures{5, 21, 2}};
    // Only bands with figures are written, the sending line before the hearing line, each named by
    // band label and side.
    EXPECT_EQ(KeptStationText(kept),
              "Linkwise kept station 1\ncallsign K1ABC\nsquare FN42\nradius 50\n"
              "measured 1797264900\n20m sending 6 40 -3\n20m hearing 5 21 2\nend\n");
}

TEST(KeptStationTest, ACutOrSpoiltFileReadsAsNothing) {
    const std::string good = KeptStationText(Sample());
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(ReadKeptStation(good.substr(0, length))) << length;
    }
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case breaks one rule the writer keeps. They include an unknown version, a lower-case or
    // empty callsign, and a square of the wrong length. They also include a radius the program
    // does not offer or written with a leading zero, a zero count, an explicit plus sign, and a
    // missing field. The rest are a wrong side word or band, a doubled space, repeated or
    // reordered lines, a trailing "end", and CRLF.
    const std::string spoilt[] = {
        "",
        std::string(4096, '\0'),
        "Linkwise kept station 2" + good.substr(good.find('\n')),
        replaced("callsign PA/K1ABC/P", "callsign pa/k1abc/p"),
        replaced("callsign PA/K1ABC/P", "callsign ../../etc"),
        replaced("callsign PA/K1ABC/P", "callsign "),
        replaced("square FN42", "square FN"),
        replaced("square FN42", "square FN42hn"),
        replaced("radius 100", "radius 101"),
        replaced("radius 100", "radius 0100"),
        replaced("measured 1797264900", "measured soon"),
        replaced("20m sending 6 40 -3", "20m sending 0 40 -3"),
        replaced("20m sending 6 40 -3", "20m sending 6 0 -3"),
        replaced("20m sending 6 40 -3", "20m sending 6 40 +3"),
        replaced("20m sending 6 40 -3", "20m sending 6 40"),
        replaced("20m sending 6 40 -3", "20m talking 6 40 -3"),
        replaced("20m sending 6 40 -3", "21m sending 6 40 -3"),
        replaced("20m sending 6 40 -3", "20m  sending 6 40 -3"),
        // The same line twice, or lines out of order: not how the program writes.
        replaced("20m sending 6 40 -3\n", "20m sending 6 40 -3\n20m sending 6 40 -3\n"),
        replaced("20m hearing 5 21 2\n", "") + "20m hearing 5 21 2\n",
        good + "end\n",
        replaced("\n", "\r\n"),
    };
    for (const std::string& text : spoilt) {
        EXPECT_FALSE(ReadKeptStation(text)) << text.substr(0, 200);
    }
    // One byte past kKeptStationMaxBytes reads as nothing.
    EXPECT_FALSE(ReadKeptStation(std::string(kKeptStationMaxBytes + 1, 'x')));
}

TEST(KeptStationTest, FileNamesComeOnlyFromCallsignsAsMeasured) {
    EXPECT_EQ(KeptStationFileName("K1ABC", "FN42", 100), "K1ABC-FN42-100km.station");
    // Slashes in a callsign become underscores, so the name stays a single path component.
    EXPECT_EQ(KeptStationFileName("PA/K1ABC/P", "JO22", 50), "PA_K1ABC_P-JO22-50km.station");
    // Each is refused as a file name part: empty, lower case, path steps, a newline, a space, a
    // quote, a backslash, or 17 characters.
    const char* hostile[] = {
        "",
        "k1abc",
        "../K1ABC",
        "..",
        ".",
        "K1ABC\n",
        "K1 ABC",
        "K1ABC'",
        "K1\\ABC",
        "ABCDEFGHIJKLMNOPQ",  // one over the longest callsign
    };
    for (const char* callsign : hostile) {
        EXPECT_FALSE(KeptStationFileName(callsign, "FN42", 100)) << callsign;
    }
    // The square must be four upper-case characters and the radius one the program offers; 50 and
    // 100 are, 75 is not.
    EXPECT_FALSE(KeptStationFileName("K1ABC", "FN", 100));
    EXPECT_FALSE(KeptStationFileName("K1ABC", "fn42", 100));
    EXPECT_FALSE(KeptStationFileName("K1ABC", "../x", 100));
    EXPECT_FALSE(KeptStationFileName("K1ABC", "FN42", 75));
}

TEST(KeptStationTest, TheKeptTextSaysWhenItWasMeasured) {
    // Row 7 is 20m. The sending side's -3 reads as 3 dB below the nearby stations and the hearing
    // side's 2 as 2 dB above. Each side gives its reporter or transmitter count and shared slots.
    EXPECT_EQ(KeptStationOffsetText(Sample(), 7),
              "Measured at 2026-12-14 16:15 UTC: 20m over the last 14 days, against stations "
              "within 100 km: sending 3 dB below them (6 reporters, 40 shared slots); hearing 2 dB "
              "above them (5 transmitters, 21 shared slots)");
}

}  // namespace
