// SPDX-License-Identifier: GPL-3.0-or-later
// HttpReplyReader: one GET's reply as libcurl hands it over, checked as it comes by the program's
// rules (HttpHeaderRules, the size limits) and the body appended to the caller's stream. libcurl's
// callbacks are C: what ends the transfer in them is kept here, and a failure of the program's own
// (out of memory) is kept to be rethrown once the transfer is over. It sets up no transfer and
// words no ending but its own.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_header_rules.h"
#include "net/http_limits.h"
#include "net/http_result.h"

// "The response body is larger than the limit of N bytes".
std::string BodyLimitText(const HttpReplyLimits& limits);

class HttpReplyReader {
  public:
    HttpReplyReader(std::string& stream, const HttpReplyLimits& limits, ErrorReplyBody errorBody)
        : stream_(stream), limits_(limits), errorBody_(errorBody), rules_(limits.maxHeaderBytes) {}

    // libcurl's header and write callbacks, `self` the reader.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) noexcept {
        return static_cast<HttpReplyReader*>(self)->Take(&HttpReplyReader::HeaderLine,
                                                         {data, size * count});
    }
    static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept {
        return static_cast<HttpReplyReader*>(self)->Take(&HttpReplyReader::Body,
                                                         {data, size * count});
    }

    const HttpHeaderRules& Rules() const { return rules_; }
    // Why the reply's callbacks ended the transfer, if they did.
    const std::optional<HttpResult>& Stopped() const { return stopped_; }
    std::exception_ptr Error() const { return error_; }

    // The error reply's status with what came of its body's first line, once the transfer is
    // over; nothing for a 200 or before a status line.
    std::optional<HttpResult> ErrorStatus() const;

  private:
    size_t Take(void (HttpReplyReader::*take)(std::string_view), std::string_view bytes) noexcept;
    void HeaderLine(std::string_view line);
    void Body(std::string_view bytes);
    void NoStatusLine(std::string_view bytes);
    void ErrorBody(std::string_view bytes);

    std::string& stream_;
    HttpReplyLimits limits_;
    ErrorReplyBody errorBody_;
    HttpHeaderRules rules_;
    std::size_t bodyBytes_ = 0;
    std::size_t noStatusBytes_ = 0;
    std::string errorLine_;
    std::optional<HttpResult> stopped_;
    std::exception_ptr error_;
};
