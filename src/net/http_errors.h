// SPDX-License-Identifier: GPL-3.0-or-later
// The two exceptions of the download: the client's own failure while it reads a reply or checks
// a URL (caught inside the client, which returns it as a result), and the socket layer's failure,
// which a download passes on to the generic error report.
#pragma once

#include <stdexcept>

// A failure the HTTP client finds itself: a reply it cannot read, a body or header over its
// limit, a URL it cannot send. The message is meant for the user.
class HttpClientError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

// A failure of the socket layer beneath the client: the host name does not resolve, the connection
// is refused or not made in time, the request cannot be sent.
class SocketError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};
