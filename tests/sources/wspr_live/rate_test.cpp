// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of wspr.live's rate rule with the time given, never waited for.
#include "sources/wspr_live/rate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = WsprLiveRateRule::Clock;

const Clock::time_point kStart = Clock::time_point{} + 1000h;

TEST(WsprLiveRateRuleTest, The21stQueryWithinAMinuteWaits) {
    WsprLiveRateRule rule;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(rule.SecondsToWait(kStart + i * 1s), 0) << i;
        rule.Count(kStart + i * 1s);
    }
    // The first query leaves the window 60 s after it went.
    EXPECT_EQ(rule.SecondsToWait(kStart + 20s), 40);
    EXPECT_EQ(rule.SecondsToWait(kStart + 59s), 1);
    EXPECT_EQ(rule.SecondsToWait(kStart + 59s + 999ms), 1);
    EXPECT_EQ(rule.SecondsToWait(kStart + 60s), 0);
    rule.Count(kStart + 60s);
    // Now the second query (at 1 s) is the oldest of the last 20.
    EXPECT_EQ(rule.SecondsToWait(kStart + 60s + 500ms), 1);
    EXPECT_EQ(rule.SecondsToWait(kStart + 61s), 0);
}

TEST(WsprLiveRateRuleTest, RoundsTheWaitUpToWholeSeconds) {
    WsprLiveRateRule rule;
    for (int i = 0; i < 20; ++i) {
        rule.Count(kStart);
    }
    EXPECT_EQ(rule.SecondsToWait(kStart), 60);
    EXPECT_EQ(rule.SecondsToWait(kStart + 1ms), 60);
    EXPECT_EQ(rule.SecondsToWait(kStart + 1s), 59);
    EXPECT_EQ(rule.SecondsToWait(kStart + 58s + 1ms), 2);
}

TEST(WsprLiveRateRuleTest, QueriesSpreadOverMoreThanAMinuteNeverWait) {
    WsprLiveRateRule rule;
    for (int i = 0; i < 100; ++i) {
        const Clock::time_point now = kStart + i * 3s;
        ASSERT_EQ(rule.SecondsToWait(now), 0) << i;
        rule.Count(now);
    }
}

TEST(WsprLiveRateRuleTest, MessageNamesTheWait) {
    EXPECT_EQ(WsprLiveRateMessage(37),
              "wspr.live takes at most 20 queries a minute; try again in 37 s");
}

}  // namespace
