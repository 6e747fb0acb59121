// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP GET client: libcurl's easy handle set up for the program's request, the reply checked
// by the program's rules as libcurl hands it over, and each way a transfer ends turned into the
// result the caller words.

// libcurl's header first: the net headers below use its types.
#include <curl/curl.h>

#include "net/http_client.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "net/curl_library.h"
#include "net/curl_transfer.h"
#include "net/http_errors.h"
#include "net/http_header_rules.h"
#include "net/poll_event_loop.h"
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

HttpResult Ended(HttpEnd end, std::string message) {
    HttpResult result;
    result.end = end;
    result.message = std::move(message);
    return result;
}

HttpResult InsideFailure(const std::string& detail) {
    return Ended(HttpEnd::Failed,
                 "The download failed inside the program (" + detail +
                     "). Please try again; if it keeps failing, restart Linkwise.");
}

std::string BodyLimitText(const HttpReplyLimits& limits) {
    return "The response body is larger than the limit of " + std::to_string(limits.maxBodyBytes) +
           " bytes";
}

// The reply as libcurl hands it over, checked as it comes. libcurl's callbacks are C: what ends
// the transfer in them is kept here, a failure of the program's own (out of memory) rethrown once
// the transfer is over.
class Reply {
  public:
    Reply(std::string& stream, const HttpReplyLimits& limits, ErrorReplyBody errorBody)
        : stream_(stream), limits_(limits), errorBody_(errorBody), rules_(limits.maxHeaderBytes) {}

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) noexcept {
        return static_cast<Reply*>(self)->Take(&Reply::HeaderLine, {data, size * count});
    }
    static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept {
        return static_cast<Reply*>(self)->Take(&Reply::Body, {data, size * count});
    }

    const HttpHeaderRules& Rules() const { return rules_; }
    // Why the reply's callbacks ended the transfer, if they did.
    const std::optional<HttpResult>& Stopped() const { return stopped_; }
    std::exception_ptr Error() const { return error_; }

    // The error reply's status with what came of its body's first line, once the transfer is
    // over; nothing for a 200 or before a status line.
    std::optional<HttpResult> ErrorStatus() const {
        if (rules_.FinalStatus() == 0 || rules_.FinalStatus() == 200) {
            return std::nullopt;
        }
        HttpResult result;
        result.end = HttpEnd::Status;
        result.status = rules_.FinalStatus();
        result.errorLine = errorLine_;
        return result;
    }

  private:
    size_t Take(void (Reply::*take)(std::string_view), std::string_view bytes) noexcept {
        if (stopped_ || error_) {
            return 0;
        }
        try {
            (this->*take)(bytes);
        } catch (const HttpClientError& error) {
            stopped_ = Ended(HttpEnd::Failed, error.what());
        } catch (...) {
            error_ = std::current_exception();
        }
        return stopped_ || error_ ? 0 : bytes.size();
    }

    void HeaderLine(std::string_view line) {
        rules_.Line(line);
        if (errorBody_ == ErrorReplyBody::NotRead) {
            stopped_ = ErrorStatus();
        }
    }

    void Body(std::string_view bytes) {
        if (!rules_.HeadersEnded()) {
            NoStatusLine(bytes);
        } else if (rules_.FinalStatus() != 200) {
            ErrorBody(bytes);
        } else {
            if (bytes.size() > limits_.maxBodyBytes - bodyBytes_) {
                throw HttpClientError(BodyLimitText(limits_));
            }
            stream_.append(bytes);
            bodyBytes_ += bytes.size();
        }
    }

    // Bytes that came without a status line (libcurl reads them as an HTTP/0.9 reply): a
    // complete first line is no status line; a close before one ends gives an empty page.
    void NoStatusLine(std::string_view bytes) {
        noStatusBytes_ += bytes.size();
        if (bytes.find('\n') != std::string_view::npos || noStatusBytes_ > limits_.maxHeaderBytes) {
            throw HttpClientError("Invalid HTTP status line");
        }
    }

    void ErrorBody(std::string_view bytes) {
        const std::size_t lineEnd = bytes.find('\n');
        errorLine_.append(
            bytes.substr(0, std::min(lineEnd, limits_.maxHeaderBytes - errorLine_.size())));
        if (lineEnd != std::string_view::npos || errorLine_.size() >= limits_.maxHeaderBytes) {
            if (!errorLine_.empty() && errorLine_.back() == '\r') {
                errorLine_.pop_back();
            }
            stopped_ = ErrorStatus();
        }
    }

    std::string& stream_;
    HttpReplyLimits limits_;
    ErrorReplyBody errorBody_;
    HttpHeaderRules rules_;
    std::size_t bodyBytes_ = 0;
    std::size_t noStatusBytes_ = 0;
    std::string errorLine_;
    std::optional<HttpResult> stopped_;
    std::exception_ptr error_;
};

