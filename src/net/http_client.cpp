// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP GET client: libcurl's easy handle set up for the program's request, the reply checked
// by the program's rules as libcurl hands it over, and each way a transfer ends turned into the
// user's message.
#include "net/http_client.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "net/curl_library.h"
#include "net/poll_event_loop.h"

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
    ConnectTimedOut,      // no connection (name lookup included) within the limit
    BadStatusLine,        // libcurl refused the status line (its version or code)
    BadLength,            // libcurl refused a Content-Length it cannot read
    LongHeader,           // libcurl refused a header line over its own limit, unless out of memory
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
    {CURLE_OPERATION_TIMEDOUT, Meaning::ConnectTimedOut},
    {CURLE_UNSUPPORTED_PROTOCOL, Meaning::BadStatusLine},
    {CURLE_WEIRD_SERVER_REPLY, Meaning::BadLength},
    {CURLE_OUT_OF_MEMORY, Meaning::LongHeader},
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

[[noreturn]] void ThrowInsideFailure(const std::string& detail) {
    throw HttpClientError("The download failed inside the program (" + detail +
                          "). Please try again; if it keeps failing, restart Linkwise.");
}

// The reply as libcurl hands it over, checked as it comes. libcurl's callbacks are C: what goes
// wrong in them is kept here and thrown once the transfer is over.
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
    std::exception_ptr Error() const { return error_; }

    // The error reply's status with its body's first line, once the transfer is over.
    void ThrowForErrorStatus() const {
        if (rules_.FinalStatus() != 0 && rules_.FinalStatus() != 200) {
            throw HttpStatusError(rules_.FinalStatus(), errorLine_);
        }
    }

  private:
    size_t Take(void (Reply::*take)(std::string_view), std::string_view bytes) noexcept {
        if (error_) {
            return 0;
        }
        try {
            (this->*take)(bytes);
            return bytes.size();
        } catch (...) {
            error_ = std::current_exception();
            return 0;
        }
    }

    void HeaderLine(std::string_view line) {
        rules_.Line(line);
        const int status = rules_.FinalStatus();
        if (status != 0 && status != 200 && errorBody_ == ErrorReplyBody::NotRead) {
            throw HttpStatusError(status, {});
        }
    }

    void Body(std::string_view bytes) {
        if (!rules_.HeadersEnded()) {
            NoStatusLine(bytes);
        } else if (rules_.FinalStatus() != 200) {
            ErrorBody(bytes);
        } else {
            if (bytes.size() > limits_.maxBodyBytes - bodyBytes_) {
                throw HttpClientError("The response body is larger than the limit of " +
                                      std::to_string(limits_.maxBodyBytes) + " bytes");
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
            ThrowForErrorStatus();
        }
    }

    std::string& stream_;
    HttpReplyLimits limits_;
    ErrorReplyBody errorBody_;
    HttpHeaderRules rules_;
    std::size_t bodyBytes_ = 0;
    std::size_t noStatusBytes_ = 0;
    std::string errorLine_;
    std::exception_ptr error_;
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

}  // namespace

HttpClient::HttpClient(HttpClientLimits limits, EventLoop* loop) : limits_(limits), loop_(loop) {}

void HttpClient::AddHeader(std::string name, std::string value) {
    const bool badName = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                             const auto u = static_cast<unsigned char>(c);
                             return c == ':' || u <= 0x20 || u == 0x7F;
                         });
    const bool badValue = std::any_of(value.begin(), value.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (badName || badValue) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
    headers_.push_back(name + ": " + value);
}

