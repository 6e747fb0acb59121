// SPDX-License-Identifier: GPL-3.0-or-later
// A one-shot main-loop timeout.
#include "gtkpp/timeout.h"

#include <glib.h>

#include <utility>

#include "gtkpp/guarded_call.h"

namespace gtkpp {

Timeout::~Timeout() {
    Stop();
}

void Timeout::Start(std::chrono::milliseconds delay, std::function<void()> run) {
    Stop();
    run_ = std::move(run);
    const auto ms = delay.count() < 0 ? 0 : delay.count();
    source_ = g_timeout_add(static_cast<guint>(ms), Fire, this);
}

void Timeout::Stop() {
    if (source_ != 0) {
        g_source_remove(source_);
        source_ = 0;
    }
}

int Timeout::Fire(void* self) {
    auto* timeout = static_cast<Timeout*>(self);
    // The source ends with this call; the function may start the next one.
    timeout->source_ = 0;
    const std::function<void()> run = std::move(timeout->run_);
    GuardedCall(run);
    return G_SOURCE_REMOVE;
}

}  // namespace gtkpp
