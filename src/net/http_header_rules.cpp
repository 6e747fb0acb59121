// SPDX-License-Identifier: GPL-3.0-or-later
// The status line and header rules of a reply, checked line by line.
#include "net/http_header_rules.h"

#include <algorithm>
#include <string>

#include "net/http_errors.h"
#include "text/ascii_case.h"

namespace {

// Nineteen decimal digits always fit 64 bits.
constexpr std::size_t kMaxLengthDigits = 19;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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

[[noreturn]] void Fail(const char* message) {
    throw HttpClientError(message);
}

// "1234", without sign, blank or anything else.
bool ParseDecimal(std::string_view text, std::uint64_t& value) {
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

void HttpHeaderRules::Line(std::string_view line) {
    if (ended_) {
        return;
    }
    if (line.size() > maxHeaderBytes_ - headerBytes_) {
        throw HttpClientError("The response header is larger than the limit of " +
                              std::to_string(maxHeaderBytes_) + " bytes");
    }
    headerBytes_ += line.size();
    const std::string_view text = WithoutLineEnd(line);
    if (!inReply_) {
        StatusLine(text);
    } else {
        HeaderLine(text);
    }
}

void HttpHeaderRules::StatusLine(std::string_view line) {
    // A status code is three digits from 100 up; 000 to 099 belong to no kind of reply.
    if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !IsAsciiDigit(line[5]) ||
        line[6] != '.' || !IsAsciiDigit(line[7]) || line[8] != ' ' || line[9] < '1' ||
        line[9] > '9' || !IsAsciiDigit(line[10]) || !IsAsciiDigit(line[11]) ||
        (line.size() > 12 && line[12] != ' ')) {
        Fail("Invalid HTTP status line");
    }
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    final_ = status_ >= 200 || status_ == 101;
    inReply_ = true;
}

void HttpHeaderRules::HeaderLine(std::string_view line) {
    if (line.empty()) {
        inReply_ = false;
        if (final_) {
            ended_ = true;
            return;
        }
        // An interim reply: the real one follows with headers and a limit of its own.
        headerBytes_ = 0;
        chunked_ = false;
        lengthKnown_ = false;
        length_ = 0;
        return;
    }
    // A line continuing the one before (obsolete folding) could hide a header from one reader
    // and show it to another; it is refused.
    if (IsBlank(line.front())) {
        Fail("Invalid response header");
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsIgnoringAsciiCase(name, "content-length")) {
        // "n" or a list "n, n" of one value repeated; anything else leaves the body's end unknown.
        std::string_view rest = value;
        for (;;) {
            const std::size_t comma = rest.find(',');
            std::uint64_t length = 0;
            if (!ParseDecimal(Trim(rest.substr(0, comma)), length) ||
                (lengthKnown_ && length != length_)) {
                Fail("Invalid Content-Length");
            }
            lengthKnown_ = true;
            length_ = length;
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    } else if (EqualsIgnoringAsciiCase(name, "transfer-encoding")) {
        const std::size_t comma = value.rfind(',');
        chunked_ = EqualsIgnoringAsciiCase(
            Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
    }
}
