// SPDX-License-Identifier: GPL-3.0-or-later
// The loopback fake of the spot database used by the download tests.
#include "support/net/fake_spot_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

// A client that has not finished its request by then never will.
constexpr auto kRequestReadLimit = std::chrono::seconds(5);
// Sending the reply may block only while the client does not read.
constexpr auto kReplySendLimit = std::chrono::seconds(5);
// ReadRequest checks this limit before each read, so a request can grow to about one 4096-byte
// buffer past it before it is dropped.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// errno is read when the exception is built, so this must be called straight after the failing
// system call, before anything else can change errno.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A TCP socket bound to 127.0.0.1 on a port the system picks; returns the port.
int BindLoopback(int fd) {
    // Zeroing the whole struct clears sin_zero. Port 0 asks the system for a free port, which
    // getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ThrowSystemError("bind");
    }
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ThrowSystemError("getsockname");
    }
    return ntohs(address.sin_port);
}

int LoopbackSocket() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ThrowSystemError("socket");
    }
    return fd;
}

}  // namespace

// The wake pipe is made first so the catch block can always close it. listener_ stays -1 until
// LoopbackSocket succeeds, which is why it is checked there. The thread starts last, once
// listener_ and port_ are set, because Run reads them.
FakeSpotServer::FakeSpotServer() {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe2");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    try {
        listener_ = LoopbackSocket();
        port_ = BindLoopback(listener_);
        // A backlog of 8 lets clients queue while one is being served, since connections are
        // handled one at a time.
        if (listen(listener_, 8) != 0) {
            ThrowSystemError("listen");
        }
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        if (listener_ >= 0) {
            close(listener_);
        }
        close(wakeRead_);
        close(wakeWrite_);
        throw;
    }
}

FakeSpotServer::~FakeSpotServer() {
    // stopping_ is set before the wake byte is written, so whatever loop the byte wakes already
    // sees the stop.
    stopping_ = true;
    // The pipe stays readable from now on, so every wait in the thread ends.
    const char byte = 'x';
    while (write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
    // The join comes before any close, because the thread polls listener_ and wakeRead_ until it
    // returns.
    thread_.join();
    close(listener_);
    close(wakeRead_);
    close(wakeWrite_);
}

// Rebuilding the Script resets delay and byteInterval to zero. Clearing replyToPart_ makes every
// later request use this script.
void FakeSpotServer::Reply(std::string rawBytes, After after, std::chrono::milliseconds stallFor) {
    const std::lock_guard lock(mutex_);
    script_ = Script{std::move(rawBytes), after, stallFor};
    replyToPart_.clear();
}

// Both fields change under one lock, so Serve never pairs a new part with an old script.
void FakeSpotServer::ReplyTo(std::string requestPart, std::string rawBytes,
                             std::chrono::milliseconds delay) {
    const std::lock_guard lock(mutex_);
    replyToPart_ = std::move(requestPart);
    replyToScript_ = Script{std::move(rawBytes), After::Close, std::chrono::milliseconds(0), delay};
}

// Unlike Reply, this leaves replyToPart_ alone, so an active ReplyTo still wins for requests that
// match it.
void FakeSpotServer::ReplySlowly(std::string rawBytes, std::chrono::milliseconds delay,
                                 std::chrono::milliseconds byteInterval) {
    const std::lock_guard lock(mutex_);
    script_ = Script{std::move(rawBytes), After::Close, std::chrono::milliseconds(0), delay,
                     byteInterval};
}

// A copy is returned under the lock, so a test can read it while the server thread appends.
std::vector<std::string> FakeSpotServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void FakeSpotServer::OnRequest(std::function<void(const std::string&)> hook) {
    const std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::string FakeSpotServer::Ok200(std::string_view body) {
    return Status(200, "OK", body);
}

std::string FakeSpotServer::Chunked(std::string_view body, std::size_t chunkSize) {
    // A chunk size of 0 would keep `at` from advancing, hence the floor of 1. For example, "hello"
    // with chunkSize 2 gives "2\r\nhe\r\n2\r\nll\r\n1\r\no\r\n" and then the final "0\r\n\r\n". An
    // empty body gives only the final chunk.
    chunkSize = std::max<std::size_t>(chunkSize, 1);
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string_view chunk = body.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        reply += size;
        reply += chunk;
        reply += "\r\n";
    }
    reply += "0\r\n\r\n";
    return reply;
}

std::string FakeSpotServer::Status(int code, std::string_view reason, std::string_view body) {
    // For example, Status(404, "Not Found", "x") yields the status line, the two headers with
    // Content-Length: 1, a blank line, then "x".
    std::string reply = "HTTP/1.1 " + std::to_string(code) + " ";
    reply += reason;
    reply += "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n";
    reply += body;
    return reply;
}

// Each round polls the fd together with the wake pipe and re-checks stopping_ and the deadline. A
// hang-up or error on fd shows in revents too, so it counts as ready.
bool FakeSpotServer::WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        if (stopping_) {
            return false;
        }
        // Rounding up keeps a fraction of a millisecond left from becoming a zero timeout, which
        // would return early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
        // Capping each poll at 1000 ms bounds how long the loop can go without re-checking
        // stopping_.
        const int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        // The wake pipe is checked first, so a stop wins even when fd is ready too.
        if (fds[1].revents != 0) {
            return false;
        }
        if (fds[0].revents != 0) {
            return true;
        }
    }
}

