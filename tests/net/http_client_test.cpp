// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the HTTP client against the loopback fake spot database: the exact
// request, the reply rules, and which failure is reported with which kind.
#include "net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/poll_event_loop.h"
#include "support/net/fake_spot_server.h"
#include "support/net/silent_resolver.h"

namespace {

using namespace std::chrono_literals;
using After = FakeSpotServer::After;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::StrEq;

// The request split at its CR LF line ends; the last element holds whatever
// follows the empty line.
std::vector<std::string> RequestLines(const std::string& request) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = request.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(request.substr(at, end - at));
    }
    lines.push_back(request.substr(at));
    return lines;
}

// What a result that is no page was, for a failure message to name it.
std::string EndName(HttpEnd end) {
    switch (end) {
        case HttpEnd::Page:
            return "the page";
        case HttpEnd::GivenUp:
            return "given up";
        case HttpEnd::Status:
            return "a status";
        case HttpEnd::Certificate:
            return "a certificate";
        case HttpEnd::Failed:
            return "the client's own failure";
        case HttpEnd::SocketFailed:
            return "a socket failure";
    }
    return "?";
}

// The client's words for a result that is one of its own failures (a status, a reply it cannot
// read, a limit), or what the result was instead.
std::string OwnFailureText(const HttpResult& result) {
    if (result.end == HttpEnd::Status || result.end == HttpEnd::Failed) {
        return HttpFailureText(result, "127.0.0.1");
    }
    return "not the client's own failure but " + EndName(result.end) + ": " + result.message;
}

// The socket layer's message of a result that is its failure, or what the result was instead.
std::string SocketFailureText(const HttpResult& result) {
    if (result.end == HttpEnd::SocketFailed) {
        return result.message;
    }
    return "not a socket failure but " + EndName(result.end) + ": " + HttpFailureText(result, "");
}

// A loopback server that speaks first: it answers one connection with plain HTTP bytes as soon as
// it is made, whatever the client says, so a TLS client's handshake reads no TLS.
class PlainFirstServer {
  public:
    PlainFirstServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
                (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                close(client);
            }
        });
    }
    ~PlainFirstServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    PlainFirstServer(const PlainFirstServer&) = delete;
    PlainFirstServer& operator=(const PlainFirstServer&) = delete;

    int Port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A loopback server that takes one connection, reads nothing of it, and resets it once the
// request has begun to arrive, with a receive buffer far smaller than a long request.
class ResetUnreadServer {
  public:
    ResetUnreadServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int small = 16 * 1024;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small) != 0 ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            pollfd arrived{client, POLLIN, 0};
            poll(&arrived, 1, 5000);
            // Time for the client to write all the system takes of its request.
            std::this_thread::sleep_for(200ms);
            const linger abort{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            close(client);
        });
    }
    ~ResetUnreadServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    ResetUnreadServer(const ResetUnreadServer&) = delete;
    ResetUnreadServer& operator=(const ResetUnreadServer&) = delete;

    int Port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class HttpClientTest : public ::testing::Test {
  protected:
    HttpUrl Url(const std::string& target) const {
        return HttpUrl{"http", "127.0.0.1", server.Port(), target};
    }
    std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(server.Port()); }

    FakeSpotServer server;
};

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
        {"100 Continue before the reply",
         "HTTP/1.1 100 Continue\r\n\r\n" + FakeSpotServer::Ok200("x"), "x"},
        {"103 Early Hints with headers before the reply",
         "HTTP/1.1 103 Early Hints\r\nLink: </s.css>\r\nContent-Length: 9\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA",
         "ok"},
        {"the same Content-Length twice",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2, 2\r\n\r\nokEXTRA", "ok"},
        {"chunked beside a Content-Length",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n"
         "3\r\nabc\r\n0\r\n\r\n",
         "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply);
        HttpClient client;
        std::string stream = "kept|";
        EXPECT_EQ(EndName(client.Get(Url("/"), stream).end), EndName(HttpEnd::Page));
        EXPECT_EQ(stream, "kept|" + c.body);
    }
}

