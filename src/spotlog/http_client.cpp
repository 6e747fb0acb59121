// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP GET client: the request built from the URL, the transfer run in the event loop, the
// reply read as it arrives, and each outcome turned into the user's message.
#include "spotlog/http_client.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "spotlog/curl_transfer.h"
#include "spotlog/http_reply_reader.h"
#include "spotlog/http_url.h"
#include "spotlog/poll_event_loop.h"

namespace {

// Whole seconds are worded as seconds, anything else as milliseconds: 90000 gives "90 seconds",
// 1000 gives "1 second" and 1500 gives "1500 milliseconds".
std::string DurationText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0) {
        const long long seconds = ms / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(ms) + " milliseconds";
}

std::string BuildRequest(const HttpUrl& url,
                         const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string request = "GET " + url.target + " HTTP/1.1\r\nHost: " + url.HostHeader() + "\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    // Asks the server to close the connection after the reply. A reply with neither Content-Length
    // nor chunking then ends when the connection ends, which arrives here as PeerClosed.
    request += "Connection: close\r\n\r\n";
    return request;
}

// The failures the transfer reports, in the words the user gets.
[[noreturn]] void ThrowFor(const TransferOutcome& outcome, const HttpUrl& url,
                           const HttpClientLimits& limits) {
    using End = TransferOutcome::End;
    // Failures in reaching the server or sending to it become SocketError; failures after that,
    // and library failures, become HttpClientError. Get handles Complete, PeerClosed and Cancelled
    // before it calls this function. Those three and LibraryFailure end in the general message
    // below.
    switch (outcome.end) {
        case End::ResolveFailed:
            throw SocketError("Host name resolution for \"" + url.host + "\" failed.");
        case End::ConnectFailed:
            throw SocketError("Connect to " + url.HostPort() + " failed.");
        case End::ConnectTimedOut:
            throw SocketError("Connection to " + url.HostPort() + " timed out.");
        case End::SendFailed:
            throw SocketError("Stream write error");
        case End::ReceiveFailed:
            throw HttpClientError("Error reading data from socket");
        case End::Stalled:
            throw HttpClientError("No data received from the server for " +
                                  DurationText(limits.stallTimeout));
        case End::TimeUp:
            throw HttpClientError("The server did not finish sending the page within " +
                                  DurationText(limits.overallTimeout));
        case End::NoLibrary:
            throw HttpClientError(outcome.detail);
        case End::LibraryFailure:
        case End::Complete:
        case End::PeerClosed:
        case End::Cancelled:
            break;
    }
    throw HttpClientError("The download failed inside the program (" + outcome.detail +
                          "). Please try again; if it keeps failing, restart Linkwise.");
}

}  // namespace

HttpClient::HttpClient(HttpClientLimits limits, EventLoop* loop) : limits_(limits), loop_(loop) {}

// A name is refused when it is empty or holds a colon, or any byte that BreaksHttpRequest flags. A
// value is refused only for CR, LF or NUL, so blanks and tabs inside a value are allowed. Nothing
// is stored when it throws.
void HttpClient::AddHeader(std::string name, std::string value) {
    const bool badName = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                             return c == ':' || BreaksHttpRequest(c);
                         });
    const bool badValue = std::any_of(value.begin(), value.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (badName || badValue) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

void HttpClient::Get(const std::string& url, std::string& stream) {
    const HttpUrl parsed = ParseHttpUrl(url);
    const std::string request = BuildRequest(parsed, headers_);
    // Get appends to the caller's string, so only what this GET adds is cut back, on a cancel or
    // on any throw.
    const std::size_t sizeBefore = stream.size();
    // The own PollEventLoop is built only when no loop was given. It lives until Get returns, so
    // the reference stays valid for the whole RunTransfer.
    std::optional<PollEventLoop> ownLoop;
    EventLoop& loop = loop_ != nullptr ? *loop_ : ownLoop.emplace();
    try {
        // The reader appends straight into `stream`. Its Feed returning false is how RunTransfer
        // learns the reply is complete.
        HttpReplyReader reader(stream, limits_);
        const TransferOutcome outcome = RunTransfer(
            loop, parsed.host, parsed.port, request,
            [&reader](std::string_view bytes) { return reader.Feed(bytes); }, limits_);
        switch (outcome.end) {
            case TransferOutcome::End::Complete:
                return;
            // EndOfStream can throw for a reply cut off inside its chunks; the catch below then
            // rolls the stream back.
            case TransferOutcome::End::PeerClosed:
                reader.EndOfStream();
                return;
            case TransferOutcome::End::Cancelled:
                stream.resize(sizeBefore);
                return;
            default:
                ThrowFor(outcome, parsed, limits_);
        }
    } catch (...) {
        stream.resize(sizeBefore);
        throw;
    }
}
