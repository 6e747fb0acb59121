// SPDX-License-Identifier: GPL-3.0-or-later
// PollEventLoop: an EventLoop over poll(2) that blocks the calling thread until the client stops
// it, for downloads outside a window (tests, tools). It is never given up by a user.
#pragma once

#include <chrono>
#include <map>
#include <optional>

#include "net/event_loop.h"

class PollEventLoop final : public EventLoop {
  public:
    void WatchSocket(int fd, bool read, bool write) override;
    void SetTimer(std::optional<std::chrono::milliseconds> delay) override;
    bool Run(Client& client) override;
    void Stop() override { stopped_ = true; }

  private:
    struct Interest {
        bool read = false;
        bool write = false;
    };
    std::map<int, Interest> watches_;
    std::optional<std::chrono::steady_clock::time_point> timerDue_;
    bool stopped_ = false;
};
