// SPDX-License-Identifier: GPL-3.0-or-later
// The "http://host[:port]/path?query" URLs the HTTP client can send. It parses and checks; it does
// not encode, decode or normalise anything.
#pragma once

#include <string>

struct HttpUrl {
    std::string host;  // as written, "[...]" kept for an IPv6 literal
    int port = 80;
    std::string target;  // path and query, sent byte for byte; "/" when the URL has no path

    // "host:port", as the socket layer's messages name a peer.
    std::string HostPort() const { return host + ':' + std::to_string(port); }
    // The Host header's value: the port only when it is not 80.
    std::string HostHeader() const;
};

// Blank, control bytes and DEL would end the request line or start a new header line; nothing
// else can break a request.
bool BreaksHttpRequest(char c);

// Splits `url`; a "#..." fragment is dropped. Throws HttpClientError "Invalid URL: <url>" for
// another scheme, a missing host, user information, a bad port, or a blank or control byte that
// would break the request.
HttpUrl ParseHttpUrl(const std::string& url);