struct FailureCase {
    const char* name;
    std::string reply;
    After after;
    std::string message;
};

// A header block of `lines` lines of `lineBytes` bytes each, line ends included.
std::string Headers(int lines, std::size_t lineBytes) {
    std::string headers;
    for (int i = 0; i < lines; ++i) {
        headers += "X-Pad: " + std::string(lineBytes - 9, 'p') + "\r\n";
    }
    return headers;
}

TEST_F(HttpClientTest, ReportsBrokenRepliesAsItsOwnFailureAndLeavesTheStream) {
    // The refused statuses stall after part of their body: reading that body
    // would hold the client for the whole stall.
    const FailureCase cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 1000\r\n\r\n<html>gone",
         After::Stall, "Unexpected response status code: 404"},
        {"not found, closed before the headers end",
         "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n", After::Close,
         "Unexpected response status code: 404"},
        {"redirect",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 500\r\n\r\nmoved",
         After::Stall, "Unexpected response status code: 302"},
        {"server error", FakeSpotServer::Status(500, "Internal Server Error", "oops"), After::Close,
         "Unexpected response status code: 500"},
        {"switching protocols is no interim reply",
         "HTTP/1.1 101 Switching Protocols\r\n\r\n" + FakeSpotServer::Ok200("x"), After::Close,
         "Unexpected response status code: 101"},
        {"a header line over the limit",
         "HTTP/1.1 200 OK\r\n" + Headers(1, 100 * 1024) + "\r\nbody", After::Close,
         "The response header is larger than the limit of 65536 bytes"},
        {"headers over the limit in total", "HTTP/1.1 200 OK\r\n" + Headers(300, 1024) + "\r\nbody",
         After::Close, "The response header is larger than the limit of 65536 bytes"},
        {"a header line that never ends", "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(200000, 'p'),
         After::Stall, "The response header is larger than the limit of 65536 bytes"},
        {"folded header", "HTTP/1.1 200 OK\r\nX-Note: a\r\n folded\r\nContent-Length: 2\r\n\r\nok",
         After::Close, "Invalid response header"},
        // libcurl ends this reply as it ends one with a Content-Length it cannot read.
        {"a header line without a colon", "HTTP/1.1 200 OK\r\nNo colon here\r\n\r\nbody",
         After::Close, "Invalid response header"},
        {"two different Content-Length values",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nokEXTRA", After::Close,
         "Invalid Content-Length"},
        {"a Content-Length list that disagrees",
         "HTTP/1.1 200 OK\r\nContent-Length: 2, 5\r\n\r\nokEXTRA", After::Close,
         "Invalid Content-Length"},
        {"a signed Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: +2\r\n\r\nokEXTRA",
         After::Close, "Invalid Content-Length"},
        {"a hexadecimal Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 0x2\r\n\r\nokEXTRA",
         After::Close, "Invalid Content-Length"},
        {"an empty Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\nokEXTRA",
         After::Close, "Invalid Content-Length"},
        {"bad chunk size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
         After::Close, "Error reading chunked data"},
        {"chunk size of seventeen hex digits",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n00000000000000003\r\nabc\r\n"
         "0\r\n\r\n",
         After::Close, "Error reading chunked data"},
        {"chunk data not followed by its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n0\r\n\r\n",
         After::Close, "Error reading chunked data"},
        {"chunked body cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc",
         After::Close, "Error reading chunked data"},
        // The last coding says how the body ends, whatever comes before it.
        {"chunked after other codings, cut short",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity, identity, chunked\r\n\r\n10\r\nabc",
         After::Close, "Error reading chunked data"},
        {"status not a number", "HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
        {"status of four digits", "HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
        {"no status line at all", "<html>hello</html>\r\n", After::Close,
         "Invalid HTTP status line"},
        // The header limit holds before a status line too.
        {"a first line over the header limit, then the close", std::string(70000, 'x'),
         After::Close, "Invalid HTTP status line"},
        {"empty first line", "\r\nHTTP/1.1 200 OK\r\n\r\n", After::Close,
         "Invalid HTTP status line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply, c.after, 3s);
        HttpClient client;
        std::string stream = "kept|";
        const auto start = Clock::now();
        EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)), c.message);
        // Well before the server's stall ends: the reply is refused as soon as it shows.
        EXPECT_LT(Clock::now() - start, 2s);
        EXPECT_EQ(stream, "kept|");
    }
}

