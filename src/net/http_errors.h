// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of download failure the program tells apart: the HTTP client's own, shown in the
// "Error" dialog, and the socket layer's, left to the generic error report.
#pragma once

#include <stdexcept>
#include <string>

// A failure the HTTP client reports itself: a status other than 200, a reply it cannot read, a
// server too slow, a body or header over its limit, a URL it cannot send. The message is meant for
// the user.
class HttpClientError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

// A final status other than 200: "Unexpected response status code: N", with the status, and the
// first line of the reply's body when the GET asked for it (empty otherwise).
class HttpStatusError : public HttpClientError {
  public:
    HttpStatusError(int status, std::string bodyLine)
        : HttpClientError("Unexpected response status code: " + std::to_string(status)),
          status_(status),
          bodyLine_(std::move(bodyLine)) {}

    int Status() const { return status_; }
    const std::string& BodyLine() const { return bodyLine_; }

  private:
    int status_;
    std::string bodyLine_;
};

// An https peer whose certificate does not verify: the name it was made for, its time, its
// issuer. Reason() is the TLS library's explanation.
class HttpCertificateError : public HttpClientError {
  public:
    HttpCertificateError(const std::string& host, std::string reason)
        : HttpClientError("The certificate of " + host + " could not be verified: " + reason),
          reason_(std::move(reason)) {}

    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// A failure of the socket layer beneath the client: the host name does not resolve, the connection
// is refused or not made in time, the request cannot be sent.
class SocketError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};
