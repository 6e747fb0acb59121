// SPDX-License-Identifier: GPL-3.0-or-later
// The checks on a URL's parts before a GET.
#include "net/http_url.h"

#include <algorithm>

#include "net/http_errors.h"

namespace {

// Blank, control bytes and DEL would end the request line or start a new header line.
bool BreaksRequest(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

bool HasBreakingByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), BreaksRequest);
}

}  // namespace

std::string HttpUrl::Text() const {
    const int schemePort = scheme == "https" ? 443 : 80;
    return scheme + "://" + (port == schemePort ? host : HostPort()) + target;
}

void CheckHttpUrl(const HttpUrl& url) {
    const bool valid = (url.scheme == "http" || url.scheme == "https") && !url.host.empty() &&
                       url.host.find_first_of("@/?#") == std::string::npos &&
                       !HasBreakingByte(url.host) && url.port >= 1 && url.port <= 65535 &&
                       !url.target.empty() && url.target.front() == '/' &&
                       !HasBreakingByte(url.target);
    if (!valid) {
        throw HttpClientError("Invalid URL: " + url.Text());
    }
}