// A reply head of exactly `bytes` bytes, status line and empty line included, with a body "ok".
std::string HeadOfSize(const std::string& statusLine, std::size_t bytes, bool final = true) {
    const std::string fixed =
        statusLine + "\r\n" + (final ? "Content-Length: 2\r\n" : "") + "X-Pad: \r\n\r\n";
    return statusLine + "\r\n" + (final ? "Content-Length: 2\r\n" : "") +
           "X-Pad: " + std::string(bytes - fixed.size(), 'p') + "\r\n\r\n";
}

TEST_F(HttpClientTest, TheHeaderLimitHoldsForTheFinalRepliesHeadByteForByte) {
    const std::string interim = HeadOfSize("HTTP/1.1 103 Early Hints", 40000, false);
    const struct {
        const char* name;
        std::string reply;
        bool accepted;
    } cases[] = {
        {"exactly the limit", HeadOfSize("HTTP/1.1 200 OK", 65536) + "ok", true},
        {"one byte over", HeadOfSize("HTTP/1.1 200 OK", 65537) + "ok", false},
        // The interim reply's head does not count against the final one's.
        {"an interim reply before", interim + HeadOfSize("HTTP/1.1 200 OK", 40000) + "ok", true},
        {"an interim reply before one over", interim + HeadOfSize("HTTP/1.1 200 OK", 65537) + "ok",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply);
        HttpClient client;
        std::string stream;
        if (c.accepted) {
            EXPECT_EQ(EndName(client.Get(Url("/"), stream).end), EndName(HttpEnd::Page));
            EXPECT_EQ(stream, "ok");
        } else {
            EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)),
                      "The response header is larger than the limit of 65536 bytes");
            EXPECT_EQ(stream, "");
        }
    }
}

// A reply whose status is not 200 but whose body explains why, for a source that words its
// errors there.
TEST_F(HttpClientTest, AnErrorReplysFirstBodyLineIsHandedOverWhenAskedFor) {
    server.Reply(
        FakeSpotServer::Status(400, "Bad Request", "Code: 62. Syntax error\r\nsecond line\n"));
    HttpClient client;
    std::string stream = "kept|";
    const HttpResult result = client.Get(Url("/"), stream, ErrorReplyBody::FirstLineRead);
    ASSERT_EQ(EndName(result.end), EndName(HttpEnd::Status));
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.errorLine, "Code: 62. Syntax error");
    EXPECT_EQ(OwnFailureText(result), "Unexpected response status code: 400");
    EXPECT_EQ(stream, "kept|");
}

// An error reply reset inside its body still reports its status and the part of its first line
// that came, not a socket failure.
TEST_F(HttpClientTest, AnErrorReplyCutInItsBodyStillSaysItsStatus) {
    server.Reply(
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\nCode: 241, memory",
        After::Reset);
    HttpClient client;
    std::string stream;
    const HttpResult result = client.Get(Url("/"), stream, ErrorReplyBody::FirstLineRead);
    ASSERT_EQ(EndName(result.end), EndName(HttpEnd::Status));
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(result.errorLine, "Code: 241, memory");
}

