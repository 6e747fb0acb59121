// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl's end of a GET turned into the program's result.
// libcurl's header first: the net headers below use its types.
#include <curl/curl.h>

#include "net/curl_result.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "text/ascii_case.h"

namespace {

std::string DurationText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0) {
        const long long seconds = ms / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(ms) + " milliseconds";
}

// What a way of ending means for the page, whatever libcurl's words for it.
enum class Meaning {
    Page,                 // the body as it arrived
    NoPage,               // closed before a status line: an empty page
    PartOfPage,           // closed inside a body of known length: the part that arrived
    ReadFailed,           // reading from the connection failed, or a chunk was broken
    SendFailed,           // the request could not be sent
    ResolveFailed,        // the host name did not resolve
    ConnectFailed,        // the connection was refused or could not be made
    TimedOut,             // no connection (name lookup included), or no whole reply, in time
    BadStatusLine,        // libcurl refused the status line (its version or code)
    BadHeader,            // libcurl refused a header line: no colon, or a Content-Length
    LongHeader,           // libcurl refused a header line over its own limit, unless out of memory
    BodyTooLarge,         // the reply's Content-Length is over the body limit
    BadCertificate,       // the https peer's certificate did not verify, or no store to check it
    SecureConnectFailed,  // the https handshake failed (a peer that speaks no TLS, a reset)
    Other,                // anything else: a failure inside the program
};

// Each result libcurl can end one of the program's GETs with, and what it means.
constexpr struct {
    CURLcode code;
    Meaning meaning;
} kCurlResults[] = {
    {CURLE_OK, Meaning::Page},
    {CURLE_GOT_NOTHING, Meaning::NoPage},
    {CURLE_PARTIAL_FILE, Meaning::PartOfPage},
    {CURLE_RECV_ERROR, Meaning::ReadFailed},
    {CURLE_SEND_ERROR, Meaning::SendFailed},
    {CURLE_COULDNT_RESOLVE_HOST, Meaning::ResolveFailed},
    {CURLE_COULDNT_CONNECT, Meaning::ConnectFailed},
    {CURLE_OPERATION_TIMEDOUT, Meaning::TimedOut},
    {CURLE_UNSUPPORTED_PROTOCOL, Meaning::BadStatusLine},
    {CURLE_WEIRD_SERVER_REPLY, Meaning::BadHeader},
    {CURLE_OUT_OF_MEMORY, Meaning::LongHeader},
    {CURLE_FILESIZE_EXCEEDED, Meaning::BodyTooLarge},
    {CURLE_PEER_FAILED_VERIFICATION, Meaning::BadCertificate},
    {CURLE_SSL_CACERT_BADFILE, Meaning::BadCertificate},
    {CURLE_SSL_CONNECT_ERROR, Meaning::SecureConnectFailed},
};

Meaning MeaningOf(CURLcode code) {
    for (const auto& row : kCurlResults) {
        if (row.code == code) {
            return row.meaning;
        }
    }
    return Meaning::Other;
}

// libcurl's explanation of how the transfer ended.
std::string CurlText(const TransferFacts& facts) {
    return facts.errorText[0] != '\0' ? facts.errorText : facts.curl.easyStrerror(facts.end.code);
}

bool Mentions(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (EqualsIgnoringAsciiCase(text.substr(at, word.size()), word)) {
            return true;
        }
    }
    return false;
}

// The endings that leave a page, or a reply cut while it was read.
std::optional<HttpResult> ReadingEnd(const TransferFacts& facts, Meaning meaning) {
    const HttpReplyReader& reply = facts.reply;
    switch (meaning) {
        case Meaning::Page:
            return reply.ErrorStatus().value_or(HttpResult{});
        case Meaning::NoPage:
            return HttpResult{};
        case Meaning::PartOfPage:
            // A chunked body has no length; cut short, its end is unknown.
            if (reply.Rules().Chunked()) {
                return EndedWith(HttpEnd::Failed, "Error reading chunked data");
            }
            return reply.ErrorStatus().value_or(HttpResult{});
        case Meaning::ReadFailed: {
            // An error reply cut inside its body still says its status.
            if (auto status = reply.ErrorStatus()) {
                return *status;
            }
            if (facts.requestCutOff) {
                return EndedWith(HttpEnd::SocketFailed, "Stream write error");
            }
            long socketError = 0;
            facts.curl.easyGetinfo(facts.easy, CURLINFO_OS_ERRNO, &socketError);
            return EndedWith(HttpEnd::Failed, socketError == 0 && reply.Rules().Chunked()
                                                  ? "Error reading chunked data"
                                                  : "Error reading data from socket");
        }
        default:
            return std::nullopt;
    }
}

