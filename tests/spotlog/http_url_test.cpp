// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting and checking the URLs the HTTP client sends.
#include "spotlog/http_url.h"

#include <gtest/gtest.h>

#include <string>

#include "spotlog/http_errors.h"

namespace {

TEST(HttpUrlTest, SplitsHostPortAndTarget) {
    const struct {
        std::string url;
        std::string host;
        int port;
        std::string target;
        std::string hostHeader;
    } cases[] = {
        {"http://www.wsprnet.org/olddb?mode=html&band=all", "www.wsprnet.org", 80,
         "/olddb?mode=html&band=all", "www.wsprnet.org"},
        {"HTTP://Example.org", "Example.org", 80, "/", "Example.org"},
        {"http://example.org?q=1", "example.org", 80, "/?q=1", "example.org"},
        {"http://127.0.0.1:8080/a#section", "127.0.0.1", 8080, "/a", "127.0.0.1:8080"},
        {"http://example.org:80/", "example.org", 80, "/", "example.org"},
        {"http://[::1]:81/x", "[::1]", 81, "/x", "[::1]:81"},
        {"http://[::1]/", "[::1]", 80, "/", "[::1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpUrl url = ParseHttpUrl(c.url);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.target, c.target);
        EXPECT_EQ(url.HostHeader(), c.hostHeader);
    }
}

TEST(HttpUrlTest, RefusesWhatItCannotSendAsIs) {
    const std::string urls[] = {
        "https://example.org/",      // another scheme
        "http:///path",              // no host
        "http://user@example.org/",  // user information
        "http://example.org:/",      // empty port
        "http://example.org:0/",     // port out of range
        "http://example.org:65536/",
        "http://example.org:8o/",      // no number
        "http://[::1/",                // unclosed IPv6 literal
        "http://[::1]x/",              // junk after it
        "http://example.org/a b",      // a blank would end the request line
        "http://example.org/a\r\nX:",  // a line break would start a header
    };
    for (const std::string& url : urls) {
        EXPECT_THROW(
            {
                try {
                    ParseHttpUrl(url);
                } catch (const HttpClientError& error) {
                    EXPECT_EQ(std::string(error.what()), "Invalid URL: " + url);
                    throw;
                }
            },
            HttpClientError)
            << url;
    }
}

}  // namespace
