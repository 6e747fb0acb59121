// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a callsign for a wspr.live query.
#include "sources/wspr_live/callsign.h"

#include <string>

#include "text/ascii_case.h"
#include "text/quoted_text.h"

namespace {

std::string CallsignMessage(std::string_view text) {
    return "A callsign for wspr.live may hold only letters, digits and \"/\": " +
           QuotedForMessage(text);
}

// ASCII only on purpose: a locale must not widen what reaches the query.
bool IsCallsignCharacter(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '/';
}

}  // namespace

WsprLiveCallsignError::WsprLiveCallsignError(std::string_view text)
    : std::runtime_error(CallsignMessage(text)) {}

bool IsWsprLiveCallsign(std::string_view text) {
    if (text.size() > kMaxWsprLiveCallsign) {
        return false;
    }
    for (const char c : text) {
        if (!IsCallsignCharacter(c)) {
            return false;
        }
    }
    return true;
}

void CheckWsprLiveCallsign(std::string_view text) {
    if (!IsWsprLiveCallsign(text)) {
        throw WsprLiveCallsignError(text);
    }
}
