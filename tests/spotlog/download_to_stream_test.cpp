// Tests of the spot page download: the request it sends, and which failures
// come back as an error text and which pass on as exceptions.
#include "spotlog/download_to_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "spotlog/query_url.h"
#include "support/net/fake_spot_server.h"

namespace {

using namespace std::chrono_literals;
using After = FakeSpotServer::After;

// Each test gets its own fake server, and DefaultQuery builds the query for its address. The
// request test below shows those arguments going out as band=all, limit=100 and
// findreporter=qq9zz%2F2.
class DownloadToStreamTest : public ::testing::Test {
  protected:
    std::string DefaultQuery() const {
        return BuildQueryUrl(server.Database(), BandValueAt(0), LineLimitAt(3), "", "qq9zz/2");
    }

    FakeSpotServer server;
};

TEST_F(DownloadToStreamTest, SendsTheDefaultQueryAndNothingElse) {
    server.Reply(FakeSpotServer::Ok200("<html></html>"));
    std::string stream;
    // Pre-filled so the test shows that a successful download clears the error text.
    std::string errorText = "left from before";

    EXPECT_TRUE(DownloadToStream(DefaultQuery(), stream, errorText));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Only Host, User-Agent and Connection: close follow the request line, in that order, and the
    // slash in the reporter goes out escaped as %2F.
    EXPECT_EQ(requests[0],
              "GET /olddb?mode=html&band=all&limit=100&findcall=&findreporter=qq9zz%2F2&sort=date "
              "HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "User-Agent: Mozilla/5.0\r\n"
                  "Connection: close\r\n"
                  "\r\n");
    EXPECT_EQ(stream, "<html></html>");
    EXPECT_EQ(errorText, "");
}

// One row per reply: the bytes sent, what the server does after them, and the expected return
// value, stream and error text.
struct OutcomeCase {
    const char* name;
    std::string reply;
    After after;
    bool result;
    std::string stream;
    std::string errorText;
};

TEST_F(DownloadToStreamTest, TheClientsOwnFailuresComeBackAsErrorText) {
    // A 200 reply cut short, even one closed before its status line ends, still counts as success
    // with whatever bytes came. Other statuses, broken chunking, a broken status line, a stall and
    // an oversized body all return false, with the client's message and an empty stream.
    const OutcomeCase cases[] = {
        {"page", FakeSpotServer::Ok200("<tr>1</tr>"), After::Close, true, "<tr>1</tr>", ""},
        {"chunked page", FakeSpotServer::Chunked("<tr>1</tr>", 4), After::Close, true, "<tr>1</tr>",
         ""},
        {"page cut short", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n<tr>", After::Close, true,
         "<tr>", ""},
        {"closed before the status line", "HTTP/1.", After::Close, true, "", ""},
        {"not found", FakeSpotServer::Status(404, "Not Found", "<html>gone</html>"), After::Close,
         false, "", "Unexpected response status code: 404"},
        {"moved", FakeSpotServer::Status(302, "Found", "<html>moved</html>"), After::Close, false,
         "", "Unexpected response status code: 302"},
        {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\n", After::Close,
         false, "", "Error reading chunked data"},
        {"broken status line", "HTTP/1.1 OK\r\n\r\n", After::Close, false, "",
         "Invalid HTTP status line"},
        {"silent server", "HTTP/1.1 200 OK\r\n", After::Stall, false, "",
         "No data received from the server for 300 milliseconds"},
        {"page too large", FakeSpotServer::Ok200(std::string(17, 'x')), After::Close, false, "",
         "The response body is larger than the limit of 16 bytes"},
    };
    // Small limits keep the silent-server case near 300 ms and let a 17-byte page go over 16
    // bytes.
    HttpClientLimits limits;
    limits.stallTimeout = 300ms;
    limits.maxBodyBytes = 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Reply(c.reply, c.after, 3s);
        std::string stream;
        // Reset for each case, so each one shows whether the call overwrote it.
        std::string errorText = "left from before";
        EXPECT_EQ(DownloadToStream(DefaultQuery(), stream, errorText, limits), c.result);
        EXPECT_EQ(stream, c.stream);
        EXPECT_EQ(errorText, c.errorText);
    }
}

// A refused connection is not turned into error text: the SocketError passes out of
// DownloadToStream, yet errorText is emptied before it does.
TEST(DownloadToStreamSocketTest, ARefusedConnectionPassesOnAsASocketError) {
    const RefusingPort port;
    std::string stream;
    std::string errorText = "left from before";
    try {
        DownloadToStream(BuildQueryUrl({"127.0.0.1", port.Port()}, "all", "100", "", ""), stream,
                         errorText);
        ADD_FAILURE() << "no exception";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.what(), "Connect to 127.0.0.1:" + std::to_string(port.Port()) + " failed.");
    }
    EXPECT_EQ(errorText, "");
}

TEST(DownloadToStreamSocketTest, AnUnresolvableHostPassesOnAsASocketError) {
    // Too long a label for a DNS query: fails at once without a name server.
    const std::string host = std::string(64, 'w') + ".invalid";
    std::string stream;
    std::string errorText;
    try {
        DownloadToStream(BuildQueryUrl({host, 80}, "all", "100", "", ""), stream, errorText);
        ADD_FAILURE() << "no exception";
    } catch (const SocketError& error) {
        // The resolver's failure also passes out as a SocketError, quoting the host name.
        EXPECT_EQ(error.what(), "Host name resolution for \"" + host + "\" failed.");
    }
}

}  // namespace
