// SPDX-License-Identifier: GPL-3.0-or-later
// The spot database query: the band and line-limit values of the two drop-down
// lists, the escaping of the two callsign fields, and the request URL built from
// them. Pure text; it does not read any control and does not download anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/http_url.h"
#include "sources/bands.h"
#include "sources/query_fields.h"

// Where the spot database lives. The program uses the public WSPR spot
// database; tests point it at a server of their own.
struct SpotDatabase {
    std::string host = "www.wsprnet.org";
    int port = 80;
};

// The band value sent for the band list's selected index: "all" for 0, then
// each band's value from kBands (the first band for 1); "" for any other
// index, such as -1 when the user has typed into the field and nothing is
// selected, and for a band the page does not offer (WsprNetBandRefusal).
std::string BandValueAt(int index);

// Why the legacy page is not asked for `band`: "The legacy WSPRnet page does not offer the 2m
// band; choose wspr.live as the source" for a band it does not offer; nothing for one it does.
std::optional<std::string> WsprNetBandRefusal(const Band& band);

// The reporter callsign as it goes into the query: every "/" becomes "%2F" and
// any byte a URL cannot carry as it is becomes %XX (see EscapeSpottedCallsign).
std::string EscapeReporterCallsign(std::string_view text);

// The spotted callsign as it goes into the query: "/" stays as it is; ASCII
// letters, digits, "-", ".", "_" and "~" stay as they are; every other byte
// (blank, "#", "&", "%", "?", "+", "=", control bytes, bytes from 0x80 up...)
// becomes "%" and two upper-case hex digits, so a typed text can neither add a
// query key nor cut the URL short nor break the request.
std::string EscapeSpottedCallsign(std::string_view text);

// The request URL, as its parts: the database's host and port, and the target, for example
// /olddb?mode=html&band=all&limit=100&findcall=&findreporter=qq9zz%2F2&sort=date
// Band and limit go in as given (they come from the tables above); the two callsigns are
// escaped here, so pass them exactly as typed.
HttpUrl BuildQueryUrl(const SpotDatabase& db, std::string_view band, std::string_view limit,
                      std::string_view spottedCall, std::string_view reporterCall);
