// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the spot page download: the request it sends, and which failures come back as an error
// text and which pass on as exceptions. The reply rules themselves are the client's tests.
#include "net/download_to_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "net/http_errors.h"
#include "net/poll_event_loop.h"
#include "sources/wsprnet/query_url.h"
#include "support/net/fake_spot_server.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

class DownloadToStreamTest : public ::testing::Test {
  protected:
    HttpUrl DefaultQuery() const {
        // Going by the request expected below, these choices send band=all and limit=100, and the
        // slash in the reporter goes out escaped as %2F.
        return BuildQueryUrl(server.Database(), BandValueAt(0), LineLimitAt(3), "", "qq9zz/2");
    }

    FakeSpotServer server;
};

// A reply is queued before the call, and errorText starts non-empty so the test shows a finished
// download clears it.
TEST_F(DownloadToStreamTest, SendsTheDefaultQueryAndNothingElse) {
    server.Reply(FakeSpotServer::Ok200("<html></html>"));
    std::string stream;
    std::string errorText = "left from before";

    EXPECT_EQ(DownloadToStream(DefaultQuery(), stream, errorText), DownloadOutcome::Done);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole request is compared byte for byte, so any extra header or a changed order fails
    // it.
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

TEST_F(DownloadToStreamTest, TheClientsOwnFailureComesBackAsErrorText) {
    server.Reply(FakeSpotServer::Status(404, "Not Found", "<html>gone</html>"));
    std::string stream;
    std::string errorText = "left from before";

    // A 404 is the client's own failure: it comes back as Failed with the client's wording, and no
    // part of the error page reaches the stream.
    EXPECT_EQ(DownloadToStream(DefaultQuery(), stream, errorText), DownloadOutcome::Failed);
    EXPECT_EQ(stream, "");
    EXPECT_EQ(errorText, "Unexpected response status code: 404");
}

// A wait the user gives up at once.
class GivenUpLoop final : public EventLoop {
  public:
    // Run returns false at once and dispatches no event, so the download is given up before any
    // byte is read. The 200 ms reply delay makes sure nothing has arrived by then.
    void WatchSocket(int, bool, bool) override {}
    void SetTimer(std::optional<std::chrono::milliseconds>) override {}
    bool Run(Client&) override { return false; }
    void Stop() override {}
};

TEST_F(DownloadToStreamTest, AGivenUpWaitEndsWithoutPageOrMessage) {
    server.ReplySlowly(FakeSpotServer::Ok200("<tr>1</tr>"), std::chrono::milliseconds(200));
    GivenUpLoop loop;
    std::string stream;
    std::string errorText = "left from before";

    EXPECT_EQ(DownloadToStream(DefaultQuery(), stream, errorText, {}, &loop),
              DownloadOutcome::GivenUp);
    EXPECT_EQ(stream, "");
    EXPECT_EQ(errorText, "");
}

// The user's giving up (Escape in the window) arriving after part of the page has: the poll loop,
// given up as soon as the stream holds a byte.
class GiveUpOncePageBytesArrive final : public EventLoop, private EventLoop::Client {
  public:
    explicit GiveUpOncePageBytesArrive(const std::string& stream) : stream_(stream) {}

    void WatchSocket(int fd, bool read, bool write) override {
        inner_.WatchSocket(fd, read, write);
    }
    void SetTimer(std::optional<std::chrono::milliseconds> delay) override {
        inner_.SetTimer(delay);
    }
    // The real client is kept, and the inner poll loop runs with this object as its client. Run
    // reports false when the loop was stopped because page bytes arrived.
    bool Run(EventLoop::Client& client) override {
        client_ = &client;
        inner_.Run(*this);
        return !gaveUp_;
    }
    void Stop() override { inner_.Stop(); }

    bool GaveUp() const { return gaveUp_; }

  private:
    // The event goes to the client first, so it can append what it read to the stream. Only then
    // is the stream checked, and the first non-empty check stops the inner loop.
    void SocketReady(int fd, bool readable, bool writable) noexcept override {
        client_->SocketReady(fd, readable, writable);
        if (!stream_.empty()) {
            gaveUp_ = true;
            inner_.Stop();
        }
    }
    void TimerDue() noexcept override { client_->TimerDue(); }

    const std::string& stream_;
    PollEventLoop inner_;
    EventLoop::Client* client_ = nullptr;
    bool gaveUp_ = false;
};

TEST_F(DownloadToStreamTest, AWaitGivenUpHalfWayThroughThePageLeavesNoPartOfIt) {
    // The bytes come 5 ms apart, so the first socket event that brings page bytes arrives well
    // before the page ends.
    server.ReplySlowly(FakeSpotServer::Ok200("<tr>1</tr><tr>2</tr>"), std::chrono::milliseconds(0),
                       std::chrono::milliseconds(5));
    std::string stream;
    std::string errorText = "left from before";
    // The loop watches the same string that DownloadToStream writes into.
    GiveUpOncePageBytesArrive loop(stream);

    EXPECT_EQ(DownloadToStream(DefaultQuery(), stream, errorText, {}, &loop),
              DownloadOutcome::GivenUp);
    EXPECT_TRUE(loop.GaveUp());
    // The stream did hold part of the page when the loop stopped, so an empty stream here shows
    // the partial page is removed on giving up.
    EXPECT_EQ(stream, "");
    EXPECT_EQ(errorText, "");
}

struct SocketCase {
    const char* name;
    SpotDatabase database;
    std::string message;
};

TEST(DownloadToStreamSocketTest, SocketFailuresPassOnAsExceptions) {
    const RefusingPort refusing;
    // Too long a label for a DNS query: fails at once without a name server.
    const std::string unresolvable = std::string(64, 'w') + ".invalid";
    const SocketCase cases[] = {
        {"refused",
         {"127.0.0.1", refusing.Port()},
         "Connect to 127.0.0.1:" + std::to_string(refusing.Port()) + " failed."},
        {"unresolvable",
         {unresolvable, 80},
         "Host name resolution for \"" + unresolvable + "\" failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream;
        std::string errorText = "left from before";
        // Socket failures are not turned into an error text. They come out of DownloadToStream as
        // SocketError, with the socket layer's exact message.
        EXPECT_THAT(
            [&] {
                DownloadToStream(BuildQueryUrl(c.database, "all", "100", "", ""), stream,
                                 errorText);
            },
            ThrowsMessage<SocketError>(StrEq(c.message)));
        // errorText is still emptied when the call ends in an exception.
        EXPECT_EQ(errorText, "");
    }
}

}  // namespace
