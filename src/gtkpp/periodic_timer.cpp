// SPDX-License-Identifier: GPL-3.0-or-later
// A periodic main-loop timer kept to its beat, each run behind the exception boundary.
#include "gtkpp/periodic_timer.h"

#include <glib.h>

#include <algorithm>
#include <utility>

#include "gtkpp/guarded_call.h"

namespace gtkpp {

using std::chrono::steady_clock;

struct PeriodicTimer::State {
    std::chrono::milliseconds period;
    std::function<void()> onTick;
    steady_clock::time_point due;
    unsigned source = 0;  // the main loop's source of the next tick; 0 once the timer is gone
    bool running = false;
};

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds period, std::function<void()> onTick)
    : state_(std::make_shared<State>(
          State{std::max(period, std::chrono::milliseconds(1)), std::move(onTick), {}})) {
    state_->due = steady_clock::now() + state_->period;
    Arm(state_);
}

PeriodicTimer::~PeriodicTimer() {
    if (state_->source != 0) {
        g_source_remove(state_->source);
        state_->source = 0;
    }
}

steady_clock::time_point PeriodicTimer::NextTick() const {
    return state_->due;
}

// One source per tick, each set for the tick's own due time: a repeating source would count its
// period from whenever the main loop got round to it and drift.
void PeriodicTimer::Arm(const std::shared_ptr<State>& state) {
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(state->due - steady_clock::now());
    state->source = g_timeout_add_full(G_PRIORITY_DEFAULT,
                                       static_cast<guint>(std::max<int64_t>(wait.count(), 0)), Tick,
                                       new std::shared_ptr<State>(state), Release);
}

int PeriodicTimer::Tick(void* data) {
    const std::shared_ptr<State> state = *static_cast<std::shared_ptr<State>*>(data);
    const auto now = steady_clock::now();
    do {
        state->due += state->period;
    } while (state->due <= now);
    Arm(state);
    if (!state->running) {
        state->running = true;
        GuardedCall(state->onTick);
        state->running = false;
    }
    return G_SOURCE_REMOVE;
}

void PeriodicTimer::Release(void* data) {
    delete static_cast<std::shared_ptr<State>*>(data);
}

}  // namespace gtkpp
