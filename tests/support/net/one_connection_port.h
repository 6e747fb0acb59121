// SPDX-License-Identifier: GPL-3.0-or-later
// A loopback port that lets one connection through to another port and refuses every one after
// it: for a client whose first request must reach a server and whose next must find nobody there.
#pragma once

#include <atomic>
#include <thread>

// Listens on 127.0.0.1 on a port the system picks. The first connection is accepted and the
// port then closed, so that every later attempt is refused; that connection's bytes are passed
// both ways to 127.0.0.1:`targetPort` on a thread of its own until both ends are done. The
// destructor stops the thread within moments.
class OneConnectionPort {
  public:
    explicit OneConnectionPort(int targetPort);
    ~OneConnectionPort();
    OneConnectionPort(const OneConnectionPort&) = delete;
    OneConnectionPort& operator=(const OneConnectionPort&) = delete;

    int Port() const { return port_; }

  private:
    void Run();
    // Passes bytes between the two sockets until both have ended or the port is stopped.
    void Pass(int client, int server);

    int targetPort_ = 0;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
