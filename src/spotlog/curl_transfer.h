// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that drives libcurl (loaded on its first use by curl_library): it connects to a
// host over TCP, sends request bytes and hands over what comes back, all driven by an EventLoop so
// the caller's loop keeps running meanwhile. It does not build requests, read replies or word
// messages; it reports what happened.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "spotlog/event_loop.h"

struct TransferLimits {
    // Resolving the host and making the TCP connection together.
    std::chrono::milliseconds connectTimeout{3000};
    // Once connected: the longest time the server may send nothing at all. The spot database
    // sends nothing until its query is done, which takes up to a minute when it is busy.
    std::chrono::milliseconds stallTimeout{90'000};
    // The whole transfer, connecting included.
    std::chrono::milliseconds overallTimeout{180'000};
};

struct TransferOutcome {
    enum class End {
        Complete,         // the receiver wanted no more
        PeerClosed,       // the server closed the connection
        Cancelled,        // the loop's wait was given up
        ResolveFailed,    // the host name did not resolve
        ConnectFailed,    // the connection was refused or could not be made
        ConnectTimedOut,  // no connection within the connect time-out
        SendFailed,       // the request could not be sent
        ReceiveFailed,    // reading from the connection failed (a reset, say)
        Stalled,          // nothing arrived for the stall time-out
        TimeUp,           // the overall time-out ran out
        LibraryFailure,   // libcurl failed in a way of its own; `detail` has its words
        NoLibrary,        // libcurl could not be loaded; `detail` says why, for the user
    };
    End end = End::Complete;
    std::string detail;
};

// Connects to `host` (a name, an IPv4 address or a bracketed IPv6 address) on `port`, sends
// `request`, then hands each piece of the reply to `onBytes` until it returns false or the
// connection ends. An exception from `onBytes` ends the transfer and leaves this function.
TransferOutcome RunTransfer(EventLoop& loop, const std::string& host, int port,
                            std::string_view request,
                            const std::function<bool(std::string_view)>& onBytes,
                            const TransferLimits& limits);
