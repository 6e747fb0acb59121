// SPDX-License-Identifier: GPL-3.0-or-later
// A name server that never answers, a slow one, and the look-up that asks them.
#include "support/net/silent_resolver.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// Names ending in this suffix go to the silent name server while a SilentResolver lives.
constexpr std::string_view kSuffix = ".silent-resolver.test";
// Two tries of two name servers, five seconds each: what the system resolver gives up after.
constexpr int kSystemResolverPatienceMs = 20'000;

constexpr std::string_view kSlowSuffix = ".slow-resolver.test";

// These are atomic because getaddrinfo may run on any thread while a test constructs or destroys
// the resolvers. A value of zero means off.
std::atomic<int> silentPort{0};
std::atomic<long long> slowDelayMs{0};

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

// Asks the silent name server and waits for the answer that does not come.
int AskSilentServer(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return EAI_SYSTEM;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const char query[] = "query";
    // Nothing ever replies on the bound socket, so the content of the datagram does not matter.
    sendto(fd, query, sizeof query, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd answer{fd, POLLIN, 0};
    // The caller is blocked as long as the system resolver would wait, then gets EAI_AGAIN, the
    // temporary-failure code.
    poll(&answer, 1, kSystemResolverPatienceMs);
    close(fd);
    return EAI_AGAIN;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    // This definition in the test program takes the place of the library's. RTLD_NEXT finds the
    // next one, and the function-local static looks it up only once.
    static const auto system = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    const int port = silentPort.load();
    if (node != nullptr && port != 0 && std::string_view(node).ends_with(kSuffix)) {
        return AskSilentServer(port);
    }
    const long long delay = slowDelayMs.load();
    if (node != nullptr && delay != 0 && std::string_view(node).ends_with(kSlowSuffix)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // After the delay, a slow name always resolves as 127.0.0.1.
        return system("127.0.0.1", service, hints, result);
    }
    return system(node, service, hints, result);
}

SilentResolver::SilentResolver() : socket_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (socket_ < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        close(socket_);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    // Storing a nonzero port turns on the interception of silent names.
    silentPort = ntohs(address.sin_port);
}

SilentResolver::~SilentResolver() {
    silentPort = 0;
    close(socket_);
}

SlowResolver::SlowResolver(std::chrono::milliseconds delay) {
    // A nonzero delay turns on the interception of slow names until the destructor stores zero
    // again.
    slowDelayMs = delay.count();
}

SlowResolver::~SlowResolver() {
    slowDelayMs = 0;
}
