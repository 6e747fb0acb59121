// SPDX-License-Identifier: GPL-3.0-or-later
// The blocking poll(2) loop for downloads outside a window.
#include "net/poll_event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
}

// A watch with neither read nor write is dropped, so no descriptor is polled for nothing.
void PollEventLoop::WatchSocket(int fd, bool read, bool write) {
    if (read || write) {
        watches_[fd] = Interest{read, write};
    } else {
        watches_.erase(fd);
    }
}

// Each call replaces the earlier timer; no delay cancels it.
void PollEventLoop::SetTimer(std::optional<std::chrono::milliseconds> delay) {
    timerDue_.reset();
    if (delay) {
        timerDue_ = Clock::now() + *delay;
    }
}

bool PollEventLoop::Run(Client& client) {
    stopped_ = false;
    std::vector<pollfd> fds;
    while (!stopped_) {
        fds.clear();
        for (const auto& [fd, interest] : watches_) {
            const short events =
                static_cast<short>((interest.read ? POLLIN : 0) | (interest.write ? POLLOUT : 0));
            fds.push_back({fd, events, 0});
        }
        // No timer: block until a socket is ready. Otherwise the time left is rounded up, so 2.3
        // ms waits 3, and clamped to 0..60000: an overdue timer polls without waiting.
        int waitMs = -1;
        if (timerDue_) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*timerDue_ - Clock::now());
            waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
        }
        const int ready = poll(fds.data(), fds.size(), waitMs);
        if (ready < 0) {
            // A signal is no failure: rebuild the list and wait again.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (const pollfd& p : fds) {
            if (stopped_) {
                break;
            }
            // The client may have dropped or changed the watch since.
            const auto watch = watches_.find(p.fd);
            if (p.revents == 0 || watch == watches_.end()) {
                continue;
            }
            // Error, hang-up or a bad descriptor count as both ready ways, so the client's own
            // read or write meets the failure.
            const bool failed = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            client.SocketReady(p.fd, failed || (p.revents & POLLIN) != 0,
                               failed || (p.revents & POLLOUT) != 0);
        }
        if (!stopped_ && timerDue_ && Clock::now() >= *timerDue_) {
            // Reset first, so TimerDue may set a new timer.
            timerDue_.reset();
            client.TimerDue();
        }
    }
    // Once stopped, nothing stays watched or timed for a later Run.
    watches_.clear();
    timerDue_.reset();
    return true;
}
