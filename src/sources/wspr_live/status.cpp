// SPDX-License-Identifier: GPL-3.0-or-later
// The messages for wspr.live's failed replies.
#include "sources/wspr_live/status.h"

#include <cstddef>

#include "text/quoted_text.h"
#include "sources/wspr_live/query.h"

namespace {

// Enough of ClickHouse's explanation to see what went wrong; its whole text can run to pages.
constexpr std::size_t kShownCharacters = 200;

constexpr int kTooManyRequests = 429;

}  // namespace

std::string WsprLiveStatusMessage(int status, std::string_view body) {
    if (status == kTooManyRequests) {
        return "wspr.live is busy (too many queries); try again in a minute";
    }
    std::string message = "Unexpected response status code: " + std::to_string(status);
    const std::string_view firstLine = body.substr(0, body.find_first_of("\r\n"));
    if (!firstLine.empty()) {
        message += ": ";
        message += FirstCharacters(firstLine, kShownCharacters);
    }
    return message;
}

std::string WsprLiveCertificateMessage(std::string_view reason) {
    std::string message = "The certificate of ";
    message += kWsprLiveHost;
    message += " could not be verified: ";
    message += reason;
    return message;
}
