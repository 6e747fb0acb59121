// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the spot lines as the log shows them: long lines cut with a mark, kept whole behind it.
#include "spotlog/spot_log_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

TEST(SpotLogLinesTest, ShowsLinesUpTo64KiBAsTheyAre) {
    SpotLogLines log;
    const std::string atLimit(65536, 'a');
    EXPECT_THAT(log.Load({"2026-12-14 04:32;QQ1XYZ;14.097071", atLimit, ""}),
                ElementsAre("2026-12-14 04:32;QQ1XYZ;14.097071", atLimit, ""));
    EXPECT_EQ(log.WholeLine(atLimit), atLimit);
}

TEST(SpotLogLinesTest, CutsALongerLineWithAMarkAndKeepsItWholeForThePickUp) {
    SpotLogLines log;
    const std::string longLine = std::string(65536, 'a') + ";QQ1XYZ;rest";
    const auto shown = log.Load({"short", longLine});

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "short");
    EXPECT_EQ(shown[1], std::string(65536, 'a') +
                            " \xE2\x80\xA6 [spot line 2 cut for display: 65548 bytes in all]");
    EXPECT_EQ(log.WholeLine(shown[1]), longLine);
    EXPECT_EQ(log.WholeLine("short"), "short");
    // A line the user edited is taken as it stands.
    EXPECT_EQ(log.WholeLine(shown[1] + "x"), shown[1] + "x");
}

TEST(SpotLogLinesTest, CutsAnyLineSoThatTheLogShowsItAsGivenAndHandsItBackWhole) {
    const std::string tail = ";QQ1XYZ;rest";
    const struct {
        const char* name;
        std::string line;
        std::string shownPart;  // the line's part before the mark, as the log shows it
    } cases[] = {
        // "é" takes bytes 65535 and 65536, so the cut falls inside it.
        {"a two-byte character at the cut", std::string(65535, 'a') + "\xC3\xA9" + tail,
         std::string(65535, 'a')},
        // A four-byte character from byte 65534 on: the cut steps back over three bytes.
        {"a four-byte character at the cut", std::string(65533, 'a') + "\xF0\x9F\x93\xA1" + tail,
         std::string(65533, 'a')},
        // Not UTF-8: every byte is a character, read as Latin-1, as the log shows such a line.
        {"a Latin-1 byte", "\xE9" + std::string(65600, 'a') + tail,
         "\xC3\xA9" + std::string(65535, 'a')},
        {"a Latin-1 byte at the cut", std::string(65535, 'a') + "\x80\x80" + tail,
         std::string(65535, 'a') + "\xC2\x80"},
        {"a NUL", std::string(10, 'a') + '\0' + std::string(65600, 'a') + tail,
         std::string(10, 'a') + "\xE2\x90\x80" + std::string(65525, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpotLogLines log;
        const auto shown = log.Load({c.line});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.shownPart + " \xE2\x80\xA6 [spot line 1 cut for display: " +
                                std::to_string(c.line.size()) + " bytes in all]");
        EXPECT_EQ(log.WholeLine(shown[0]), c.line);
    }
}

// The log would end a line at U+2029, putting the marks beside the wrong spots; it is shown as a
// pilcrow and the pick-up still gets the line as it came.
TEST(SpotLogLinesTest, AParagraphSeparatorIsShownSoThatOneSpotStaysOneLine) {
    const std::string separator = "\xE2\x80\xA9";
    const std::string pilcrow = "\xC2\xB6";
    const struct {
        const char* name;
        std::string line;
        std::string shown;
    } cases[] = {
        {"in a field", "2026-12-14 04:32;QQ1" + separator + "XYZ;14.097071;-21;0;JO22;37;5",
         "2026-12-14 04:32;QQ1" + pilcrow + "XYZ;14.097071;-21;0;JO22;37;5"},
        {"two of them", separator + "a" + separator, pilcrow + "a" + pilcrow},
        // Not UTF-8 as a whole: shown byte by byte as Latin-1, where these bytes end no line.
        {"in a line that is not UTF-8", "\xE9;" + separator, "\xE9;" + separator},
        {"in a line cut for display", separator + std::string(65600, 'a'),
         pilcrow + std::string(65533, 'a') +
             " \xE2\x80\xA6 [spot line 1 cut for display: 65603 bytes in all]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpotLogLines log;
        const auto shown = log.Load({c.line});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.shown);
        EXPECT_EQ(log.WholeLine(shown[0]), c.line);
    }
}

TEST(SpotLogLinesTest, ANewLoadForgetsTheLinesBefore) {
    SpotLogLines log;
    const std::string longLine(70000, 'z');
    const std::string shown = log.Load({longLine})[0];
    log.Load({"other"});
    EXPECT_EQ(log.WholeLine(shown), shown);
}

}  // namespace
