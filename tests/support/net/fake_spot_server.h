// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the spot database in tests: a loopback HTTP server that
// records each request and answers with scripted raw bytes. It does not parse
// or check requests and knows nothing of GTK, so any test can use it, GUI tests
// running it in-process included.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sources/wsprnet/query_url.h"

// Listens on 127.0.0.1 on a port the system picks and serves one connection at
// a time on its own thread: it reads the request up to and including the empty
// line, records the bytes, runs the request hook, sends the scripted reply and
// then closes or stalls. The destructor stops the thread, stalls included,
// within moments.
class FakeSpotServer {
  public:
    // What happens once the reply bytes are sent.
    enum class After {
        Close,  // close the connection at once
        Stall,  // keep it open and silent for the stall time, then close
        Reset,  // abort the connection, so the client's next read fails
    };

    FakeSpotServer();
    ~FakeSpotServer();
    FakeSpotServer(const FakeSpotServer&) = delete;
    FakeSpotServer& operator=(const FakeSpotServer&) = delete;

    int Port() const { return port_; }

    // This server as a spot database address, for BuildQueryUrl.
    SpotDatabase Database() const { return SpotDatabase{"127.0.0.1", port_}; }

    // Scripts the reply to every following request, until changed; it also ends
    // a ReplyTo. Before the first call the server closes without a byte.
    void Reply(std::string rawBytes, After after = After::Close,
               std::chrono::milliseconds stallFor = std::chrono::seconds(10));

    // Scripts a slow reply: silence for `delay`, then the bytes one at a time `byteInterval`
    // apart (all at once when it is zero), then the close. Either wait ends early when the client
    // hangs up.
    void ReplySlowly(std::string rawBytes, std::chrono::milliseconds delay,
                     std::chrono::milliseconds byteInterval = std::chrono::milliseconds(0));

    // Scripts the reply to every following request that holds `requestPart`
    // (others keep the script of Reply), sent after `delay` (which ends early
    // when the client hangs up), until Reply or ReplyTo is called again.
    void ReplyTo(std::string requestPart, std::string rawBytes,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    // Every complete request so far, oldest first: the bytes received up to the
    // empty line, plus any that arrived with them.
    std::vector<std::string> Requests() const;

    // Runs on the server thread once a request is recorded and before the reply
    // goes out, while the client waits. It must return soon and must not
    // throw.
    void OnRequest(std::function<void(const std::string& request)> hook);

    // A complete 200 reply with a Content-Length.
    static std::string Ok200(std::string_view body);
    // A complete 200 reply in chunked transfer coding, chunks of at most
    // chunkSize bytes (at least 1).
    static std::string Chunked(std::string_view body, std::size_t chunkSize);
    // A complete reply with any status, reason and Content-Length body.
    static std::string Status(int code, std::string_view reason, std::string_view body);

  private:
    struct Script {
        std::string bytes;
        After after = After::Close;
        std::chrono::milliseconds stallFor{0};
        std::chrono::milliseconds delay{0};
        std::chrono::milliseconds byteInterval{0};
    };

    void Run();
    void Serve(int client);
    bool ReadRequest(int client, std::string& request);
    void SendAll(int client, std::string_view bytes);
    // Waits `duration`; false when the client hung up or the server stops meanwhile.
    bool Pause(int client, std::chrono::milliseconds duration);
    // Waits for `events` on fd, or until stopped or the deadline; true when fd
    // is ready.
    bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline);

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    Script script_;
    std::string replyToPart_;  // empty: none
    Script replyToScript_;
    std::vector<std::string> requests_;
    std::function<void(const std::string&)> hook_;

    std::thread thread_;
};

// A loopback port that refuses every connection: a socket bound to it that
// never listens, so the port cannot be taken by anyone else while this lives.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

// A loopback port where a connection is never made: a listener that never
// accepts, its one-place queue already taken, so the system drops every further
// connection attempt and the client waits for its own time-out.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    int Port() const { return port_; }

  private:
    int listener_ = -1;
    int queued_ = -1;
    int port_ = 0;
};
