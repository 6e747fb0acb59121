// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's rate rule, kept by the program itself: at most 20 queries in any 60 seconds.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

// Counts the queries sent and says how long the next one must wait. The caller gives the time,
// so tests need not wait for it. It does not send or refuse anything itself.
class WsprLiveRateRule {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxQueries = 20;
    static constexpr Clock::duration kWindow = std::chrono::seconds(60);

    // 0 when a query may go at `now`; else the whole seconds until it may, rounded up so that
    // waiting that long is always enough (at least 1).
    int SecondsToWait(Clock::time_point now) const;

    // A query went at `now`.
    void Count(Clock::time_point now);

  private:
    // The times of the last kMaxQueries queries, oldest at next_ once the ring is full.
    std::array<Clock::time_point, kMaxQueries> sent_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// "wspr.live takes at most 20 queries a minute; try again in N s".
std::string WsprLiveRateMessage(int seconds);
