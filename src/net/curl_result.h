// SPDX-License-Identifier: GPL-3.0-or-later
// How libcurl's end of one of the program's GETs reads as the program's HttpResult: libcurl's
// result code, the way RunTransfer ended, what the reply reader kept and what the connection left,
// worded for the user. It runs no transfer and reads no reply. For net's .cpp files, which include
// libcurl's header before this one.
#pragma once

#ifndef CURLINC_CURL_H
#error "include <curl/curl.h> before net/curl_result.h; only src/net/*.cpp may"
#endif

#include <string>

#include "net/curl_library.h"
#include "net/curl_transfer.h"
#include "net/http_limits.h"
#include "net/http_reply_reader.h"
#include "net/http_result.h"
#include "net/http_url.h"

// All that is known of a GET once its transfer is over.
struct TransferFacts {
    const CurlFunctions& curl;
    CURL* easy;
    TransferEnd end;
    const HttpReplyReader& reply;
    // Bytes the program wrote were never taken by the peer when the connection closed.
    bool requestCutOff = false;
    const char* errorText;  // libcurl's error buffer
    const HttpUrl& url;
    const HttpClientLimits& limits;
};

// The result of the GET the facts tell of.
HttpResult ResultOfTransfer(const TransferFacts& facts);

// "The download failed inside the program (DETAIL). Please try again; if it keeps failing, restart
// Linkwise."
HttpResult InsideFailure(const std::string& detail);