// An https peer that speaks no TLS (here a plain HTTP server) fails the handshake: a message of
// its own, not a failure inside the program.
TEST_F(HttpClientTest, AFailedSecureHandshakeIsSaidAsSuch) {
    const PlainFirstServer plain;
    // The handshake counts against the connection limit: what is checked is how it fails, not
    // how soon, and a sanitized run on a loaded machine once took over 3 s here.
    HttpClientLimits limits;
    limits.connectTimeout = 30s;
    HttpClient client(limits);
    std::string stream;
    EXPECT_THAT(
        OwnFailureText(client.Get(HttpUrl{"https", "127.0.0.1", plain.Port(), "/"}, stream)),
        StartsWith("The secure connection to 127.0.0.1:" + std::to_string(plain.Port()) +
                   " could not be made: "));
    EXPECT_EQ(stream, "");
}

// An authority that cannot be read leaves no way to verify the peer: that is a certificate
// failure, not one inside the program.
TEST_F(HttpClientTest, AnUnreadableAuthorityIsACertificateFailure) {
    HttpClient client;
    client.TrustAuthorityForTests("not a certificate");
    std::string stream;
    const HttpResult result = client.Get(HttpUrl{"https", "127.0.0.1", server.Port(), "/"}, stream);
    EXPECT_EQ(EndName(result.end), EndName(HttpEnd::Certificate));
    EXPECT_THAT(HttpFailureText(result, "127.0.0.1"),
                StartsWith("The certificate of 127.0.0.1 could not be verified: "));
    EXPECT_TRUE(server.Requests().empty());
}

// A loop that remembers which sockets are watched when the transfer's wait ends.
class WatchRecordingLoop final : public EventLoop {
  public:
    void WatchSocket(int fd, bool read, bool write) override {
        if (read || write) {
            watched_[fd] = true;
        } else {
            watched_.erase(fd);
        }
        loop_.WatchSocket(fd, read, write);
    }
    void SetTimer(std::optional<std::chrono::milliseconds> delay) override {
        loop_.SetTimer(delay);
    }
    bool Run(Client& client) override { return loop_.Run(client); }
    void Stop() override { loop_.Stop(); }
    // Once a GET returned nothing may be left watched: a wait around it (a window's) would keep a
    // watch on a closed descriptor and wake up on it again and again.
    std::size_t StillWatched() const { return watched_.size(); }

  private:
    PollEventLoop loop_;
    std::map<int, bool> watched_;
};

TEST_F(HttpClientTest, AFinishedTransferWatchesNoSocket) {
    const std::string replies[] = {
        FakeSpotServer::Ok200("page"),
        FakeSpotServer::Status(404, "Not Found", "gone"),
        "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        server.Reply(reply, After::Stall, 2s);
        WatchRecordingLoop loop;
        HttpClient client({}, &loop);
        std::string stream;
        client.Get(Url("/"), stream);
        EXPECT_EQ(loop.StillWatched(), 0u);
    }
}

// What a rate rule counts: a request that went out, whatever its answer; none where no connection
// was made.
TEST_F(HttpClientTest, SaysWhetherItsRequestWentOut) {
    const RefusingPort refusing;
    server.Reply(FakeSpotServer::Status(500, "Internal Server Error", "no\n"));
    HttpClient client;
    std::string stream;
    HttpResult result = client.Get(Url("/"), stream);
    EXPECT_EQ(EndName(result.end), EndName(HttpEnd::Status));
    EXPECT_TRUE(result.requestSent);
    result = client.Get(HttpUrl{"http", "127.0.0.1", refusing.Port(), "/"}, stream);
    EXPECT_EQ(EndName(result.end), EndName(HttpEnd::SocketFailed));
    EXPECT_FALSE(result.requestSent);
    server.Reply(FakeSpotServer::Ok200("page"));
    result = client.Get(Url("/"), stream);
    EXPECT_EQ(EndName(result.end), EndName(HttpEnd::Page));
    EXPECT_TRUE(result.requestSent);
}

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
        EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)),
                  "No data received from the server for 300 milliseconds");
        const auto elapsed = Clock::now() - start;
        EXPECT_GE(elapsed, 300ms);
        EXPECT_LT(elapsed, 2500ms);
        EXPECT_EQ(stream, "");
    }
}

