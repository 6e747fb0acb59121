// Tests of the HTTP client against the loopback fake spot database: the exact
// request, the reply rules, and which failure is reported with which kind.
#include "spotlog/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/net/fake_spot_server.h"

namespace {

using namespace std::chrono_literals;
using After = FakeSpotServer::After;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

// The request split at its CR LF line ends; the last element holds whatever
// follows the empty line.
std::vector<std::string> RequestLines(const std::string& request) {
    // Each CR LF ends one element, so a complete request ends in two empty strings. For example,
    // "GET / HTTP/1.1" followed by CR LF CR LF gives that line, an empty line for the header end,
    // and an empty remainder.
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = request.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(request.substr(at, end - at));
    }
    lines.push_back(request.substr(at));
    return lines;
}

// Each test gets its own fake server on a loopback port. Url and HostLine build the absolute URL
// for it and the Host header line the client should send.
class HttpClientTest : public ::testing::Test {
  protected:
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + target;
    }
    std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(server.Port()); }

    FakeSpotServer server;
};

// The target goes out untouched: the dot segment, the lower- and upper-case escapes, the empty
// value and the tilde are neither normalized nor re-encoded. Host comes before the added header,
// and Connection: close comes last.
TEST_F(HttpClientTest, SendsThePathByteForByteWithHostAddedHeadersAndConnectionClose) {
    server.Reply(FakeSpotServer::Ok200("x"));
    HttpClient client;
    client.AddHeader("User-Agent", "Mozilla/5.0");
    std::string stream;
    client.Get(Url("/a/../b?k=%2f%2F&e=&t=~"), stream);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(RequestLines(requests[0]),
                ElementsAre("GET /a/../b?k=%2f%2F&e=&t=~ HTTP/1.1", HostLine(),
                            "User-Agent: Mozilla/5.0", "Connection: close", "", ""));
}

TEST_F(HttpClientTest, AnUrlWithoutPathAsksForTheRoot) {
    server.Reply(FakeSpotServer::Ok200("x"));
    HttpClient client;
    std::string stream;
    // With a query but no path, the client puts / in front of the query.
    client.Get(Url("?q=1"), stream);

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(RequestLines(server.Requests()[0]),
                ElementsAre("GET /?q=1 HTTP/1.1", HostLine(), "Connection: close", "", ""));
}

// One client and one stream across two Gets: the bodies are appended in order, the first framed by
// its length and the second chunked.
TEST_F(HttpClientTest, OneClientRunsGetsOneAfterTheOther) {
    HttpClient client;
    std::string stream;
    server.Reply(FakeSpotServer::Ok200("first "));
    client.Get(Url("/1"), stream);
    server.Reply(FakeSpotServer::Chunked("second", 4));
    client.Get(Url("/2"), stream);

    EXPECT_EQ(stream, "first second");
    EXPECT_EQ(server.Requests().size(), 2u);
}

struct BodyCase {
    const char* name;
    std::string reply;
    std::string body;
};

TEST_F(HttpClientTest, AppendsOnlyTheBodyToTheStream) {
    // Some bodies end early without any failure. Bytes past Content-Length are dropped. A body
    // short of its length, or a reply closed inside its first line, gives whatever arrived. A
    // first line without its end is never judged as a status line, unlike the ended one in the
    // failure cases below.
    const BodyCase cases[] = {
        {"content length", FakeSpotServer::Ok200("<tr><td>a</td></tr>\r\n"),
         "<tr><td>a</td></tr>\r\n"},
        {"bytes past the content length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef",
         "abc"},
        {"chunked", FakeSpotServer::Chunked("one\ntwo\nthree\n", 3), "one\ntwo\nthree\n"},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "4;x=y\r\nabcd\r\n0\r\nX-Trailer: 1\r\n\r\n",
         "abcd"},
        {"read to the close", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nto the end",
         "to the end"},
        {"cut short of its content length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart",
         "part"},
        {"bare LF line ends", "HTTP/1.0 200 OK\nContent-Length: 2\n\nok", "ok"},
        {"binary bytes", FakeSpotServer::Ok200(std::string("a\0\xFF\r", 4)),
         std::string("a\0\xFF\r", 4)},
        {"empty body", FakeSpotServer::Ok200(""), ""},
        {"closed without a byte", "", ""},
        {"closed inside the status line", "HTTP/1.1 20", ""},
        {"closed inside a line that is no status line", "<html>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply);
        HttpClient client;
        // The prefix shows that Get appends the body rather than replacing the stream.
        std::string stream = "kept|";
        ASSERT_NO_THROW(client.Get(Url("/"), stream));
        EXPECT_EQ(stream, "kept|" + c.body);
    }
}

