// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the callsign check for wspr.live: what passes, what is refused, and the message.
#include "sources/wspr_live/callsign.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/wspr_live/query.h"

namespace {

TEST(WsprLiveCallsignTest, TakesLettersDigitsAndSlashUpTo16) {
    for (const std::string text :
         {"", "K1ABC", "qq9zz/2", "PA/QQ9ZZ/P", "0123456789ABCDEF", "abcdefghijklmnop", "/"}) {
        EXPECT_TRUE(IsWsprLiveCallsign(text)) << text;
        EXPECT_NO_THROW(CheckWsprLiveCallsign(text)) << text;
    }
}

// Every text that could end a literal, start a comment or a second statement, change the output
// format or smuggle bytes is refused before any query is built.
TEST(WsprLiveCallsignTest, RefusesHostileTextsBeforeAnyQueryIsBuilt) {
    const std::string hostile[] = {
        "K1ABC'",
        "K1ABC' OR '1'='1",
        "K1ABC\\",
        "K1\\'ABC",
        "K1ABC;DROP",
        "K1ABC\nX",
        "K1ABC\r",
        "K1ABC\t",
        "K1 ABC",
        " K1ABC",
        "FORMAT JSON",
        "K1ABC FORMAT",
        "K1ABC--",
        "--",
        "/*K1*/",
        "K1ABC#",
        "K1ABC\"",
        "K1-ABC",
        "K1.ABC",
        "K1%27ABC",
        "K1+ABC",
        "K1&A=B",
        std::string("K1\0ABC", 6),
        "K1\xC3\x84"
        "BC",  // Ä
        "\xEF\xBC\xA1"
        "1ABC",  // full-width A
        "K1\xFF",
        "0123456789ABCDEFG",  // 17 characters
    };
    for (const std::string& text : hostile) {
        EXPECT_FALSE(IsWsprLiveCallsign(text)) << text;
        for (int field = 0; field < 2; ++field) {
            SpotQueryFields query;
            (field == 0 ? query.spottedCall : query.reporterCall) = text;
            EXPECT_THROW(BuildWsprLiveRequest(query), WsprLiveCallsignError) << text;
        }
    }
}

TEST(WsprLiveCallsignTest, MessageQuotesTheTextCutLikeTheInvalidIntegerMessage) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"K1'ABC", "A callsign for wspr.live may hold only letters, digits and \"/\": \"K1'ABC\""},
        {"", "A callsign for wspr.live may hold only letters, digits and \"/\": \"\""},
        // 64 characters are shown, then "…"; a two-byte character counts once.
        {std::string(70, 'x') + "'",
         "A callsign for wspr.live may hold only letters, digits and \"/\": \"" +
             std::string(64, 'x') + "\xE2\x80\xA6\""},
        {std::string(63, 'x') + "\xC3\x84" + "yz",
         "A callsign for wspr.live may hold only letters, digits and \"/\": \"" +
             std::string(63, 'x') + "\xC3\x84\xE2\x80\xA6\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WsprLiveCallsignError(c.text).what(), c.message);
    }
}

}  // namespace
