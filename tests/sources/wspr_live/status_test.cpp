// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the messages for wspr.live's failed replies.
#include "sources/wspr_live/status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// WsprLiveStatusMessage gives 429 its own sentence and ignores its body. Any other status, 301
// included, gets the generic prefix. The body's first line, cut at the first CR or LF, is added
// after ": " only when that line is not empty.
TEST(WsprLiveStatusMessageTest, SaysWhatTheStatusAndTheBodysFirstLineSay) {
    // 250 bytes is 50 over the limit, so the expected text keeps only the first 200.
    const std::string longLine(250, 'e');
    // These are 201 characters in 203 bytes. A cut after 200 bytes would split the first two-byte
    // character, so the expected text keeps that character whole and drops the second.
    const std::string umlauts = std::string(199, 'e') + "\xC3\x84\xC3\x96";
    // Each case pairs a status and a reply body with the exact message expected.
    const struct {
        int status;
        std::string body;
        std::string message;
    } cases[] = {
        {429, "Too many", "wspr.live is busy (too many queries); try again in a minute"},
        {500, "Code: 62, e.displayText() = DB::Exception: Syntax error\nStack trace:\n0. x\n",
         "Unexpected response status code: 500: Code: 62, e.displayText() = DB::Exception: "
         "Syntax error"},
        {404, "Not found\r\nmore", "Unexpected response status code: 404: Not found"},
        {503, "", "Unexpected response status code: 503"},
        {502, "\nsecond line", "Unexpected response status code: 502"},
        {500, longLine, "Unexpected response status code: 500: " + std::string(200, 'e')},
        // 200 characters, a two-byte character counted once and never split.
        {500, umlauts,
         "Unexpected response status code: 500: " + std::string(199, 'e') + "\xC3\x84"},
        {301, "Moved", "Unexpected response status code: 301: Moved"},
    };
    for (const auto& c : cases) {
        // The status is streamed so that a failing case names itself.
        EXPECT_EQ(WsprLiveStatusMessage(c.status, c.body), c.message) << c.status;
    }
}

// WsprLiveFailureText words an HttpEnd::Status result through the status message, with errorLine
// standing in for the body. The other ends come out as the client's failure text for
// db1.wspr.live.
TEST(WsprLiveFailureTextTest, WordsAStatusAsWsprLiveAndTheRestAsTheClientForItsHost) {
    HttpResult busy;
    busy.end = HttpEnd::Status;
    busy.status = 429;
    EXPECT_EQ(WsprLiveFailureText(busy),
              "wspr.live is busy (too many queries); try again in a minute");
    // Copying busy keeps end at HttpEnd::Status, so only the status and errorLine differ.
    HttpResult explained = busy;
    explained.status = 500;
    explained.errorLine = "Code: 62. Syntax error";
    EXPECT_EQ(WsprLiveFailureText(explained),
              "Unexpected response status code: 500: Code: 62. Syntax error");

    HttpResult certificate;
    certificate.end = HttpEnd::Certificate;
    certificate.message = "certificate has expired";
    EXPECT_EQ(WsprLiveFailureText(certificate),
              "The certificate of db1.wspr.live could not be verified: certificate has expired");
    // An HttpEnd::Failed result's message comes back unchanged, with no host or prefix added.
    HttpResult stalled;
    stalled.end = HttpEnd::Failed;
    stalled.message = "No data received from the server for 90 seconds";
    EXPECT_EQ(WsprLiveFailureText(stalled), "No data received from the server for 90 seconds");
}

}  // namespace
