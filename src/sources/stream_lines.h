// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a downloaded page into its text lines, for the page buffer and the row extraction.
//
// A byte-order mark is honoured and removed, and the text is broken into lines at CR, LF or
// CR LF. The bytes of the lines are otherwise left as they arrived: making them displayable is
// the business of the view that shows them. Nothing here interprets the page any further or
// touches any view.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The page's text once its byte-order mark is dealt with. A UTF-8 (EF BB BF) mark is dropped;
// after a UTF-16LE (FF FE) or UTF-16BE (FE FF) mark the text is converted to UTF-8 and held here,
// an unpaired surrogate or an odd trailing byte becoming U+FFFD. Without a mark the text is a view
// of the bytes themselves, which must then outlive this.
class PageText {
  public:
    explicit PageText(std::string_view bytes);
    PageText(const PageText&) = delete;
    PageText& operator=(const PageText&) = delete;

    std::string_view Text() const { return text_; }

  private:
    std::string converted_;
    std::string_view text_;
};

// Calls onLine(std::string_view) with each line of `text`, without its break, in order. LF
// followed by CR makes an empty line, empty lines stay, a break at the very end gives no empty
// last line and an empty text gives no lines. The lines are views into `text`.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    if (text.empty()) {
        return;
    }
    const char* const end = text.data() + text.size();
    // The next LF and the next CR, each found with one memchr and searched again only once the
    // split has passed it; `end` when there is none.
    auto findFrom = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    const char* start = text.data();
    const char* nextLf = findFrom(start, '\n');
    const char* nextCr = findFrom(start, '\r');
    for (;;) {
        const char* lineBreak = nextLf < nextCr ? nextLf : nextCr;
        onLine(std::string_view(start, static_cast<size_t>(lineBreak - start)));
        if (lineBreak == end) {
            return;
        }
        start = lineBreak + 1;
        if (*lineBreak == '\r' && start != end && *start == '\n') {
            ++start;
        }
        if (start == end) {
            return;
        }
        if (nextLf < start) {
            nextLf = findFrom(start, '\n');
        }
        if (nextCr < start) {
            nextCr = findFrom(start, '\r');
        }
    }
}

// The lines of a downloaded page, as the page buffer holds them.
std::vector<std::string> SplitStreamLines(std::string_view bytes);