// The stall limit starts once the connection stands: a slow name look-up followed by an answer at
// once gives the page.
TEST_F(HttpClientTest, TheStallTimeDoesNotCountTheConnectionsTime) {
    const SlowResolver slowResolver(600ms);
    server.Reply(FakeSpotServer::Ok200("page"));
    HttpClientLimits limits;
    limits.stallTimeout = 200ms;
    HttpClient client(limits);
    std::string stream;
    const auto start = Clock::now();
    const HttpResult result =
        client.Get(HttpUrl{"http", SlowResolver::kHost, server.Port(), "/"}, stream);
    EXPECT_EQ(EndName(result.end), EndName(HttpEnd::Page)) << HttpFailureText(result, "");
    EXPECT_EQ(stream, "page");
    // The look-up did take longer than the stall limit.
    EXPECT_GE(Clock::now() - start, 600ms);
}

// The limits users meet are whole seconds (90 and 180), and the message says so in seconds.
TEST_F(HttpClientTest, AStallTimeOfWholeSecondsIsReportedInSeconds) {
    server.Reply("", After::Stall, 5s);
    HttpClientLimits limits;
    limits.stallTimeout = 2s;
    HttpClient client(limits);
    std::string stream;
    EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)),
              "No data received from the server for 2 seconds");
}

TEST_F(HttpClientTest, AServerThatNeverFinishesIsReportedAfterTheOverallTime) {
    // Each byte comes well within the stall time; the page as a whole (about 7 s) never comes
    // within the overall time. The stall time is far above the bytes' pacing, so that a loaded
    // machine that leaves this process unscheduled for a while (the sanitized pass) does not end
    // the transfer as a stall; it is above the overall time, so only the overall limit can end it
    // in time.
    server.ReplySlowly("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x'),
                       0ms, 50ms);
    HttpClientLimits limits;
    limits.stallTimeout = 3s;
    limits.overallTimeout = 700ms;
    HttpClient client(limits);
    std::string stream;
    const auto start = Clock::now();
    EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)),
              "The server did not finish sending the page within 700 milliseconds");
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 700ms);
    EXPECT_LT(elapsed, 2500ms);
    EXPECT_EQ(stream, "");
}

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
        EXPECT_EQ(OwnFailureText(client.Get(Url("/"), stream)),
                  "The response body is larger than the limit of 10 bytes");
        EXPECT_EQ(stream, "");
    }
}

TEST_F(HttpClientTest, RejectsAnUrlItCannotSendAsItIs) {
    const int port = server.Port();
    const HttpUrl urls[] = {
        {"ftp", "127.0.0.1", port, "/"},
        {"HTTP", "127.0.0.1", port, "/"},
        {"http", "", port, "/"},
        {"http", "user@127.0.0.1", port, "/"},
        {"http", "127.0.0.1/x", port, "/"},
        {"http", "127.0.0.1", 0, "/"},
        {"http", "127.0.0.1", 65536, "/"},
        {"http", "127.0.0.1", port, ""},
        {"http", "127.0.0.1", port, "?q=1"},
        {"http", "127.0.0.1", port, "/a b"},
        {"http", "127.0.0.1", port, "/a\r\nX-Extra: 1"},
        {"http", "127.0.0.1 ", port, "/"},
    };
    HttpClient client;
    for (const auto& url : urls) {
        SCOPED_TRACE(url.Text());
        std::string stream;
        EXPECT_EQ(OwnFailureText(client.Get(url, stream)), "Invalid URL: " + url.Text());
    }
    EXPECT_TRUE(server.Requests().empty());
}

