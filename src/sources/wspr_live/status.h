// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when wspr.live does not answer with its rows: a status other than 200
// (busy, or the server's explanation), or any other failure of the download.
#pragma once

#include <string>
#include <string_view>

#include "net/http_result.h"

// For a reply status other than 200. 429: "wspr.live is busy (too many queries); try again in a
// minute". Any other: "Unexpected response status code: %d", then ": " and the first line of the
// body (ClickHouse explains its errors in text), cut at 200 characters; nothing after the code
// when that line is empty.
std::string WsprLiveStatusMessage(int status, std::string_view body);

// The words for a wspr.live query that did not come back with its rows: a status as
// WsprLiveStatusMessage words it with the body's first line, anything else as the HTTP client
// words it for db1.wspr.live.
std::string WsprLiveFailureText(const HttpResult& result);