void FakeSpotServer::Run() {
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // The wake pipe is the only way out of this wait, hence the infinite timeout.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is skipped and the loop goes back to listening.
        if (client < 0) {
            continue;
        }
        Serve(client);
        // Every path out of Serve ends at this close, including After::Reset, where the zero
        // linger set there makes the close abort the connection.
        close(client);
    }
}

bool FakeSpotServer::ReadRequest(int client, std::string& request) {
    const auto deadline = Clock::now() + kRequestReadLimit;
    char buffer[4096];
    // The deadline covers the whole request, not each read. Bytes that arrive after the blank line
    // in the same recv stay in `request` and are recorded with it.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (request.size() > kMaxRequestBytes || !WaitFor(client, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A zero return means the client closed before ending its headers.
        if (got <= 0) {
            return false;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

void FakeSpotServer::SendAll(int client, std::string_view bytes) {
    // A timeout or error ends the send silently; the caller closes the connection either way.
    const auto deadline = Clock::now() + kReplySendLimit;
    while (!bytes.empty()) {
        if (!WaitFor(client, POLLOUT, deadline)) {
            return;
        }
        // MSG_NOSIGNAL makes a closed peer give an error here instead of a SIGPIPE that would end
        // the test process.
        const ssize_t sent = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        // The client may hang up early on purpose, after a refused status.
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

bool FakeSpotServer::Pause(int client, std::chrono::milliseconds duration) {
    // Readable here means the client sent more or hung up; it has nothing more to send.
    return !WaitFor(client, POLLIN, Clock::now() + duration) && !stopping_;
}

void FakeSpotServer::Serve(int client) {
    std::string request;
    if (!ReadRequest(client, request)) {
        return;
    }
    // Both are copied under the lock, so a script changed during the send does not alter this
    // reply. The hook then runs outside the lock, so it may call the scripting methods without
    // deadlocking.
    Script script;
    std::function<void(const std::string&)> hook;
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // An empty part would be found in every request, hence the explicit check for "none".
        const bool own = !replyToPart_.empty() && request.find(replyToPart_) != std::string::npos;
        script = own ? replyToScript_ : script_;
        hook = hook_;
    }
    if (hook) {
        hook(request);
    }
    if (script.delay.count() > 0 && !Pause(client, script.delay)) {
        return;
    }
    if (script.byteInterval.count() > 0) {
        // Each byte goes through its own SendAll, each with its own send limit. For "abc" at 100
        // ms the bytes go out at 0, 100 and 200 ms.
        for (std::size_t at = 0; at < script.bytes.size(); ++at) {
            if (at > 0 && !Pause(client, script.byteInterval)) {
                return;
            }
            SendAll(client, std::string_view(script.bytes).substr(at, 1));
        }
    } else {
        SendAll(client, script.bytes);
    }
    if (script.after == After::Reset) {
        // A zero linger time makes the close abort the connection.
        const linger abort{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
    }
    if (script.after == After::Stall) {
        // The stall ends early when the client gives up, so the next
        // connection is not kept waiting.
        const auto deadline = Clock::now() + script.stallFor;
        char buffer[512];
        // Data the client sends during the stall is read and thrown away; an end of file or a real
        // error ends the stall.
        while (WaitFor(client, POLLIN, deadline)) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EINTR)) {
                return;
            }
        }
    }
}

// A socket that is bound but not listening holds the port, so connections to it are refused.
RefusingPort::RefusingPort() : socket_(LoopbackSocket()) {
    try {
        port_ = BindLoopback(socket_);
    } catch (...) {
        // A constructor that throws runs no destructor, so the socket is closed here.
        close(socket_);
        throw;
    }
}

RefusingPort::~RefusingPort() {
    close(socket_);
}

UnansweredPort::UnansweredPort() : listener_(LoopbackSocket()) {
    try {
        port_ = BindLoopback(listener_);
        // A backlog of 0 queues exactly one connection.
        if (listen(listener_, 0) != 0) {
            ThrowSystemError("listen");
        }
        // queued_ stays -1 until this returns, which is why the catch block checks it.
        queued_ = LoopbackSocket();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port_));
        // The connect completes without any accept because the system queues it, and that queued
        // connection fills the backlog.
        if (connect(queued_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ThrowSystemError("connect");
        }
    } catch (...) {
        if (queued_ >= 0) {
            close(queued_);
        }
        close(listener_);
        throw;
    }
}

UnansweredPort::~UnansweredPort() {
    close(queued_);
    close(listener_);
}
