// SPDX-License-Identifier: GPL-3.0-or-later
// Quoting and cutting texts for error messages.
#include "text/quoted_text.h"

#include "text/utf8.h"

namespace {

// A field of megabytes would make a message no dialog can show; the start of it tells the user
// enough.
constexpr std::size_t kShownCharacters = 64;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

}  // namespace

std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsUtf8Continuation(text[i]) && counted++ == characters) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string QuotedForMessage(std::string_view text) {
    const std::string_view shown = FirstCharacters(text, kShownCharacters);
    std::string message = "\"";
    message += shown;
    if (shown.size() < text.size()) {
        message += kEllipsis;
    }
    message += '"';
    return message;
}
