// SPDX-License-Identifier: GPL-3.0-or-later
// HttpHeaderRules: the program's rules for a reply's status line and header lines that libcurl
// does not keep itself. It is fed the lines as libcurl hands them over, one complete line at a
// time, interim replies and trailers included; it reads no body, touches no socket and knows
// nothing of the request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Rules: a status line is "HTTP/d.d nnn", then the end or a blank and a reason. Interim 1xx
// replies (101 aside, which would switch protocols) are skipped with their headers, which do not
// count against the final reply's limit. A folded header line, a Content-Length that is not a
// plain decimal or that disagrees with another, and a status line with headers over the limit
// throw HttpClientError with a message for the user. Lines after the final reply's headers
// (trailers) are not looked at.
class HttpHeaderRules {
  public:
    explicit HttpHeaderRules(std::size_t maxHeaderBytes) : maxHeaderBytes_(maxHeaderBytes) {}

    // Takes the next line, its line end included.
    void Line(std::string_view line);

    // The final reply's status, once its status line has arrived; 0 before. A status code below
    // 100 makes no status line, so this is 101 or from 200 to 999.
    int FinalStatus() const { return final_ ? status_ : 0; }
    // Whether a status line came and its reply's headers have not ended yet.
    bool InHeaders() const { return inReply_; }
    // Whether the final reply's headers are complete.
    bool HeadersEnded() const { return ended_; }
    // Whether the final reply's body comes in chunked transfer coding.
    bool Chunked() const { return chunked_; }

  private:
    void StatusLine(std::string_view line);
    void HeaderLine(std::string_view line);

    std::size_t maxHeaderBytes_;
    std::size_t headerBytes_ = 0;
    bool inReply_ = false;  // a status line came and its headers have not ended
    bool final_ = false;
    bool ended_ = false;
    int status_ = 0;
    bool chunked_ = false;
    bool lengthKnown_ = false;
    std::uint64_t length_ = 0;
};