// What the connection left when libcurl closed it: whether bytes the program wrote were never
// taken by the peer. libcurl counts the request as sent once it is in the system's buffers; a
// peer that breaks the connection before it took all of it has not had the request.
class Connection {
  public:
    static int OnClose(void* self, curl_socket_t socket) noexcept {
        int unacknowledged = 0;
        if (ioctl(socket, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0) {
            static_cast<Connection*>(self)->requestCutOff_ = true;
        }
        return close(socket);
    }

    bool RequestCutOff() const { return requestCutOff_; }

  private:
    bool requestCutOff_ = false;
};

// The easy handle and header list of one GET, released by libcurl's own functions.
struct EasyHandle {
    const CurlFunctions& curl;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;

    ~EasyHandle() {
        if (easy != nullptr) {
            curl.easyCleanup(easy);
        }
        if (headers != nullptr) {
            curl.slistFreeAll(headers);
        }
        if (connectTo != nullptr) {
            curl.slistFreeAll(connectTo);
        }
    }
};

// libcurl's explanation of how `code` ended the transfer.
std::string CurlText(const CurlFunctions& curl, const char* errorText, CURLcode code) {
    return errorText[0] != '\0' ? errorText : curl.easyStrerror(code);
}

bool Mentions(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (EqualsIgnoringAsciiCase(text.substr(at, word.size()), word)) {
            return true;
        }
    }
    return false;
}

