// SPDX-License-Identifier: GPL-3.0-or-later
// Starting stunnel as the TLS front of a test server.
#include "support/clickhouse/tls_front.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// The time allowed for one start of stunnel before the constructor throws.
constexpr auto kStartLimit = std::chrono::seconds(30);
// Each try takes three new ports.
constexpr int kPortTries = 5;

// One stunnel section: TLS accepted on `port` with the given certificate and key, then passed as
// plain TCP to `plainPort`.
std::string Service(const std::string& name, int port, int plainPort,
                    const CertificateFiles& files) {
    return "[" + name + "]\naccept = 127.0.0.1:" + std::to_string(port) +
           "\nconnect = 127.0.0.1:" + std::to_string(plainPort) + "\ncert = " + files.certificate +
           "\nkey = " + files.key + "\n";
}

}  // namespace

// A try that fails, most likely because another program took one of the ports, starts again with
// new ports; the log is kept for the error after the last try.
TlsFront::TlsFront(const TestCertificates& certificates, int plainPort) {
    for (int i = 0; i < kPortTries; ++i) {
        if (TryStart(certificates, plainPort)) {
            return;
        }
    }
    throw std::runtime_error("stunnel did not start:\n" + ReadTextFile(folder_ / "stunnel.log"));
}

TlsFront::~TlsFront() = default;

bool TlsFront::TryStart(const TestCertificates& certificates, int plainPort) {
    // The previous try's stunnel, if any, is killed before its ports are chosen again.
    process_.reset();
    validPort_ = FreeLoopbackPort();
    otherNamePort_ = FreeLoopbackPort();
    expiredPort_ = FreeLoopbackPort();
    // In the foreground with no pid file, logging to its stderr (the log file).
    const std::string config = folder_ / "stunnel.conf";
    // One configuration file holds all three services, so one stunnel process serves the three
    // certificates.
    WriteTextFile(config,
                  "foreground = yes\npid =\ndebug = 4\n" +
                      Service("valid", validPort_, plainPort, certificates.Valid()) +
                      Service("other_name", otherNamePort_, plainPort, certificates.OtherName()) +
                      Service("expired", expiredPort_, plainPort, certificates.Expired()));
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{LINKWISE_STUNNEL, config},
                                              folder_ / "stunnel.log");
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // All three ports must accept, because stunnel may open its listeners one after another.
        if (LoopbackPortAccepts(validPort_) && LoopbackPortAccepts(otherNamePort_) &&
            LoopbackPortAccepts(expiredPort_)) {
            return true;
        }
        // A stunnel that has ended before listening on all three ports counts as a failed try, to
        // be retried with new ports.
        if (!process_->Running()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A stunnel still running but not listening when the time is up is not retried; the error
    // carries its log.
    throw std::runtime_error("stunnel did not listen within the time limit:\n" +
                             ReadTextFile(folder_ / "stunnel.log"));
}
