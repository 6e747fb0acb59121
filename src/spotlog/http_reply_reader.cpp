// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an HTTP/1.1 reply from its bytes: status line, headers, framing and body.
#include "spotlog/http_reply_reader.h"

#include <algorithm>
#include <cstring>

#include "spotlog/http_errors.h"
#include "text/ascii_case.h"

namespace {

// The fixed user messages. The status code, header-limit and body-limit messages carry numbers, so
// they are built where they are thrown.
constexpr std::string_view kInvalidStatusLine = "Invalid HTTP status line";
constexpr std::string_view kInvalidHeader = "Invalid response header";
constexpr std::string_view kInvalidContentLength = "Invalid Content-Length";
constexpr std::string_view kChunkError = "Error reading chunked data";

// A chunk size line holds at most a size and extensions; a longer one is not one.
constexpr std::size_t kMaxChunkSizeLine = 4096;
// Sixteen hex digits fill 64 bits; more would not fit.
constexpr std::size_t kMaxChunkSizeDigits = 16;
// Nineteen decimal digits always fit 64 bits.
constexpr std::size_t kMaxLengthDigits = 19;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips spaces and tabs only, at both ends: "  a b\t" becomes "a b".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The line without its LF and an optional CR before it.
std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Whether `text` can still become the start of a status line.
bool CouldStartStatusLine(std::string_view text) {
    // Compares only as many bytes as `text` has: "HT" can still start a status line, "HX" cannot,
    // and "HTTP/1.1 200" can.
    constexpr std::string_view kPrefix = "HTTP/";
    const std::size_t n = std::min(text.size(), kPrefix.size());
    return text.substr(0, n) == kPrefix.substr(0, n);
}

[[noreturn]] void Fail(std::string_view message) {
    throw HttpClientError(std::string(message));
}

[[noreturn]] void FailHeaderTooLarge(std::size_t limit) {
    throw HttpClientError("The response header is larger than the limit of " +
                          std::to_string(limit) + " bytes");
}

// "1234", without sign, blank or anything else; nullopt-like false when it is not one.
bool ParseDecimal(std::string_view text, std::uint64_t& value) {
    // Nineteen nines is below 2^64, so value * 10 + digit never overflows. Leading zeros are
    // accepted: "007" gives 7.
    if (text.empty() || text.size() > kMaxLengthDigits ||
        !std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
        return false;
    }
    value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

}  // namespace

HttpReplyReader::HttpReplyReader(std::string& body, HttpReplyLimits limits)
    : body_(body), limits_(limits) {}

// The limit applies to the whole line, including bytes kept from earlier calls. With a limit of
// 10, 4 bytes already held and "abcdefg\nxyz" arriving, 4 + 8 > 10 gives TooLong and nothing is
// taken. Without a line feed, all the bytes are taken and Partial is returned.
HttpReplyReader::LineState HttpReplyReader::TakeLine(std::string_view& bytes, std::size_t limit) {
    const void* lineFeed = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t take =
        lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1
                 : bytes.size();
    if (line_.size() + take > limit) {
        return LineState::TooLong;
    }
    line_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    return lineFeed ? LineState::Complete : LineState::Partial;
}

// Each pass either uses up bytes or moves to another phase. A line split across calls waits in
// line_ until its line feed arrives.
bool HttpReplyReader::Feed(std::string_view bytes) {
    while (!bytes.empty() && phase_ != Phase::Done) {
        switch (phase_) {
            case Phase::StatusLine:
            case Phase::Headers:
            case Phase::Trailers: {
                // The status line, the header lines and the trailer lines all share one budget.
                // The budget is reset only for an interim reply. headerBytes_ grows only by lines
                // that fit, so the subtraction cannot go below zero.
                const LineState state = TakeLine(bytes, limits_.maxHeaderBytes - headerBytes_);
                // On TooLong nothing was taken, so line_ plus the next five unread bytes are what
                // the line would begin with. A long reply that never begins with "HTTP/", such as
                // an HTML page, gets the status-line message instead of the size message.
                if (state == LineState::TooLong) {
                    // Bytes that cannot begin a status line are no reply, however long.
                    if (phase_ == Phase::StatusLine &&
                        !CouldStartStatusLine(line_ + std::string(bytes.substr(0, 5)))) {
                        Fail(kInvalidStatusLine);
                    }
                    FailHeaderTooLarge(limits_.maxHeaderBytes);
                }
                if (state == LineState::Partial) {
                    break;
                }
                headerBytes_ += line_.size();
                // A moved-from string holds valid but unspecified contents, so line_ is cleared
                // before the next line collects in it.
                const std::string line = std::move(line_);
                line_.clear();
                // After the last chunk, non-empty trailer lines are dropped and the empty line
                // ends the reply.
                if (phase_ == Phase::StatusLine) {
                    StatusLine(WithoutLineEnd(line));
                } else if (phase_ == Phase::Headers) {
                    HeaderLine(WithoutLineEnd(line));
                } else if (WithoutLineEnd(line).empty()) {
                    // Trailer fields carry nothing the page needs.
                    phase_ = Phase::Done;
                }
                break;
            }
            case Phase::Body: {
                // With no length, everything up to the close is body. Feed never reports
                // completion here, so the transfer ends as PeerClosed.
                if (!lengthKnown_) {
                    AppendBody(bytes);
                    bytes = {};
                    break;
                }
                TakeCountedBody(bytes, Phase::Done);
                break;
            }
            case Phase::ChunkSize: {
                // The chunk size line has its own fixed cap and does not count against the header
                // budget.
                const LineState state = TakeLine(bytes, kMaxChunkSizeLine);
                if (state == LineState::TooLong) {
                    Fail(kChunkError);
                }
                if (state == LineState::Partial) {
                    break;
                }
                const std::string line = std::move(line_);
                line_.clear();
                ChunkSizeLine(WithoutLineEnd(line));
                break;
            }
            case Phase::ChunkData: {
                TakeCountedBody(bytes, Phase::ChunkEnd);
                break;
            }
            // line_ remembers a CR already seen, so "\r" and "\n" arriving in separate Feed calls
            // still pass. "\r\r" or any other byte fails.
            case Phase::ChunkEnd: {
                // Only "\r\n" or "\n" may follow the data.
                const char c = bytes.front();
                bytes.remove_prefix(1);
                if (c == '\n') {
                    line_.clear();
                    phase_ = Phase::ChunkSize;
                } else if (c == '\r' && line_.empty()) {
                    line_.assign(1, '\r');
                } else {
                    Fail(kChunkError);
                }
                break;
            }
            case Phase::Done:
                break;
        }
    }
    // False once Done: this tells RunTransfer to stop. Any bytes left in this call after the
    // reply's end are dropped.
    return phase_ != Phase::Done;
}

// Accepts "HTTP/1.1 200" and "HTTP/1.1 200 OK". It refuses "HTTP/1.1 200OK" because of byte 12,
// and "HTTP/1.10 200" because each version number is one digit.
void HttpReplyReader::StatusLine(std::string_view line) {
    // "HTTP/d.d nnn", then the end or a blank and a reason phrase.
    if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !IsAsciiDigit(line[5]) ||
        line[6] != '.' || !IsAsciiDigit(line[7]) || line[8] != ' ' || !IsAsciiDigit(line[9]) ||
        !IsAsciiDigit(line[10]) || !IsAsciiDigit(line[11]) ||
        (line.size() > 12 && line[12] != ' ')) {
        Fail(kInvalidStatusLine);
    }
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    // 100 to 199 are interim, except 101, which falls through to the throw. So "HTTP/1.1 100
    // Continue" is skipped and "HTTP/1.1 404 Not Found" throws.
    const bool interim = status_ >= 100 && status_ < 200 && status_ != 101;
    if (status_ != 200 && !interim) {
        throw HttpClientError("Unexpected response status code: " + std::to_string(status_));
    }
    phase_ = Phase::Headers;
}

