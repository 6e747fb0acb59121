// SPDX-License-Identifier: GPL-3.0-or-later
// The download of one spot database page into memory, and what a caller that shows it makes of
// the client's result: an error text for the client's own failures, an exception for the socket
// layer's. It does not build the URL and does not read the page.
#pragma once

#include <string>

#include "net/event_loop.h"
#include "net/http_client.h"
#include "net/http_limits.h"

enum class DownloadOutcome {
    Done,     // the GET succeeded; the body (possibly none) is in the stream
    Failed,   // the client reported a failure of its own; the message is in the error text
    GivenUp,  // the wait was given up (Escape, the window closed); nothing was appended
};

// GETs `url` with the header "User-Agent: Mozilla/5.0" and appends the reply body to `stream`,
// waiting in `loop` (a poll loop of its own when null). Empties `errorText` first. A failure the
// client reports itself comes back as Failed with its text (HttpFailureText); a failure of the
// socket layer is thrown as SocketError, as is every other exception.
DownloadOutcome DownloadToStream(const HttpUrl& url, std::string& stream, std::string& errorText,
                                 const HttpClientLimits& limits = {}, EventLoop* loop = nullptr);

// The same GET with a client the caller made (its limits, loop and test seams set): the
// User-Agent set here, the result returned as it is for the caller to word.
HttpResult GetAsTheProgram(HttpClient& client, const HttpUrl& url, std::string& stream,
                           ErrorReplyBody errorBody);

// What DownloadToStream's caller makes of `result`, the words for a failure being
// `failureText`: Done or GivenUp with `errorText` empty, Failed with `failureText` in it; throws
// SocketError with the result's message for a failure of the socket layer.
DownloadOutcome DownloadOutcomeOf(const HttpResult& result, std::string failureText,
                                  std::string& errorText);
