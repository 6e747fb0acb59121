// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of one GET: how long the connection and the reply may take, and how large the
// reply may be. Plain values, for whoever sets them (the window, tests); they do nothing
// themselves.
#pragma once

#include <chrono>
#include <cstddef>

struct TransferLimits {
    // Resolving the host and making the connection together.
    std::chrono::milliseconds connectTimeout{3000};
    // Once connected: the longest time the server may send nothing at all. The spot database
    // sends nothing until its query is done, which takes up to a minute when it is busy.
    std::chrono::milliseconds stallTimeout{90'000};
    // The whole transfer, connecting included.
    std::chrono::milliseconds overallTimeout{180'000};
};

struct HttpReplyLimits {
    // The status line and header lines of one reply, line ends and the empty line included.
    std::size_t maxHeaderBytes = 64 * 1024;
    // The body after decoding.
    std::size_t maxBodyBytes = 64u << 20;
};

// The connection's time limits and the reply's size limits of one GET.
struct HttpClientLimits : TransferLimits, HttpReplyLimits {};
