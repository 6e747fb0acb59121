// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of reading a reply from its bytes alone, however the socket happens to split them.
#include "spotlog/http_reply_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "spotlog/http_errors.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Reads `reply` in pieces of `piece` bytes, then the close if the reply wants more.
std::string ReadInPieces(const std::string& reply, std::size_t piece) {
    // Feed reports whether the reply still wants bytes. Once it says no, the rest is not fed, and
    // EndOfStream is called only when the bytes ran out first, as for a body read to the close.
    std::string body;
    HttpReplyReader reader(body, {});
    bool wantsMore = true;
    for (std::size_t at = 0; at < reply.size() && wantsMore; at += piece) {
        wantsMore = reader.Feed(std::string_view(reply).substr(at, piece));
    }
    if (wantsMore) {
        reader.EndOfStream();
    }
    return body;
}

TEST(HttpReplyReaderTest, GivesTheSameBodyHoweverTheBytesAreSplit) {
    const struct {
        const char* name;
        std::string reply;
        std::string body;
    } cases[] = {
        {"chunked with extension and trailer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "4;x=y\r\nabcd\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\nafter",
         "abcd0123456789"},
        {"chunk size in sixteen hex digits, all that 64 bits hold",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "0000000000000005\r\nhello\r\n0\r\n\r\n",
         "hello"},
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloafter", "hello"},
        {"to the close", "HTTP/1.0 200 OK\n\nto the end", "to the end"},
    };
    for (const auto& c : cases) {
        // Every piece size from one byte up to the whole reply, so each token, chunk size and line
        // end gets split at every point.
        for (std::size_t piece = 1; piece <= c.reply.size(); ++piece) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(ReadInPieces(c.reply, piece), c.body);
        }
    }
}

TEST(HttpReplyReaderTest, SaysWhenTheReplyIsCompleteAndIgnoresWhatFollows) {
    std::string body;
    HttpReplyReader reader(body, {});
    // The reply needs one more body byte, so Feed still asks for more. The k completes it, and the
    // 500 reply after it is ignored.
    EXPECT_TRUE(reader.Feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\no"));
    EXPECT_FALSE(reader.Complete());
    EXPECT_FALSE(reader.Feed("kHTTP/1.1 500 Oops\r\n"));
    EXPECT_TRUE(reader.Complete());
    EXPECT_EQ(body, "ok");
}

TEST(HttpReplyReaderTest, AHeaderLineIsRefusedOnceItOutgrowsTheLimitWithoutItsEnd) {
    std::string body;
    // The limit covers the whole header, status line included. The 17 bytes of the status line, 5
    // of X-A: and 16 of a make 38, over 32, although the unended line alone is only 21.
    HttpReplyReader reader(body, {32, 1024});
    EXPECT_TRUE(reader.Feed("HTTP/1.1 200 OK\r\nX-A: "));
    EXPECT_THAT([&] { reader.Feed(std::string(16, 'a')); },
                ThrowsMessage<HttpClientError>(
                    StrEq("The response header is larger than the limit of 32 bytes")));
}

TEST(HttpReplyReaderTest, TheCloseInsideAChunkIsAnError) {
    std::string body;
    HttpReplyReader reader(body, {});
    // Unlike a Content-Length body cut short, which the client accepts, a close after 2 of 5 chunk
    // bytes is an error.
    reader.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab");
    EXPECT_THAT([&] { reader.EndOfStream(); },
                ThrowsMessage<HttpClientError>(StrEq("Error reading chunked data")));
}

}  // namespace
