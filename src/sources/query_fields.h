// SPDX-License-Identifier: GPL-3.0-or-later
// The query fields Get log sends to either source, and what each source makes of the line-count
// list. Pure values; it reads no control.
#pragma once

#include <string>

// What the window asks for, as the query fields stand when Get log is pressed.
struct SpotQueryFields {
    int bandIndex = 0;         // the band list's selected item; -1 when typed into
    int lineLimitIndex = 3;    // the line-count list's selected item; -1 when typed into
    std::string spottedCall;   // as typed
    std::string reporterCall;  // as typed
};

// The line limit sent for the line-count list's selected index: "25" to "500" for 0 to 7; "" for
// any other index (-1: typed, nothing selected). The legacy page is sent it as it stands, so a
// typed count sends an empty limit.
std::string LineLimitAt(int index);

// The number of rows wspr.live is asked for: the line-count list's item, 100 when the list was
// typed into.
inline constexpr int kWsprLiveTypedLineLimit = 100;
int WsprLiveLineLimitAt(int index);
