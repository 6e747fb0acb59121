// SPDX-License-Identifier: GPL-3.0-or-later
// A GET's result made, and the client's own wording of it.
#include "net/http_result.h"

#include <utility>

// Only end and message are set; status stays 0, errorLine empty and requestSent false, so a caller
// whose request went out must set requestSent itself.
HttpResult EndedWith(HttpEnd end, std::string message) {
    HttpResult result;
    result.end = end;
    result.message = std::move(message);
    return result;
}

std::string StatusText(int status) {
    return "Unexpected response status code: " + std::to_string(status);
}

std::string CertificateText(std::string_view host, std::string_view reason) {
    std::string text = "The certificate of ";
    text += host;
    text += " could not be verified: ";
    text += reason;
    return text;
}

std::string HttpFailureText(const HttpResult& result, std::string_view host) {
    // Status and Certificate are reworded, the certificate's message becoming the reason after the
    // host; every other end, Page included, breaks out and hands back message as it stands.
    switch (result.end) {
        case HttpEnd::Status:
            return StatusText(result.status);
        case HttpEnd::Certificate:
            return CertificateText(host, result.message);
        case HttpEnd::Page:
        case HttpEnd::GivenUp:
        case HttpEnd::Failed:
        case HttpEnd::SocketFailed:
            break;
    }
    return result.message;
}
