// SPDX-License-Identifier: GPL-3.0-or-later
// RunTransfer: runs one libcurl easy handle to its end in the multi interface, with libcurl's
// socket and timer callbacks turned into an EventLoop's watches and timer, so the caller's loop
// (a window's main loop, a poll loop) keeps running meanwhile. It adds the time limits libcurl
// words differently from the program and the user's giving up. It does not set up the request,
// read the reply or word messages: the caller's easy handle and its callbacks do.
#pragma once

#include <curl/curl.h>

#include <chrono>

#include "net/curl_library.h"
#include "net/event_loop.h"

struct TransferLimits {
    // Resolving the host and making the connection together.
    std::chrono::milliseconds connectTimeout{3000};
    // Once connected: the longest time the server may send nothing at all. The spot database
    // sends nothing until its query is done, which takes up to a minute when it is busy.
    std::chrono::milliseconds stallTimeout{90'000};
    // The whole transfer, connecting included.
    std::chrono::milliseconds overallTimeout{180'000};
};

struct TransferEnd {
    enum class Kind {
        Done,       // libcurl ended the transfer; `code` says how
        Cancelled,  // the loop's wait was given up
        Stalled,    // nothing arrived for the stall limit
        TimeUp,     // the overall limit ran out
    };
    Kind kind = Kind::Done;
    CURLcode code = CURLE_OK;
};

// Runs `easy` (set up by the caller; its connection time-out is set here from `limits`) until
// libcurl ends it, a limit runs out or the wait is given up. The handle is out of the multi
// interface and none of its sockets is watched any longer when this returns, so the caller may
// clean it up at once; libcurl never waits here for a name lookup that does not answer.
// Exceptions from the loop pass on once the handle is out.
TransferEnd RunTransfer(const CurlFunctions& curl, CURL* easy, EventLoop& loop,
                        const TransferLimits& limits);
