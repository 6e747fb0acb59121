// SPDX-License-Identifier: GPL-3.0-or-later
// A GET's reply checked as libcurl hands it over.
#include "net/http_reply_reader.h"

#include <algorithm>

#include "net/http_errors.h"

std::string BodyLimitText(const HttpReplyLimits& limits) {
    return "The response body is larger than the limit of " + std::to_string(limits.maxBodyBytes) +
           " bytes";
}

std::optional<HttpResult> HttpReplyReader::ErrorStatus() const {
    // FinalStatus is 0 until a final status line has come (interim 1xx replies keep it at 0); 200
    // is the page, and any other final status, 101 included, is an error result.
    if (rules_.FinalStatus() == 0 || rules_.FinalStatus() == 200) {
        return std::nullopt;
    }
    HttpResult result;
    result.end = HttpEnd::Status;
    result.status = rules_.FinalStatus();
    result.errorLine = errorLine_;
    return result;
}

size_t HttpReplyReader::Take(void (HttpReplyReader::*take)(std::string_view),
                             std::string_view bytes) noexcept {
    // Once the reader has stopped or kept an exception, every later callback returns 0 and takes
    // nothing.
    if (stopped_ || error_) {
        return 0;
    }
    try {
        (this->*take)(bytes);
    } catch (const HttpClientError& error) {
        // The client's own failure becomes a Failed result worded for the user; any other
        // exception is kept, since it cannot pass through libcurl's C callbacks, and rethrown
        // after the transfer.
        stopped_ = EndedWith(HttpEnd::Failed, error.what());
    } catch (...) {
        error_ = std::current_exception();
    }
    // Returning fewer bytes than libcurl handed over makes libcurl abort the transfer.
    return stopped_ || error_ ? 0 : bytes.size();
}

void HttpReplyReader::HeaderLine(std::string_view line) {
    rules_.Line(line);
    if (errorBody_ == ErrorReplyBody::NotRead) {
        stopped_ = ErrorStatus();
    }
}

void HttpReplyReader::Body(std::string_view bytes) {
    if (!rules_.HeadersEnded()) {
        NoStatusLine(bytes);
    } else if (rules_.FinalStatus() != 200) {
        ErrorBody(bytes);
    } else {
        // The limit is checked by subtraction so nothing overflows: with a limit of 10 and 8 bytes
        // taken, a 3-byte piece gives 3 > 2 and throws.
        if (bytes.size() > limits_.maxBodyBytes - bodyBytes_) {
            throw HttpClientError(BodyLimitText(limits_));
        }
        stream_.append(bytes);
        bodyBytes_ += bytes.size();
    }
}

// Bytes that came without a status line (libcurl reads them as an HTTP/0.9 reply): a complete
// first line is no status line; a close before one ends gives an empty page.
void HttpReplyReader::NoStatusLine(std::string_view bytes) {
    noStatusBytes_ += bytes.size();
    if (bytes.find('\n') != std::string_view::npos || noStatusBytes_ > limits_.maxHeaderBytes) {
        throw HttpClientError("Invalid HTTP status line");
    }
}

void HttpReplyReader::ErrorBody(std::string_view bytes) {
    const std::size_t lineEnd = bytes.find('\n');
    // At most the first line is kept, capped at maxHeaderBytes in all: with a cap of 8 and "Not
    // here\r\n", lineEnd is 9 and min(9, 8) keeps "Not here".
    errorLine_.append(
        bytes.substr(0, std::min(lineEnd, limits_.maxHeaderBytes - errorLine_.size())));
    if (lineEnd != std::string_view::npos || errorLine_.size() >= limits_.maxHeaderBytes) {
        if (!errorLine_.empty() && errorLine_.back() == '\r') {
            errorLine_.pop_back();
        }
        // The error line is complete, so the transfer stops here with the status result.
        stopped_ = ErrorStatus();
    }
}