// How libcurl's end of a GET to `url` reads as the program's result.
HttpResult Result(const CurlFunctions& curl, CURL* easy, const TransferEnd& end, const Reply& reply,
                  const Connection& connection, const char* errorText, const HttpUrl& url,
                  const HttpClientLimits& limits) {
    if (reply.Stopped()) {
        return *reply.Stopped();
    }
    switch (end.kind) {
        case TransferEnd::Kind::Cancelled:
            return Ended(HttpEnd::GivenUp, {});
        case TransferEnd::Kind::Stalled:
            return Ended(HttpEnd::Failed, "No data received from the server for " +
                                              DurationText(limits.stallTimeout));
        case TransferEnd::Kind::Done:
            break;
    }
    switch (MeaningOf(end.code)) {
        case Meaning::Page:
            return reply.ErrorStatus().value_or(HttpResult{});
        case Meaning::NoPage:
            return HttpResult{};
        case Meaning::PartOfPage:
            // A chunked body has no length; cut short, its end is unknown.
            if (reply.Rules().Chunked()) {
                return Ended(HttpEnd::Failed, "Error reading chunked data");
            }
            return reply.ErrorStatus().value_or(HttpResult{});
        case Meaning::ReadFailed: {
            // An error reply cut inside its body still says its status.
            if (auto status = reply.ErrorStatus()) {
                return *status;
            }
            if (connection.RequestCutOff()) {
                return Ended(HttpEnd::SocketFailed, "Stream write error");
            }
            long socketError = 0;
            curl.easyGetinfo(easy, CURLINFO_OS_ERRNO, &socketError);
            return Ended(HttpEnd::Failed, socketError == 0 && reply.Rules().Chunked()
                                              ? "Error reading chunked data"
                                              : "Error reading data from socket");
        }
        case Meaning::SendFailed:
            return Ended(HttpEnd::SocketFailed, "Stream write error");
        case Meaning::ResolveFailed:
            return Ended(HttpEnd::SocketFailed,
                         "Host name resolution for \"" + url.host + "\" failed.");
        case Meaning::ConnectFailed:
            return Ended(HttpEnd::SocketFailed, "Connect to " + url.HostPort() + " failed.");
        case Meaning::TimedOut:
            // libcurl keeps both limits; which one ran out shows by whether the connection stood.
            if (!end.connected) {
                return Ended(HttpEnd::SocketFailed,
                             "Connection to " + url.HostPort() + " timed out.");
            }
            return Ended(HttpEnd::Failed, "The server did not finish sending the page within " +
                                              DurationText(limits.overallTimeout));
        case Meaning::BadStatusLine:
            return Ended(HttpEnd::Failed, "Invalid HTTP status line");
        case Meaning::BadHeader:
            // libcurl reads Content-Length and splits the lines at their colon before the rules
            // see a line; over plain HTTP/1.1 those are the only headers it refuses this way.
            if (!reply.Rules().HeadersEnded()) {
                return Ended(HttpEnd::Failed, Mentions(errorText, "content-length")
                                                  ? "Invalid Content-Length"
                                                  : "Invalid response header");
            }
            break;
        case Meaning::LongHeader:
            // A line that has not ended is held by libcurl, up to a limit above the
            // program's; past it, libcurl says it is out of memory.
            if (reply.Rules().InHeaders()) {
                return Ended(HttpEnd::Failed, "The response header is larger than the limit of " +
                                                  std::to_string(limits.maxHeaderBytes) + " bytes");
            }
            break;
        case Meaning::BodyTooLarge:
            if (auto status = reply.ErrorStatus()) {
                return *status;
            }
            return Ended(HttpEnd::Failed, BodyLimitText(limits));
        case Meaning::BadCertificate:
            return Ended(HttpEnd::Certificate, CurlText(curl, errorText, end.code));
        case Meaning::SecureConnectFailed:
            return Ended(HttpEnd::Failed,
                         "The secure connection to " + url.HostPort() +
                             " could not be made: " + CurlText(curl, errorText, end.code));
        case Meaning::Other:
            if (auto status = reply.ErrorStatus()) {
                return *status;
            }
            break;
    }
    return InsideFailure(CurlText(curl, errorText, end.code));
}

// A header value as AddHeader and SetUserAgent take it: no byte that would end its line.
void CheckHeaderValue(const std::string& name, const std::string& value) {
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return c == '\r' || c == '\n' || c == '\0'; })) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
}

}  // namespace

HttpClient::HttpClient(HttpClientLimits limits, EventLoop* loop) : limits_(limits), loop_(loop) {}

void HttpClient::AddHeader(std::string name, std::string value) {
    const bool badName = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                             const auto u = static_cast<unsigned char>(c);
                             return c == ':' || u <= 0x20 || u == 0x7F;
                         });
    if (badName) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
    CheckHeaderValue(name, value);
    headers_.push_back(name + ": " + value);
}

void HttpClient::SetUserAgent(std::string agent) {
    CheckHeaderValue("User-Agent", agent);
    userAgent_ = std::move(agent);
}

