// SPDX-License-Identifier: GPL-3.0-or-later
// RunTransfer: runs one libcurl easy handle to its end in the multi interface, with libcurl's
// socket and timer callbacks turned into an EventLoop's watches and timer, so the caller's loop
// (a window's main loop, a poll loop) keeps running meanwhile. It sets the time limits (libcurl's
// own for the connection and the whole transfer, one of the program's for a server that sends
// nothing) and notes the user's giving up. It does not set up the request, read the reply or
// word messages: the caller's easy handle and its callbacks do. For net's .cpp files, which
// include libcurl's header before this one.
#pragma once

#ifndef CURLINC_CURL_H
#error "include <curl/curl.h> before net/curl_transfer.h; only src/net/*.cpp may"
#endif

#include "net/curl_library.h"
#include "net/event_loop.h"
#include "net/http_limits.h"

struct TransferEnd {
    enum class Kind {
        Done,       // libcurl ended the transfer; `code` says how
        Cancelled,  // the loop's wait was given up
        Stalled,    // nothing arrived for the stall limit
    };
    Kind kind = Kind::Done;
    CURLcode code = CURLE_OK;
    // Whether the connection stood (TLS included) and the request was about to go.
    bool connected = false;
};

// Runs `easy` (set up by the caller; its connection and overall time-outs are set here from
// `limits`) until libcurl ends it, the stall limit runs out or the wait is given up. The handle
// is out of the multi interface and none of its sockets is watched any longer when this returns,
// so the caller may clean it up at once; libcurl never waits here for a name lookup that does
// not answer. Exceptions from the loop pass on once the handle is out.
TransferEnd RunTransfer(const CurlFunctions& curl, CURL* easy, EventLoop& loop,
                        const TransferLimits& limits);