// A 60,000-character callsign, escaped, makes a request of about 180 kB: reset before the server
// took it whole, it was not sent, though libcurl had written it all to the system. A short request
// is taken whole at once, and its reset is one of the reply.
TEST(HttpClientResetTest, ARequestResetBeforeThePeerTookItWholeWasNotSent) {
    const struct {
        std::size_t padding;
        bool socketFailure;
        std::string message;
    } cases[] = {
        {180 * 1000, true, "Stream write error"},
        {1000 * 1000, true, "Stream write error"},
        {100, false, "Error reading data from socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padding);
        const ResetUnreadServer server;
        HttpClient client;
        client.AddHeader("X-Pad", std::string(c.padding, 'p'));
        std::string stream;
        const HttpResult result =
            client.Get(HttpUrl{"http", "127.0.0.1", server.Port(), "/"}, stream);
        EXPECT_EQ(c.socketFailure ? SocketFailureText(result) : OwnFailureText(result), c.message);
    }
}

TEST(HttpClientHeaderTest, RejectsAHeaderThatWouldBreakTheRequest) {
    HttpClient client;
    EXPECT_THROW(client.AddHeader("", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X-A:", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X A", "x"), std::invalid_argument);
    EXPECT_THROW(client.AddHeader("X-A", "x\r\nHost: y"), std::invalid_argument);
}

// Failures beneath the reply: the connection, sending the request, reading the reply.
class HttpClientSocketTest : public ::testing::Test {
  protected:
    enum class Kind { Socket, Client };
    struct Case {
        const char* name;
        HttpUrl url;
        Kind kind;
        std::string message;
        std::chrono::milliseconds atLeast;
        std::chrono::milliseconds atMost;
    };

    static std::string HostPort(int port) { return "127.0.0.1:" + std::to_string(port); }

    const RefusingPort refusing;
    const UnansweredPort unanswered;
    const SilentResolver silentResolver;
    FakeSpotServer server;
};

TEST_F(HttpClientSocketTest, EachFailureHasItsKindAndMessage) {
    // A label over 63 bytes cannot go into a DNS query, so the resolver fails
    // at once without asking any name server.
    const std::string unresolvable = std::string(64, 'q') + ".invalid";
    const HttpUrl served{"http", "127.0.0.1", server.Port(), "/olddb"};
    const Case cases[] = {
        {"refused",
         {"http", "127.0.0.1", refusing.Port(), "/olddb"},
         Kind::Socket,
         "Connect to " + HostPort(refusing.Port()) + " failed.",
         0ms,
         700ms},
        // curl rounds its own clock to whole milliseconds.
        {"not made in time",
         {"http", "127.0.0.1", unanswered.Port(), "/olddb"},
         Kind::Socket,
         "Connection to " + HostPort(unanswered.Port()) + " timed out.",
         290ms,
         1000ms},
        // The connection limit covers the name look-up, and nothing waits for the look-up.
        {"name server never answers",
         {"http", SilentResolver::kHost, 80, "/olddb"},
         Kind::Socket,
         std::string("Connection to ") + SilentResolver::kHost + ":80 timed out.",
         290ms,
         2000ms},
        {"unresolvable",
         {"http", unresolvable, 80, "/olddb"},
         Kind::Socket,
         "Host name resolution for \"" + unresolvable + "\" failed.",
         0ms,
         700ms},
        {"reset in the middle of the body", served, Kind::Client, "Error reading data from socket",
         0ms, 700ms},
    };
    server.Reply("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npart", After::Reset);
    HttpClientLimits limits;
    limits.connectTimeout = 300ms;
    // Shorter than the connection time-out: it must not apply before the
    // connection stands.
    limits.stallTimeout = 100ms;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(limits);
        std::string stream = "kept|";
        const auto start = Clock::now();
        const HttpResult result = client.Get(c.url, stream);
        if (c.kind == Kind::Socket) {
            EXPECT_EQ(SocketFailureText(result), c.message);
        } else {
            EXPECT_EQ(OwnFailureText(result), c.message);
        }
        const auto elapsed = Clock::now() - start;
        EXPECT_GE(elapsed, c.atLeast);
        EXPECT_LT(elapsed, c.atMost);
        EXPECT_EQ(stream, "kept|");
    }
}

}  // namespace
