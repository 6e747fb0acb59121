// SPDX-License-Identifier: GPL-3.0-or-later
// HttpReplyReader: reads one HTTP/1.1 reply from the bytes as they arrive: the status line, the
// headers and the body's framing (Content-Length, chunked coding or the server's close). It only
// reads bytes handed to it; it does not touch a socket, time anything or know the request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct HttpReplyLimits {
    // The status line and header lines of one reply, line ends included.
    std::size_t maxHeaderBytes = 64 * 1024;
    // The body after decoding.
    std::size_t maxBodyBytes = 64u << 20;
};

// Rules: only status 200 is accepted; another final status throws HttpClientError
// "Unexpected response status code: N" as soon as its status line is complete, so its headers and
// body are never read. Interim 1xx replies (101 aside, which would switch protocols) are skipped
// with their headers. A folded header line, a Content-Length that is not a plain decimal or that
// disagrees with another, a header over its limit and a broken chunk throw HttpClientError with a
// message for the user. A body cut short of its Content-Length is kept; a reply that ends before a
// complete status line, or before its headers end, gives an empty body.
class HttpReplyReader {
  public:
    // The body is appended to `body`.
    HttpReplyReader(std::string& body, HttpReplyLimits limits);

    // Takes the next bytes of the reply. Returns false once the reply is complete; bytes after its
    // end are ignored.
    bool Feed(std::string_view bytes);
    // The server closed the connection; throws when that left the reply broken.
    void EndOfStream();
    bool Complete() const { return phase_ == Phase::Done; }

  private:
    enum class Phase {
        StatusLine,
        Headers,
        Body,       // to the close, or `left_` bytes when the length is known
        ChunkSize,  // the line giving the next chunk's size
        ChunkData,  // `left_` bytes of chunk data
        ChunkEnd,   // the line end after chunk data
        Trailers,   // header lines after the last chunk
        Done,
    };

    enum class LineState { Complete, Partial, TooLong };
    // Moves bytes up to and including the next line feed into line_, unless line_ would grow
    // past `limit`.
    LineState TakeLine(std::string_view& bytes, std::size_t limit);
    void StatusLine(std::string_view line);
    void HeaderLine(std::string_view line);
    void HeadersEnded();
    void ChunkSizeLine(std::string_view line);
    // Takes up to `left_` bytes of body from the front of `bytes`; `next` follows once none are
    // left.
    void TakeCountedBody(std::string_view& bytes, Phase next);
    void AppendBody(std::string_view bytes);

    std::string& body_;
    HttpReplyLimits limits_;
    Phase phase_ = Phase::StatusLine;
    std::string line_;
    std::size_t headerBytes_ = 0;
    std::size_t bodyBytes_ = 0;
    int status_ = 0;
    bool chunked_ = false;
    bool lengthKnown_ = false;
    std::uint64_t length_ = 0;
    std::uint64_t left_ = 0;
};