struct FailureCase {
    const char* name;
    std::string reply;
    After after;
    std::string message;
};

// Each broken reply ends in HttpClientError with a fixed message. A 100 status is refused here,
// although HttpReplyReader on its own reads past 100 Continue. The status must be exactly three
// digits, and a blank first line is not skipped.
TEST_F(HttpClientTest, ReportsBrokenRepliesAsItsOwnFailureAndLeavesTheStream) {
    // The refused statuses stall after part of their body: reading that body
    // would hold the client for the whole stall.
    const FailureCase cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 1000\r\n\r\n<html>gone",
         After::Stall, "Unexpected response status code: 404"},
        {"redirect",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 500\r\n\r\nmoved",
         After::Stall, "Unexpected response status code: 302"},
        {"server error", FakeSpotServer::Status(500, "Internal Server Error", "oops"), After::Close,
         "Unexpected response status code: 500"},
        {"informational", "HTTP/1.1 100 Continue\r\n\r\n" + FakeSpotServer::Ok200("x"),
         After::Close, "Unexpected response status code: 100"},
        {"bad chunk size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
         After::Close, "Error reading chunked data"},
        {"chunked body cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc",
         After::Close, "Error reading chunked data"},
        {"status not a number", "HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
        {"status of four digits", "HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
        {"no status line at all", "<html>hello</html>\r\n", After::Close,
         "Invalid HTTP status line"},
        {"empty first line", "\r\nHTTP/1.1 200 OK\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply, c.after, 3s);
        HttpClient client;
        std::string stream = "kept|";
        const auto start = Clock::now();
        try {
            client.Get(Url("/"), stream);
            ADD_FAILURE() << "no failure reported";
        } catch (const HttpClientError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // A refused status must end the Get without waiting for the rest of its body, which the
        // stalling server never sends.
        EXPECT_LT(Clock::now() - start, 1s);
        // No part of a failed body stays in the stream, not even the abc of a chunk cut short.
        EXPECT_EQ(stream, "kept|");
    }
}

// Silence before any byte, inside a body and inside a header all give the same failure once the
// stall time has passed.
TEST_F(HttpClientTest, ASilentServerIsReportedAfterTheStallTime) {
    const std::string replies[] = {"", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\npart",
                                   "HTTP/1.1 200 OK\r\nContent-Le"};
    HttpClientLimits limits;
    limits.stallTimeout = 300ms;
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply);
        server.Reply(reply, After::Stall, 3s);
        HttpClient client(limits);
        std::string stream;
        const auto start = Clock::now();
        try {
            client.Get(Url("/"), stream);
            ADD_FAILURE() << "no failure reported";
        } catch (const HttpClientError& error) {
            EXPECT_STREQ(error.what(), "No data received from the server for 300 milliseconds");
        }
        const auto elapsed = Clock::now() - start;
        // At least the stall time, and well short of any longer wait.
        EXPECT_GE(elapsed, 300ms);
        EXPECT_LT(elapsed, 800ms);
        // Even the four bytes of part that did arrive are not left in the stream.
        EXPECT_EQ(stream, "");
    }
}

