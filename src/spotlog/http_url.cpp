// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing of the URLs the HTTP client sends.
#include "spotlog/http_url.h"

#include <algorithm>
#include <string_view>

#include "spotlog/http_errors.h"
#include "text/ascii_case.h"

namespace {

[[noreturn]] void ThrowInvalidUrl(const std::string& url) {
    throw HttpClientError("Invalid URL: " + url);
}

}  // namespace

// The cast keeps bytes of 0x80 and above from being negative, so UTF-8 bytes do not count as
// breaking. 0x20 is the space.
bool BreaksHttpRequest(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

std::string HttpUrl::HostHeader() const {
    return port == 80 ? host : HostPort();
}

HttpUrl ParseHttpUrl(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (!StartsWithIgnoringAsciiCase(url, kScheme)) {
        ThrowInvalidUrl(url);
    }
    const std::string rest = url.substr(kScheme.size());
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, authorityEnd);

    HttpUrl parsed;
    std::string target = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
    // The fragment belongs to the client and is never sent.
    target = target.substr(0, target.find('#'));
    parsed.target = (target.empty() || target.front() != '/') ? "/" + target : target;
    if (std::any_of(parsed.target.begin(), parsed.target.end(), BreaksHttpRequest)) {
        ThrowInvalidUrl(url);
    }

    std::size_t portSeparator = std::string::npos;
    // "[::1]:8080" gives host "[::1]", brackets kept, and port 8080. A byte after ']' other than
    // ':' is refused.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            ThrowInvalidUrl(url);
        }
        parsed.host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                ThrowInvalidUrl(url);
            }
            portSeparator = close + 1;
        }
    } else {
        portSeparator = authority.find(':');
        parsed.host = authority.substr(0, portSeparator);
    }
    // '@' would mean user information, which is refused.
    if (parsed.host.empty() || parsed.host.find('@') != std::string::npos ||
        std::any_of(parsed.host.begin(), parsed.host.end(), BreaksHttpRequest)) {
        ThrowInvalidUrl(url);
    }
    if (portSeparator != std::string::npos) {
        const std::string port = authority.substr(portSeparator + 1);
        // Five digits at most keeps stoi from overflowing. The range check then refuses "0" and
        // "99999"; "080" gives 80.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), IsAsciiDigit)) {
            ThrowInvalidUrl(url);
        }
        parsed.port = std::stoi(port);
        if (parsed.port < 1 || parsed.port > 65535) {
            ThrowInvalidUrl(url);
        }
    }
    return parsed;
}
