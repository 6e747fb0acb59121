// SPDX-License-Identifier: GPL-3.0-or-later
// HttpClient: the program's HTTP/1.1 GET client. It sends exactly the request the spot database
// query needs, reads the reply by the program's rules and words every outcome for the user. It
// speaks plain http only: no TLS, no proxy, no redirects, no kept connections, no compression, no
// cookies, no retries. The waiting is done in an EventLoop, so a window can stay drawn meanwhile.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "spotlog/curl_transfer.h"
#include "spotlog/event_loop.h"
#include "spotlog/http_errors.h"
#include "spotlog/http_reply_reader.h"

// The connection's time limits and the reply's size limits of one GET.
struct HttpClientLimits : TransferLimits, HttpReplyLimits {};

// One client may run any number of GETs, one after the other, each on a fresh connection.
class HttpClient {
  public:
    // Waits in `loop`; without one, each GET blocks in a poll loop of its own.
    explicit HttpClient(HttpClientLimits limits = {}, EventLoop* loop = nullptr);

    // Adds a request header line "name: value", sent after Host in the order added. Throws
    // std::invalid_argument for a name that is empty or holds a colon, blank or control byte, or
    // a value holding CR, LF or NUL.
    void AddHeader(std::string name, std::string value);

    // GETs an "http://host[:port]/path?query" URL and appends the reply body to `stream`. The
    // path and query go out byte for byte as given; a "#..." fragment is not sent. The request
    // carries Host, the added headers and "Connection: close", nothing else. The reply is read
    // by HttpReplyReader's rules.
    //
    // Throws HttpClientError for the client's own failures (invalid URL, reply refused or
    // unreadable, a limit exceeded) and SocketError for those of the socket layer. When it
    // throws, `stream` is left as it was. When the loop's wait is given up, the GET ends at once
    // without a throw and `stream` is left as it was.
    void Get(const std::string& url, std::string& stream);

  private:
    HttpClientLimits limits_;
    EventLoop* loop_;
    std::vector<std::pair<std::string, std::string>> headers_;
};
