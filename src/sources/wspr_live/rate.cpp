// SPDX-License-Identifier: GPL-3.0-or-later
// The count of queries sent to wspr.live in the last minute.
#include "sources/wspr_live/rate.h"

int WsprLiveRateRule::SecondsToWait(Clock::time_point now) const {
    if (count_ < kMaxQueries) {
        return 0;
    }
    // The oldest of the last kMaxQueries leaves the window kWindow after it went.
    const Clock::duration wait = sent_[next_] + kWindow - now;
    if (wait <= Clock::duration::zero()) {
        return 0;
    }
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return static_cast<int>(seconds);
}

void WsprLiveRateRule::Count(Clock::time_point now) {
    sent_[next_] = now;
    next_ = (next_ + 1) % kMaxQueries;
    if (count_ < kMaxQueries) {
        ++count_;
    }
}

std::string WsprLiveRateMessage(int seconds) {
    return "wspr.live takes at most 20 queries a minute; try again in " + std::to_string(seconds) +
           " s";
}
