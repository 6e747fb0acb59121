// SPDX-License-Identifier: GPL-3.0-or-later
// HttpUrl: where a GET goes, kept as the parts it is built from (scheme, host, port, request
// target) so that nothing has to parse a URL back into them. It checks the parts; it does not
// encode, decode or normalise anything.
#pragma once

#include <string>

struct HttpUrl {
    std::string scheme = "http";  // "http" or "https"
    std::string host;             // a name, an IPv4 address or a bracketed IPv6 address
    int port = 80;
    std::string target = "/";  // path and query, sent byte for byte

    // "host:port", as the socket layer's messages name a peer.
    std::string HostPort() const { return host + ':' + std::to_string(port); }
    // "scheme://host[:port]target", the port only when it is not the scheme's own.
    std::string Text() const;
};

// Throws HttpClientError "Invalid URL: <url.Text()>" for a scheme other than http and https, an
// empty host or one holding user information, a port outside 1 to 65535, a target that does not
// start with "/", or a blank or control byte anywhere, which would break the request.
void CheckHttpUrl(const HttpUrl& url);