// The endings of the connection itself: no name, no connection, no secure one, no time left.
std::optional<HttpResult> ConnectionEnd(const TransferFacts& facts, Meaning meaning) {
    const HttpUrl& url = facts.url;
    switch (meaning) {
        case Meaning::SendFailed:
            return EndedWith(HttpEnd::SocketFailed, "Stream write error");
        case Meaning::ResolveFailed:
            return EndedWith(HttpEnd::SocketFailed,
                             "Host name resolution for \"" + url.host + "\" failed.");
        case Meaning::ConnectFailed:
            return EndedWith(HttpEnd::SocketFailed, "Connect to " + url.HostPort() + " failed.");
        case Meaning::TimedOut:
            // libcurl keeps both limits; which one ran out shows by whether the connection stood.
            if (!facts.end.connected) {
                return EndedWith(HttpEnd::SocketFailed,
                                 "Connection to " + url.HostPort() + " timed out.");
            }
            return EndedWith(HttpEnd::Failed, "The server did not finish sending the page within " +
                                                  DurationText(facts.limits.overallTimeout));
        case Meaning::BadCertificate:
            return EndedWith(HttpEnd::Certificate, CurlText(facts));
        case Meaning::SecureConnectFailed:
            return EndedWith(HttpEnd::Failed, "The secure connection to " + url.HostPort() +
                                                  " could not be made: " + CurlText(facts));
        default:
            return std::nullopt;
    }
}

// The endings where libcurl refused the reply, by the rules it keeps before the program's.
std::optional<HttpResult> RefusedReply(const TransferFacts& facts, Meaning meaning) {
    const HttpReplyReader& reply = facts.reply;
    switch (meaning) {
        case Meaning::BadStatusLine:
            return EndedWith(HttpEnd::Failed, "Invalid HTTP status line");
        case Meaning::BadHeader:
            // libcurl reads Content-Length and splits the lines at their colon before the rules
            // see a line; over plain HTTP/1.1 those are the only headers it refuses this way.
            if (!reply.Rules().HeadersEnded()) {
                return EndedWith(HttpEnd::Failed, Mentions(facts.errorText, "content-length")
                                                      ? "Invalid Content-Length"
                                                      : "Invalid response header");
            }
            return std::nullopt;
        case Meaning::LongHeader:
            // A line that has not ended is held by libcurl, up to a limit above the
            // program's; past it, libcurl says it is out of memory.
            if (reply.Rules().InHeaders()) {
                return EndedWith(HttpEnd::Failed,
                                 "The response header is larger than the limit of " +
                                     std::to_string(facts.limits.maxHeaderBytes) + " bytes");
            }
            return std::nullopt;
        case Meaning::BodyTooLarge:
            return reply.ErrorStatus().value_or(
                EndedWith(HttpEnd::Failed, BodyLimitText(facts.limits)));
        case Meaning::Other:
            return reply.ErrorStatus();
        default:
            return std::nullopt;
    }
}

}  // namespace

HttpResult ResultOfTransfer(const TransferFacts& facts) {
    if (facts.reply.Stopped()) {
        return *facts.reply.Stopped();
    }
    switch (facts.end.kind) {
        case TransferEnd::Kind::Cancelled:
            return EndedWith(HttpEnd::GivenUp, {});
        case TransferEnd::Kind::Stalled:
            return EndedWith(HttpEnd::Failed, "No data received from the server for " +
                                                  DurationText(facts.limits.stallTimeout));
        case TransferEnd::Kind::Done:
            break;
    }
    const Meaning meaning = MeaningOf(facts.end.code);
    for (const auto reading : {ReadingEnd, ConnectionEnd, RefusedReply}) {
        if (std::optional<HttpResult> result = reading(facts, meaning)) {
            return *std::move(result);
        }
    }
    return InsideFailure(CurlText(facts));
}

HttpResult InsideFailure(const std::string& detail) {
    return EndedWith(HttpEnd::Failed,
                     "The download failed inside the program (" + detail +
                         "). Please try again; if it keeps failing, restart Linkwise.");
}
