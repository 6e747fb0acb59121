// SPDX-License-Identifier: GPL-3.0-or-later
// EventLoop: what a download needs from the loop it waits in: socket watches, one timer, and a
// wait that the download ends, or that the user may give up. It knows nothing of HTTP; the loop
// itself (a poll loop, the window's main loop) lives with whoever provides it.
#pragma once

#include <chrono>
#include <optional>

class EventLoop {
  public:
    // The side that waits: told when a watched socket is ready or the timer is due. Neither may
    // throw: they run from inside the loop.
    class Client {
      public:
        virtual void SocketReady(int fd, bool readable, bool writable) noexcept = 0;
        virtual void TimerDue() noexcept = 0;

      protected:
        ~Client() = default;
    };

    virtual ~EventLoop() = default;

    // Watches `fd` for reading and/or writing, replacing an earlier watch on it; with neither it
    // stops watching `fd`. Errors and hang-ups count as ready for both.
    virtual void WatchSocket(int fd, bool read, bool write) = 0;
    // Makes the timer due after `delay`, replacing an earlier one; nullopt stops it.
    virtual void SetTimer(std::optional<std::chrono::milliseconds> delay) = 0;

    // Waits, telling `client` what happens, until Stop is called. Returns false when the wait
    // ended for a reason of its own instead (the user gave it up); the client then drops what it
    // was doing. Every watch and the timer are gone when it returns.
    virtual bool Run(Client& client) = 0;
    // Ends Run as soon as the client's call returns.
    virtual void Stop() = 0;
};
