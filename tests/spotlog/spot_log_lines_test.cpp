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

TEST(SpotLogLinesTest, CutsBeforeACharacterThatWouldBeSplit) {
    SpotLogLines log;
    // "é" takes bytes 65535 and 65536, so the cut falls inside it.
    const std::string line = std::string(65535, 'a') + "\xC3\xA9" + std::string(10, 'b');
    const auto shown = log.Load({line});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string(65535, 'a') +
                            " \xE2\x80\xA6 [spot line 1 cut for display: 65547 bytes in all]");
}

TEST(SpotLogLinesTest, ANewLoadForgetsTheLinesBefore) {
    SpotLogLines log;
    const std::string longLine(70000, 'z');
    const std::string shown = log.Load({longLine})[0];
    log.Load({"other"});
    EXPECT_EQ(log.WholeLine(shown), shown);
}

}  // namespace
