// SPDX-License-Identifier: GPL-3.0-or-later
// The callsigns a wspr.live query accepts. It checks a typed callsign; it does not change it or
// build any query.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

// A callsign field whose text a wspr.live query does not take. The message is
// `A callsign for wspr.live may hold only letters, digits and "/": "TEXT"`, the text quoted and
// cut as in the invalid-integer message.
class WsprLiveCallsignError : public std::runtime_error {
  public:
    explicit WsprLiveCallsignError(std::string_view text);
};

// The longest callsign a wspr.live query takes.
inline constexpr std::size_t kMaxWsprLiveCallsign = 16;

// True when `text` holds only the ASCII letters A-Z and a-z, the digits and "/", and at most
// kMaxWsprLiveCallsign of them. The empty text is a callsign here too: an empty field asks for no
// callsign at all. Nothing else passes, so no typed text can reach the query's syntax.
bool IsWsprLiveCallsign(std::string_view text);

// Throws WsprLiveCallsignError unless IsWsprLiveCallsign(text).
void CheckWsprLiveCallsign(std::string_view text);
