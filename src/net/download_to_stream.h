// SPDX-License-Identifier: GPL-3.0-or-later
// The download of one spot database page into memory, turning the HTTP client's own failures into
// a message for an error dialog. It does not build the URL and does not read the page.
#pragma once

#include <functional>
#include <string>

#include "net/event_loop.h"
#include "net/http_client.h"

enum class DownloadOutcome {
    Done,     // the GET succeeded; the body (possibly none) is in the stream
    Failed,   // the client reported a failure of its own; the message is in the error text
    GivenUp,  // the wait was given up (Escape, the window closed); nothing was appended
};

// GETs `url` with the header "User-Agent: Mozilla/5.0" and appends the reply body to `stream`,
// waiting in `loop` (a poll loop of its own when null). Empties `errorText` first. Failures the
// client reports itself (HttpClientError) come back as Failed with their message; every other
// exception, SocketError among them, passes on to the caller.
DownloadOutcome DownloadToStream(const HttpUrl& url, std::string& stream, std::string& errorText,
                                 const HttpClientLimits& limits = {}, EventLoop* loop = nullptr);

// How a source that words the client's failures its own way wants them: the error reply's first
// body line read, and each failure turned into its text by `word`.
struct DownloadWording {
    ErrorReplyBody errorBody = ErrorReplyBody::NotRead;
    std::function<std::string(const HttpClientError&)> word;
};

// The same with a client the caller made (its limits, loop and test seams set), the User-Agent
// header added here, and the client's failures worded by `wording`.
DownloadOutcome DownloadToStream(HttpClient& client, const HttpUrl& url, std::string& stream,
                                 std::string& errorText, const DownloadWording& wording);
