// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when wspr.live does not answer with its rows: a status other than 200,
// or a certificate that does not verify.
#pragma once

#include <string>
#include <string_view>

// For a reply status other than 200. 429: "wspr.live is busy (too many queries); try again in a
// minute". Any other: "Unexpected response status code: %d", then ": " and the first line of the
// body (ClickHouse explains its errors in text), cut at 200 characters; nothing after the code
// when that line is empty.
std::string WsprLiveStatusMessage(int status, std::string_view body);

// "The certificate of db1.wspr.live could not be verified: " and the TLS library's reason.
std::string WsprLiveCertificateMessage(std::string_view reason);
