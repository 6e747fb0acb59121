// SPDX-License-Identifier: GPL-3.0-or-later
// HttpResult: what one GET came to, as a value: how it ended, the status and the first body line
// of an error reply (when the GET asked for it), whether the request went out, and the client's
// words for a failure. Each
// source words it for its users; HttpFailureText is the client's own wording. The body itself
// goes into the caller's stream as it arrives.
#pragma once

#include <string>
#include <string_view>

// What a GET does with the body of a reply whose status is not 200.
enum class ErrorReplyBody {
    NotRead,        // the transfer ends as soon as the status line is in
    FirstLineRead,  // its first line is read and handed over in the result's errorLine
};

enum class HttpEnd {
    Page,          // a reply with status 200 (or none before the close): its body is the page
    GivenUp,       // the loop's wait was given up
    Status,        // a final status other than 200
    Certificate,   // the https peer's certificate did not verify, or no authority could be read
    Failed,        // the client's own failure: a reply it cannot read, a limit, a URL, no libcurl
    SocketFailed,  // the socket layer's: no name, no connection in time, the request not sent
};

struct HttpResult {
    HttpEnd end = HttpEnd::Page;
    // With Status: the status, and the first line of the reply's body when the GET asked for it.
    int status = 0;
    std::string errorLine;
    // With Failed and SocketFailed the message for the user; with Certificate the TLS library's
    // reason.
    std::string message;
    // Whether the request reached the peer, whatever came of it: not when the name did not
    // resolve, the connection or the TLS handshake failed, or the wait was given up before.
    bool requestSent = false;
};

// A result that ended as `end` with `message` and nothing else.
HttpResult EndedWith(HttpEnd end, std::string message);

// "Unexpected response status code: <status>".
std::string StatusText(int status);

// "The certificate of <host> could not be verified: <reason>".
std::string CertificateText(std::string_view host, std::string_view reason);

// The client's words for a result that is no page, for a GET to `host`: "Unexpected response
// status code: N" for a status, CertificateText for a certificate, else its message.
std::string HttpFailureText(const HttpResult& result, std::string_view host);
