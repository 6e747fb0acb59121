// SPDX-License-Identifier: GPL-3.0-or-later
// The download of one spot database page into memory, turning the HTTP client's own failures into
// a message for an error dialog. It does not build the URL and does not read the page.
#pragma once

#include <string>

#include "spotlog/event_loop.h"
#include "spotlog/http_client.h"

// GETs `url` with the header "User-Agent: Mozilla/5.0" and appends the reply body to `stream`,
// waiting in `loop` (a poll loop of its own when null). Empties `errorText` first. Returns true
// when the GET succeeded (the body may be empty) or its wait was given up (nothing is appended
// then). Returns false, with the message in `errorText`, when the client reported a failure of
// its own (HttpClientError). Every other exception, SocketError among them, passes on to the
// caller.
bool DownloadToStream(const std::string& url, std::string& stream, std::string& errorText,
                      const HttpClientLimits& limits = {}, EventLoop* loop = nullptr);
