// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the periodic timer on the main loop: its beat, its end, a run that outlasts a period and
// a timer destroyed in its own run.
#include "gtkpp/periodic_timer.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kPeriod(40);

// Runs the main loop until `done` or, failing that, the time limit.
void RunMainLoopUntil(const std::function<bool()>& done, milliseconds limit = milliseconds(5000)) {
    const auto end = steady_clock::now() + limit;
    while (!done() && steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(milliseconds(1));
    }
}

void RunMainLoopFor(milliseconds time) {
    RunMainLoopUntil([] { return false; }, time);
}

// The timer's beat: every due time is a whole number of periods after the first one's.
bool OnTheBeat(steady_clock::time_point first, steady_clock::time_point due,
               milliseconds period = kPeriod) {
    return (due - first) % period == steady_clock::duration::zero();
}

TEST(PeriodicTimerTest, TicksOncePerPeriodOnItsBeat) {
    std::vector<steady_clock::time_point> ticks;
    const auto made = steady_clock::now();
    gtkpp::PeriodicTimer timer(kPeriod, [&] { ticks.push_back(steady_clock::now()); });
    const auto first = timer.NextTick();
    EXPECT_GE(first - made, kPeriod);
    RunMainLoopUntil([&] { return ticks.size() == 3; });
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_GE(ticks[0], first);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i], first + kPeriod * static_cast<int>(i)) << "tick " << i;
    }
    EXPECT_TRUE(OnTheBeat(first, timer.NextTick()));
    EXPECT_GT(timer.NextTick(), ticks.back());
}

TEST(PeriodicTimerTest, NoTickAfterItIsDestroyed) {
    int ticks = 0;
    {
        gtkpp::PeriodicTimer timer(kPeriod, [&] { ++ticks; });
        RunMainLoopUntil([&] { return ticks == 1; });
    }
    RunMainLoopFor(kPeriod * 3);
    EXPECT_EQ(ticks, 1);
}

TEST(PeriodicTimerTest, MayBeDestroyedInItsOwnRun) {
    int ticks = 0;
    std::optional<gtkpp::PeriodicTimer> timer;
    timer.emplace(kPeriod, [&] {
        ++ticks;
        timer.reset();
    });
    RunMainLoopUntil([&] { return ticks == 1; });
    RunMainLoopFor(kPeriod * 3);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer);
}

// A run that waits in a nested main loop, as a download does, past the next two due times.
TEST(PeriodicTimerTest, ATickDueWhileARunGoesOnIsLeftOut) {
    int runs = 0;
    bool running = false;
    bool overlapped = false;
    gtkpp::PeriodicTimer timer(kPeriod, [&] {
        overlapped = overlapped || running;
        running = true;
        if (++runs == 1) {
            RunMainLoopFor(kPeriod * 5 / 2);
        }
        running = false;
    });
    const auto first = timer.NextTick();
    RunMainLoopUntil([&] { return runs == 2; });
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(OnTheBeat(first, timer.NextTick()));
}

// The loop is held up for three periods and a fifth; a timer that caught up would run four times
// at once. The longer period leaves a busy machine time to look before the next tick is due.
TEST(PeriodicTimerTest, TicksMissedWhileTheMainLoopWasHeldUpAreNotCaughtUp) {
    constexpr milliseconds kLongPeriod(200);
    int ticks = 0;
    gtkpp::PeriodicTimer timer(kLongPeriod, [&] { ++ticks; });
    const auto first = timer.NextTick();
    std::this_thread::sleep_for(kLongPeriod * 16 / 5);
    const auto heldUntil = steady_clock::now();
    RunMainLoopUntil([&] { return ticks == 1; });
    for (int i = 0; i < 20; ++i) {
        g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(timer.NextTick(), heldUntil);
    EXPECT_TRUE(OnTheBeat(first, timer.NextTick(), kLongPeriod));
}

}  // namespace