void HttpReplyReader::HeaderLine(std::string_view line) {
    if (line.empty()) {
        HeadersEnded();
        return;
    }
    // A line continuing the one before (obsolete folding) could hide a header from one reader
    // and show it to another; it is refused.
    if (IsBlank(line.front())) {
        Fail(kInvalidHeader);
    }
    const std::size_t colon = line.find(':');
    // A line without a colon is ignored, not refused.
    if (colon == std::string_view::npos) {
        return;
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsIgnoringAsciiCase(name, "content-length")) {
        // "n" or a list "n, n" of one value repeated; anything else leaves the body's end unknown.
        std::string_view rest = value;
        // "5" and "5, 5" give 5, while "5, 6" and "5," fail. lengthKnown_ carries over between
        // header lines, so two Content-Length headers must also agree.
        for (;;) {
            const std::size_t comma = rest.find(',');
            std::uint64_t length = 0;
            if (!ParseDecimal(Trim(rest.substr(0, comma)), length) ||
                (lengthKnown_ && length != length_)) {
                Fail(kInvalidContentLength);
            }
            lengthKnown_ = true;
            length_ = length;
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    } else if (EqualsIgnoringAsciiCase(name, "transfer-encoding")) {
        // Only the last coding counts, and a later Transfer-Encoding header replaces an earlier
        // one. "gzip, chunked" is chunked. "chunked, gzip" is not, so that body is framed by
        // length or close.
        const std::size_t comma = value.rfind(',');
        chunked_ = EqualsIgnoringAsciiCase(
            Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
    }
}

void HttpReplyReader::HeadersEnded() {
    // StatusLine throws for every other final status, so here the status is 200 or interim. Each
    // interim reply's framing and header budget are reset for the next reply.
    if (status_ != 200) {
        // An interim reply: the real one follows with headers of its own.
        phase_ = Phase::StatusLine;
        headerBytes_ = 0;
        chunked_ = false;
        lengthKnown_ = false;
        length_ = 0;
        return;
    }
    if (chunked_) {
        // The chunks say where the body ends; a Content-Length beside them does not count.
        phase_ = Phase::ChunkSize;
    } else if (lengthKnown_) {
        left_ = length_;
        // Content-Length: 0 ends the reply at once, so Feed returns false without waiting for the
        // close.
        phase_ = left_ == 0 ? Phase::Done : Phase::Body;
    } else {
        phase_ = Phase::Body;
    }
}

void HttpReplyReader::ChunkSizeLine(std::string_view line) {
    // Extensions after ';' are dropped: "1A;x=y" gives 26. At most sixteen hex digits keeps the
    // value within 64 bits. Size 0 leads to the trailers.
    const std::string_view size = Trim(line.substr(0, line.find(';')));
    if (size.empty() || size.size() > kMaxChunkSizeDigits) {
        Fail(kChunkError);
    }
    std::uint64_t value = 0;
    for (char c : size) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            Fail(kChunkError);
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    left_ = value;
    phase_ = value == 0 ? Phase::Trailers : Phase::ChunkData;
}

void HttpReplyReader::TakeCountedBody(std::string_view& bytes, Phase next) {
    // take never exceeds bytes.size(), so the cast cannot narrow it. With 10 left and 4 bytes
    // given, 4 are taken and 6 stay, in the same phase.
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, bytes.size()));
    AppendBody(bytes.substr(0, take));
    bytes.remove_prefix(take);
    left_ -= take;
    if (left_ == 0) {
        phase_ = next;
    }
}

void HttpReplyReader::AppendBody(std::string_view bytes) {
    // Written as a subtraction so the sum cannot overflow; bodyBytes_ never exceeds the limit.
    // Only decoded body bytes count, and nothing is appended when this throws.
    if (bytes.size() > limits_.maxBodyBytes - bodyBytes_) {
        throw HttpClientError("The response body is larger than the limit of " +
                              std::to_string(limits_.maxBodyBytes) + " bytes");
    }
    body_.append(bytes);
    bodyBytes_ += bytes.size();
}

// A close inside the chunks is an error. A close in any other phase is accepted: a length-framed
// body cut short keeps what arrived, a reply without finished headers has no body, and trailers
// need not end.
void HttpReplyReader::EndOfStream() {
    switch (phase_) {
        case Phase::ChunkSize:
        case Phase::ChunkData:
        case Phase::ChunkEnd:
            Fail(kChunkError);
        case Phase::StatusLine:
        case Phase::Headers:
        case Phase::Body:
        case Phase::Trailers:
        case Phase::Done:
            break;
    }
    phase_ = Phase::Done;
}
