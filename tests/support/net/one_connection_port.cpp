// SPDX-License-Identifier: GPL-3.0-or-later
// The port that lets one connection through.
#include "support/net/one_connection_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Writes all of `bytes`; false when the peer is gone.
bool WriteAll(int fd, const char* bytes, ssize_t size) {
    // send may write only part of the buffer; the loop advances the pointer and shrinks the size
    // until all of it is written.
    while (size > 0) {
        const ssize_t written = send(fd, bytes, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace

OneConnectionPort::OneConnectionPort(int targetPort) : targetPort_(targetPort) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe2");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    try {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) {
            ThrowSystemError("socket");
        }
        // Port 0 lets the system choose; getsockname then reads the chosen port back. Any of the
        // three calls failing is reported as "listen".
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            listen(listener_, 1) != 0) {
            ThrowSystemError("listen");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        if (listener_ >= 0) {
            close(listener_);
        }
        close(wakeRead_);
        close(wakeWrite_);
        throw;
    }
}

OneConnectionPort::~OneConnectionPort() {
    stopping_ = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &wake, 1);
    thread_.join();
    // Run closes the listener after the first connection and sets it to -1, so it may already be
    // gone here.
    if (listener_ >= 0) {
        close(listener_);
    }
    close(wakeRead_);
    close(wakeWrite_);
}

void OneConnectionPort::Run() {
    // The loop leaves only when the listener is ready or the thread is stopping. The wake pipe's
    // readiness is not read directly, because stopping_ is set before the byte is written.
    std::array<pollfd, 2> fds{{{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
    while (!stopping_) {
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            break;
        }
    }
    if (stopping_) {
        return;
    }
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // No one listens on the port from now on: the system refuses the next connection.
    close(listener_);
    listener_ = -1;
    if (client < 0) {
        return;
    }
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = Loopback(targetPort_);
    // If the target cannot be reached, the client is simply closed and sees the connection end.
    if (server >= 0 &&
        connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        Pass(client, server);
    }
    if (server >= 0) {
        close(server);
    }
    close(client);
}

// Each direction is ended on its own: once one side stops sending, the other keeps flowing until
// it stops too, or the wake pipe ends the poll.
void OneConnectionPort::Pass(int client, int server) {
    // Index 0 reads the client and writes the server, index 1 the other way.
    std::array<pollfd, 3> fds{{{client, POLLIN, 0}, {server, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
    const std::array<int, 2> to = {server, client};
    std::array<bool, 2> open = {true, true};
    std::array<char, 16384> buffer;
    while (!stopping_ && (open[0] || open[1])) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (std::size_t side = 0; side < 2; ++side) {
            if (!open[side] || fds[side].revents == 0) {
                continue;
            }
            const ssize_t got = recv(fds[side].fd, buffer.data(), buffer.size(), 0);
            // A write that fails because the receiver is gone ends this direction, the same as an
            // end of file or error from recv.
            if (got > 0 && WriteAll(to[side], buffer.data(), got)) {
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // This side has ended: so has what the other end receives from it.
            open[side] = false;
            fds[side].events = 0;
            // A negative fd makes poll ignore this entry, so a closed side no longer wakes the
            // loop.
            fds[side].fd = -1;
            // The half-close passes the end of file on to the receiver while the opposite
            // direction stays open.
            shutdown(to[side], SHUT_WR);
        }
    }
}
