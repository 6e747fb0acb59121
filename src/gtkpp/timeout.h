// SPDX-License-Identifier: GPL-3.0-or-later
// Timeout: runs a function once, a given time from now, from the main loop, unless it is
// started again or goes first. The function runs inside GuardedCall. It keeps no clock of its own
// and repeats nothing: whoever needs a next time starts it again.
#pragma once

#include <chrono>
#include <functional>

namespace gtkpp {

class Timeout {
  public:
    Timeout() = default;
    ~Timeout();
    Timeout(const Timeout&) = delete;
    Timeout& operator=(const Timeout&) = delete;

    // Runs `run` once after `delay`, in place of what was pending.
    void Start(std::chrono::milliseconds delay, std::function<void()> run);
    // Drops what was pending.
    void Stop();
    bool Pending() const { return source_ != 0; }

  private:
    static int Fire(void* self);

    unsigned source_ = 0;
    std::function<void()> run_;
};

}  // namespace gtkpp
