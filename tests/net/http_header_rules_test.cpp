// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the status line rules, fed line by line as libcurl hands the lines over.
#include "net/http_header_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "net/http_errors.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Feeds `reply` to `rules` one line at a time, each with its line end.
void Feed(HttpHeaderRules& rules, std::string_view reply) {
    while (!reply.empty()) {
        const std::size_t end = reply.find('\n');
        const std::size_t take = end == std::string_view::npos ? reply.size() : end + 1;
        rules.Line(reply.substr(0, take));
        reply.remove_prefix(take);
    }
}

// The fuzzer found "000": taken for a final status of 0, the headers ended with no final reply.
TEST(HttpHeaderRulesTest, AStatusCodeBelow100OrNotOfThreeDigitsIsNoStatusLine) {
    const struct {
        const char* name;
        std::string_view reply;
        int finalStatus;  // -1: refused as no status line
        bool ended;
    } cases[] = {
        {"000, as the fuzzer found it", "HTTP/1.1 000 .K-2.\n\n", -1, false},
        {"099", "HTTP/1.1 099 Low\r\n\r\n", -1, false},
        {"two digits", "HTTP/1.1 20 OK\r\n\r\n", -1, false},
        {"four digits", "HTTP/1.1 2000 OK\r\n\r\n", -1, false},
        {"100 is an interim reply", "HTTP/1.1 100 Continue\r\n\r\n", 0, false},
        {"101 is final", "HTTP/1.1 101 Switching Protocols\r\n\r\n", 101, true},
        {"200", "HTTP/1.1 200 OK\r\n\r\n", 200, true},
        {"999", "HTTP/1.1 999 Odd\r\n\r\n", 999, true},
        {"a final reply after an interim one",
         "HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n", 204,
         true},
        {"000 after an interim reply", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 000 X\r\n\r\n", -1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpHeaderRules rules(1024);
        if (c.finalStatus < 0) {
            EXPECT_THAT([&] { Feed(rules, c.reply); },
                        ThrowsMessage<HttpClientError>(StrEq("Invalid HTTP status line")));
        } else {
            Feed(rules, c.reply);
            EXPECT_EQ(rules.FinalStatus(), c.finalStatus);
        }
        EXPECT_EQ(rules.HeadersEnded(), c.ended);
    }
}

}  // namespace
