// SPDX-License-Identifier: GPL-3.0-or-later
// HttpClient: the program's HTTP/1.1 GET client on libcurl's HTTP engine. It sends exactly the
// request the program needs, keeps the reply rules libcurl does not (HttpHeaderRules, the size
// limits) and returns how each GET ended as an HttpResult, which the caller words. No proxy (the
// environment's included), no redirects, no kept connections, no compression, no cookies, no
// retries; https only with the peer's certificate verified. The waiting is done in an EventLoop, so
// a window can stay drawn meanwhile.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/event_loop.h"
#include "net/http_limits.h"
#include "net/http_result.h"
#include "net/http_url.h"

// One client may run any number of GETs, one after the other, each on a fresh connection.
class HttpClient {
  public:
    // Waits in `loop`; without one, each GET blocks in a poll loop of its own.
    explicit HttpClient(HttpClientLimits limits = {}, EventLoop* loop = nullptr);

    // Adds a request header line "name: value", sent after Host (and User-Agent) in the order
    // added. Throws std::invalid_argument for a name that is empty or holds a colon, blank or
    // control byte, or a value holding CR, LF or NUL.
    void AddHeader(std::string name, std::string value);

    // Sends "User-Agent: <agent>" right after Host. Throws std::invalid_argument as AddHeader
    // does for its value.
    void SetUserAgent(std::string agent);

    // For tests only: https peers whose certificate this authority (PEM) signed are trusted too.
    // Nothing the installed program reads can reach it.
    void TrustAuthorityForTests(std::string pem) { testAuthority_ = std::move(pem); }

    // For tests only: the connection goes to `address` ("127.0.0.1:port") while the request, its
    // Host header and the certificate check keep the URL's own host, as if the name resolved
    // there.
    void ConnectForTestsTo(std::string address) { testAddress_ = std::move(address); }

    // GETs `url` (checked by CheckHttpUrl) and appends the reply body to `stream` as it arrives.
    // The target goes out byte for byte; the request carries Host, the User-Agent, the added
    // headers and "Connection: close", nothing else. Returns how it ended; unless it ended with
    // the page, `stream` is left as it was. Throws only what the program cannot go on from (out
    // of memory).
    HttpResult Get(const HttpUrl& url, std::string& stream,
                   ErrorReplyBody errorBody = ErrorReplyBody::NotRead);

  private:
    HttpClientLimits limits_;
    EventLoop* loop_;
    std::vector<std::string> headers_;
    std::string userAgent_;
    std::string testAuthority_;
    std::string testAddress_;
};
