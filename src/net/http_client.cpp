// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP GET client: libcurl's easy handle set up for the program's request and run; the reply
// is checked by HttpReplyReader and the transfer's end read by ResultOfTransfer.

// libcurl's header first: the net headers below use its types.
#include <curl/curl.h>

#include "net/http_client.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "net/curl_library.h"
#include "net/curl_result.h"
#include "net/curl_transfer.h"
#include "net/http_errors.h"
#include "net/http_reply_reader.h"
#include "net/poll_event_loop.h"

namespace {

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

// A header value as AddHeader and SetUserAgent take it: no byte that would end its line.
void CheckHeaderValue(const std::string& name, const std::string& value) {
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return c == '\r' || c == '\n' || c == '\0'; })) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
}

// A libcurl list of `lines`, released by EasyHandle.
curl_slist* ListOf(const CurlFunctions& curl, const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        curl_slist* longer = curl.slistAppend(list, line.c_str());
        if (longer == nullptr) {
            if (list != nullptr) {
                curl.slistFreeAll(list);
            }
            throw std::bad_alloc();
        }
        list = longer;
    }
    return list;
}

// The request's header lines after Host and User-Agent: the added ones and "Connection: close".
// libcurl would add "Accept: */*"; the request carries only what the program sends.
curl_slist* HeaderList(const CurlFunctions& curl, const std::vector<std::string>& added) {
    std::vector<std::string> lines{"Accept:"};
    lines.insert(lines.end(), added.begin(), added.end());
    lines.push_back("Connection: close");
    return ListOf(curl, lines);
}

// What one GET asks of libcurl besides its header lists.
struct Request {
    const HttpUrl& url;
    const std::string& userAgent;
    std::string& testAuthority;  // empty: the system's store alone
    std::size_t maxBodyBytes;
};

// Sets the easy handle up for `request`, the reply going to `reply`; false when libcurl refused
// an option.
bool Configure(const EasyHandle& handle, const Request& request, HttpReplyReader& reply,
               Connection& connection, char* errorText) {
    const HttpUrl& url = request.url;
    // Where to connect; the request target is set apart, so the URL's own path never goes out.
    const std::string connectTo = url.scheme + "://" + url.HostPort() + "/";
    curl_blob authority{request.testAuthority.data(), request.testAuthority.size(), CURL_BLOB_COPY};
    const auto set = [&](CURLoption option, auto value) {
        return handle.curl.easySetopt(handle.easy, option, value) == CURLE_OK;
    };
    // libcurl refuses a body whose Content-Length is over the limit before it comes; one without
    // a length is counted as it comes (HttpReplyReader).
    return set(CURLOPT_URL, connectTo.c_str()) && set(CURLOPT_REQUEST_TARGET, url.target.c_str()) &&
           set(CURLOPT_PROTOCOLS_STR, url.scheme.c_str()) &&
           set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
           (request.userAgent.empty() || set(CURLOPT_USERAGENT, request.userAgent.c_str())) &&
           set(CURLOPT_HTTPHEADER, handle.headers) && set(CURLOPT_FOLLOWLOCATION, 0L) &&
           set(CURLOPT_PROXY, "") && set(CURLOPT_NOPROXY, "*") && set(CURLOPT_HTTP09_ALLOWED, 1L) &&
           set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes)) &&
           set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
           (request.testAuthority.empty() || set(CURLOPT_CAINFO_BLOB, &authority)) &&
           (handle.connectTo == nullptr || set(CURLOPT_CONNECT_TO, handle.connectTo)) &&
           set(CURLOPT_HEADERFUNCTION, HttpReplyReader::OnHeader) &&
           set(CURLOPT_HEADERDATA, &reply) && set(CURLOPT_WRITEFUNCTION, HttpReplyReader::OnBody) &&
           set(CURLOPT_WRITEDATA, &reply) &&
           set(CURLOPT_CLOSESOCKETFUNCTION, Connection::OnClose) &&
           set(CURLOPT_CLOSESOCKETDATA, &connection) && set(CURLOPT_ERRORBUFFER, errorText);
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
        return EndedWith(HttpEnd::Failed, error.what());
    }
    const CurlLoad library = LoadSharedCurl();
    if (!library.functions) {
        return EndedWith(HttpEnd::Failed, library.failure);
    }
    const CurlFunctions& curl = *library.functions;
    // The easy handle refers to these (its error buffer, its callbacks' data): they are declared
    // first so that they outlive it.
    const std::size_t sizeBefore = stream.size();
    HttpReplyReader reply(stream, limits_, errorBody);
    Connection connection;
    char errorText[CURL_ERROR_SIZE] = {};
    EasyHandle handle{curl};
    handle.easy = curl.easyInit();
    if (handle.easy == nullptr) {
        return InsideFailure("no transfer handle");
    }
    handle.headers = HeaderList(curl, headers_);
    if (!testAddress_.empty()) {
        handle.connectTo = ListOf(curl, {url.HostPort() + ":" + testAddress_});
    }
    const Request request{url, userAgent_, testAuthority_, limits_.maxBodyBytes};
    if (!Configure(handle, request, reply, connection, errorText)) {
        return InsideFailure("an option was refused");
    }

    std::optional<PollEventLoop> ownLoop;
    EventLoop& loop = loop_ != nullptr ? *loop_ : ownLoop.emplace();
    try {
        const TransferEnd end = RunTransfer(curl, handle.easy, loop, limits_);
        if (reply.Error()) {
            std::rethrow_exception(reply.Error());
        }
        HttpResult result = ResultOfTransfer(
            {curl, handle.easy, end, reply, connection.RequestCutOff(), errorText, url, limits_});
        // libcurl counts the request's bytes once they are written to the connection.
        long requestBytes = 0;
        result.requestSent =
            curl.easyGetinfo(handle.easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK &&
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