// The limit is inclusive: 10 bytes pass and 11 fail, whether the body is framed by its length,
// chunked, or read to the close.
TEST_F(HttpClientTest, RefusesABodyOverTheSizeLimit) {
    HttpClientLimits limits;
    limits.maxBodyBytes = 10;
    const std::string atLimit(10, 'a');
    const std::string overLimit(11, 'a');
    const struct {
        std::string reply;
        bool accepted;
    } cases[] = {
        {FakeSpotServer::Ok200(atLimit), true},
        {FakeSpotServer::Chunked(atLimit, 3), true},
        {FakeSpotServer::Ok200(overLimit), false},
        {FakeSpotServer::Chunked(overLimit, 3), false},
        {"HTTP/1.1 200 OK\r\n\r\n" + overLimit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.Reply(c.reply);
        HttpClient client(limits);
        std::string stream;
        if (c.accepted) {
            client.Get(Url("/"), stream);
            EXPECT_EQ(stream, atLimit);
            continue;
        }
        try {
            client.Get(Url("/"), stream);
            ADD_FAILURE() << "no failure reported";
        } catch (const HttpClientError& error) {
            EXPECT_STREQ(error.what(), "The response body is larger than the limit of 10 bytes");
        }
        // A refused body leaves the stream empty, not filled up to the limit.
        EXPECT_EQ(stream, "");
    }
}

TEST_F(HttpClientTest, RejectsAnUrlItCannotSendAsItIs) {
    const std::string port = std::to_string(server.Port());
    // Each of these is refused: a scheme other than http, no scheme, no host, an empty port, port
    // 99999 above 65535, user information, and a blank or CR LF that would break the request.
    const std::string urls[] = {
        "https://127.0.0.1:" + port + "/",
        "ftp://127.0.0.1:" + port + "/",
        "127.0.0.1:" + port + "/",
        "http:///olddb",
        "http://127.0.0.1:/",
        "http://127.0.0.1:99999/",
        "http://user@127.0.0.1:" + port + "/",
        "http://127.0.0.1:" + port + "/a b",
        "http://127.0.0.1:" + port + "/a\r\nX-Extra: 1",
    };
    HttpClient client;
    for (const auto& url : urls) {
        std::string stream;
        try {
            client.Get(url, stream);
            ADD_FAILURE() << "accepted " << url;
        } catch (const HttpClientError& error) {
            EXPECT_EQ(error.what(), "Invalid URL: " + url);
        }
    }
    // No URL reached the server, so the checks run before any connection is made.
    EXPECT_TRUE(server.Requests().empty());
}

// Header names must be non-empty and hold no colon or blank, and values must hold no CR LF, which
// here would add a second Host header. These throw std::invalid_argument, not HttpClientError.
TEST(HttpClientHeaderTest, RejectsAHeaderThatWouldBreakTheRequest) {
    HttpClient client;
    EXPECT_THROW(client.AddHeader("", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X-A:", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X A", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X-A", "x\r\nHost: y"), std::invalid_argument);
}

// A refused connection comes out as SocketError, not HttpClientError, and names the host and port.
TEST(HttpClientSocketTest, ARefusedConnectionIsASocketFailure) {
    const RefusingPort port;
    HttpClient client;
    std::string stream;
    const std::string hostPort = "127.0.0.1:" + std::to_string(port.Port());
    try {
        client.Get("http://" + hostPort + "/olddb", stream);
        ADD_FAILURE() << "no failure reported";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.what(), "Connect to " + hostPort + " failed.");
    }
}

TEST(HttpClientSocketTest, AConnectionNotMadeInTimeIsASocketFailure) {
    // The test expects UnansweredPort to leave the connection unmade, so only the 300 ms
    // connection time-out can end the Get.
    const UnansweredPort port;
    HttpClientLimits limits;
    limits.connectTimeout = 300ms;
    // Shorter than the connection time-out: it must not apply before the
    // connection stands.
    limits.stallTimeout = 100ms;
    HttpClient client(limits);
    std::string stream;
    const std::string hostPort = "127.0.0.1:" + std::to_string(port.Port());
    const auto start = Clock::now();
    try {
        client.Get("http://" + hostPort + "/olddb", stream);
        ADD_FAILURE() << "no failure reported";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.what(), "Connection to " + hostPort + " timed out.");
    }
    // curl rounds its own clock to whole milliseconds.
    const auto elapsed = Clock::now() - start;
    // The 290 ms floor also fails the test if the 100 ms stall time had cut the connection attempt
    // short.
    EXPECT_GE(elapsed, 290ms);
    EXPECT_LT(elapsed, 800ms);
}

TEST(HttpClientSocketTest, AnUnresolvableHostIsASocketFailure) {
    // A label over 63 bytes cannot go into a DNS query, so the resolver fails
    // at once without asking any name server.
    const std::string host = std::string(64, 'q') + ".invalid";
    HttpClient client;
    std::string stream;
    const auto start = Clock::now();
    try {
        client.Get("http://" + host + "/olddb", stream);
        ADD_FAILURE() << "no failure reported";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.what(), "Host name resolution for \"" + host + "\" failed.");
    }
    // Under a second, so no name server was waited on.
    EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