HttpResult HttpClient::Get(const HttpUrl& url, std::string& stream, ErrorReplyBody errorBody) {
    try {
        CheckHttpUrl(url);
    } catch (const HttpClientError& error) {
        return Ended(HttpEnd::Failed, error.what());
    }
    const CurlLoad library = LoadSharedCurl();
    if (!library.functions) {
        return Ended(HttpEnd::Failed, library.failure);
    }
    const CurlFunctions& curl = *library.functions;
    // The easy handle refers to these (its error buffer, its callbacks' data): they are declared
    // first so that they outlive it.
    const std::size_t sizeBefore = stream.size();
    Reply reply(stream, limits_, errorBody);
    Connection connection;
    char errorText[CURL_ERROR_SIZE] = {};
    EasyHandle handle{curl};
    handle.easy = curl.easyInit();
    if (handle.easy == nullptr) {
        return InsideFailure("no transfer handle");
    }
    // libcurl would add "Accept: */*"; the request carries only what the program sends.
    for (const std::string& line : [&] {
             std::vector<std::string> lines{"Accept:"};
             lines.insert(lines.end(), headers_.begin(), headers_.end());
             lines.push_back("Connection: close");
             return lines;
         }()) {
        curl_slist* longer = curl.slistAppend(handle.headers, line.c_str());
        if (longer == nullptr) {
            throw std::bad_alloc();
        }
        handle.headers = longer;
    }

    if (!testAddress_.empty()) {
        const std::string rule = url.HostPort() + ":" + testAddress_;
        handle.connectTo = curl.slistAppend(nullptr, rule.c_str());
        if (handle.connectTo == nullptr) {
            throw std::bad_alloc();
        }
    }

    // Where to connect; the request target is set apart, so the URL's own path never goes out.
    const std::string connectTo = url.scheme + "://" + url.HostPort() + "/";
    curl_blob authority{testAuthority_.data(), testAuthority_.size(), CURL_BLOB_COPY};
    CURL* easy = handle.easy;
    const auto set = [&](CURLoption option, auto value) {
        return curl.easySetopt(easy, option, value) == CURLE_OK;
    };
    // libcurl refuses a body whose Content-Length is over the limit before it comes; one without
    // a length is counted as it comes (Reply).
    const bool configured =
        set(CURLOPT_URL, connectTo.c_str()) && set(CURLOPT_REQUEST_TARGET, url.target.c_str()) &&
        set(CURLOPT_PROTOCOLS_STR, url.scheme.c_str()) &&
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
        (userAgent_.empty() || set(CURLOPT_USERAGENT, userAgent_.c_str())) &&
        set(CURLOPT_HTTPHEADER, handle.headers) && set(CURLOPT_FOLLOWLOCATION, 0L) &&
        set(CURLOPT_PROXY, "") && set(CURLOPT_NOPROXY, "*") && set(CURLOPT_HTTP09_ALLOWED, 1L) &&
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes)) &&
        set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
        (testAuthority_.empty() || set(CURLOPT_CAINFO_BLOB, &authority)) &&
        (handle.connectTo == nullptr || set(CURLOPT_CONNECT_TO, handle.connectTo)) &&
        set(CURLOPT_HEADERFUNCTION, Reply::OnHeader) && set(CURLOPT_HEADERDATA, &reply) &&
        set(CURLOPT_WRITEFUNCTION, Reply::OnBody) && set(CURLOPT_WRITEDATA, &reply) &&
        set(CURLOPT_CLOSESOCKETFUNCTION, Connection::OnClose) &&
        set(CURLOPT_CLOSESOCKETDATA, &connection) && set(CURLOPT_ERRORBUFFER, errorText);
    if (!configured) {
        return InsideFailure("an option was refused");
    }

    std::optional<PollEventLoop> ownLoop;
    EventLoop& loop = loop_ != nullptr ? *loop_ : ownLoop.emplace();
    try {
        const TransferEnd end = RunTransfer(curl, easy, loop, limits_);
        if (reply.Error()) {
            std::rethrow_exception(reply.Error());
        }
        HttpResult result = Result(curl, easy, end, reply, connection, errorText, url, limits_);
        // libcurl counts the request's bytes once they are written to the connection.
        long requestBytes = 0;
        result.requestSent =
            curl.easyGetinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK &&
            requestBytes > 0;
        if (result.end != HttpEnd::Page) {
            stream.resize(sizeBefore);
        }
        return result;
    } catch (...) {
        stream.resize(sizeBefore);
        throw;
    }
}