bool HttpClient::Get(const HttpUrl& url, std::string& stream, ErrorReplyBody errorBody) {
    requestSent_ = false;
    CheckHttpUrl(url);
    const CurlLoad library = LoadSharedCurl();
    if (!library.functions) {
        throw HttpClientError(library.failure);
    }
    const CurlFunctions& curl = *library.functions;
    // The easy handle refers to these two (its error buffer, its callbacks' data): they are
    // declared first so that they outlive it.
    const std::size_t sizeBefore = stream.size();
    Reply reply(stream, limits_, errorBody);
    char errorText[CURL_ERROR_SIZE] = {};
    EasyHandle handle{curl};
    handle.easy = curl.easyInit();
    if (handle.easy == nullptr) {
        ThrowInsideFailure("no transfer handle");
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

    // libcurl counts the request's bytes once they are written to the connection.
    struct SentNote {
        const CurlFunctions& curl;
        CURL* easy;
        bool& sent;
        ~SentNote() {
            long size = 0;
            sent = curl.easyGetinfo(easy, CURLINFO_REQUEST_SIZE, &size) == CURLE_OK && size > 0;
        }
    } sentNote{curl, handle.easy, requestSent_};

    // Where to connect; the request target is set apart, so the URL's own path never goes out.
    const std::string connectTo = url.scheme + "://" + url.HostPort() + "/";
    curl_blob authority{testAuthority_.data(), testAuthority_.size(), CURL_BLOB_COPY};
    CURL* easy = handle.easy;
    const auto set = [&](CURLoption option, auto value) {
        return curl.easySetopt(easy, option, value) == CURLE_OK;
    };
    const bool configured =
        set(CURLOPT_URL, connectTo.c_str()) && set(CURLOPT_REQUEST_TARGET, url.target.c_str()) &&
        set(CURLOPT_PROTOCOLS_STR, url.scheme.c_str()) &&
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
        set(CURLOPT_HTTPHEADER, handle.headers) && set(CURLOPT_FOLLOWLOCATION, 0L) &&
        set(CURLOPT_PROXY, "") && set(CURLOPT_NOPROXY, "*") && set(CURLOPT_HTTP09_ALLOWED, 1L) &&
        set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
        (testAuthority_.empty() || set(CURLOPT_CAINFO_BLOB, &authority)) &&
        (handle.connectTo == nullptr || set(CURLOPT_CONNECT_TO, handle.connectTo)) &&
        set(CURLOPT_HEADERFUNCTION, Reply::OnHeader) && set(CURLOPT_HEADERDATA, &reply) &&
        set(CURLOPT_WRITEFUNCTION, Reply::OnBody) && set(CURLOPT_WRITEDATA, &reply) &&
        set(CURLOPT_ERRORBUFFER, errorText);
    if (!configured) {
        ThrowInsideFailure("an option was refused");
    }

    std::optional<PollEventLoop> ownLoop;
    EventLoop& loop = loop_ != nullptr ? *loop_ : ownLoop.emplace();
    try {
        const TransferEnd end = RunTransfer(curl, easy, loop, limits_);
        if (reply.Error()) {
            std::rethrow_exception(reply.Error());
        }
        switch (end.kind) {
            case TransferEnd::Kind::Cancelled:
                stream.resize(sizeBefore);
                return false;
            case TransferEnd::Kind::Stalled:
                throw HttpClientError("No data received from the server for " +
                                      DurationText(limits_.stallTimeout));
            case TransferEnd::Kind::TimeUp:
                throw HttpClientError("The server did not finish sending the page within " +
                                      DurationText(limits_.overallTimeout));
            case TransferEnd::Kind::Done:
                break;
        }
        switch (MeaningOf(end.code)) {
            case Meaning::Page:
                reply.ThrowForErrorStatus();
                return true;
            case Meaning::NoPage:
                return true;
            case Meaning::PartOfPage:
                // A chunked body has no length; cut short, its end is unknown.
                if (reply.Rules().Chunked()) {
                    throw HttpClientError("Error reading chunked data");
                }
                reply.ThrowForErrorStatus();
                return true;
            case Meaning::ReadFailed: {
                // An error reply cut inside its body still says its status.
                reply.ThrowForErrorStatus();
                long socketError = 0;
                curl.easyGetinfo(easy, CURLINFO_OS_ERRNO, &socketError);
                throw HttpClientError(socketError == 0 && reply.Rules().Chunked()
                                          ? "Error reading chunked data"
                                          : "Error reading data from socket");
            }
            case Meaning::SendFailed:
                throw SocketError("Stream write error");
            case Meaning::ResolveFailed:
                throw SocketError("Host name resolution for \"" + url.host + "\" failed.");
            case Meaning::ConnectFailed:
                throw SocketError("Connect to " + url.HostPort() + " failed.");
            case Meaning::ConnectTimedOut:
                throw SocketError("Connection to " + url.HostPort() + " timed out.");
            case Meaning::BadStatusLine:
                throw HttpClientError("Invalid HTTP status line");
            case Meaning::BadLength:
                // libcurl reads Content-Length before the rules see the line; over plain
                // HTTP/1.1 that is the only header it refuses this way.
                if (!reply.Rules().HeadersEnded()) {
                    throw HttpClientError("Invalid Content-Length");
                }
                break;
            case Meaning::LongHeader:
                // A line that has not ended is held by libcurl, up to a limit above the
                // program's; past it, libcurl says it is out of memory.
                if (reply.Rules().InHeaders()) {
                    throw HttpClientError("The response header is larger than the limit of " +
                                          std::to_string(limits_.maxHeaderBytes) + " bytes");
                }
                break;
            case Meaning::BadCertificate:
                throw HttpCertificateError(
                    url.host, errorText[0] != '\0' ? errorText : curl.easyStrerror(end.code));
            case Meaning::SecureConnectFailed:
                throw HttpClientError(
                    "The secure connection to " + url.HostPort() + " could not be made: " +
                    (errorText[0] != '\0' ? errorText : curl.easyStrerror(end.code)));
            case Meaning::Other:
                reply.ThrowForErrorStatus();
                break;
        }
        ThrowInsideFailure(errorText[0] != '\0' ? errorText : curl.easyStrerror(end.code));
    } catch (...) {
        stream.resize(sizeBefore);
        throw;
    }
}
