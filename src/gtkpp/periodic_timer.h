// SPDX-License-Identifier: GPL-3.0-or-later
// PeriodicTimer: a callback run from the main loop every period, for as long as the timer lives.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace gtkpp {

// Runs `onTick` from the main loop at every whole period after the timer was made (the first time
// one period after), until it is destroyed; each run goes through GuardedCall, so an exception is
// reported and the ticks go on. A tick that falls due while the previous run still goes on (it
// waits in a nested main loop, as a download does) is left out, as are ticks missed while the
// main loop was held up: the timer never catches up, it keeps to its beat. The timer may be
// destroyed from inside its own run. It runs nothing at once and does not know the time of day.
class PeriodicTimer {
  public:
    PeriodicTimer(std::chrono::milliseconds period, std::function<void()> onTick);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // When the next tick falls due.
    std::chrono::steady_clock::time_point NextTick() const;

  private:
    // Shared with the main loop's pending source, so that a run outlives a timer destroyed in it.
    struct State;
    static void Arm(const std::shared_ptr<State>& state);
    static int Tick(void* data);
    static void Release(void* data);

    std::shared_ptr<State> state_;
};

}  // namespace gtkpp
