// SPDX-License-Identifier: GPL-3.0-or-later
// The messages for wspr.live's failed replies.
#include "sources/wspr_live/status.h"

#include <cstddef>

#include "sources/wspr_live/query.h"
#include "text/quoted_text.h"

namespace {

// Enough of ClickHouse's explanation to see what went wrong; its whole text can run to pages.
constexpr std::size_t kShownCharacters = 200;

constexpr int kTooManyRequests = 429;

}  // namespace

std::string WsprLiveStatusMessage(int status, std::string_view body) {
    if (status == kTooManyRequests) {
        return "wspr.live is busy (too many queries); try again in a minute";
    }
    std::string message = StatusText(status);
    const std::string_view firstLine = body.substr(0, body.find_first_of("\r\n"));
    if (!firstLine.empty()) {
        message += ": ";
        message += FirstCharacters(firstLine, kShownCharacters);
    }
    return message;
}

std::string WsprLiveFailureText(const HttpResult& result) {
    if (result.end == HttpEnd::Status) {
        return WsprLiveStatusMessage(result.status, result.errorLine);
    }
    return HttpFailureText(result, kWsprLiveHost);
}
