// SPDX-License-Identifier: GPL-3.0-or-later
// A TLS front for a test server: stunnel4 on free loopback ports, one port per test certificate,
// each passing the decrypted bytes to the server's plain HTTP port. Stopped by the destructor.
#pragma once

#include <memory>
#include <string>

#include "support/clickhouse/child_process.h"
#include "support/clickhouse/test_certificates.h"

class TlsFront {
  public:
    // Starts stunnel in front of 127.0.0.1:`plainPort` and waits until every port accepts;
    // throws with stunnel's log when it does not.
    TlsFront(const TestCertificates& certificates, int plainPort);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    // The port that shows the certificate for db1.wspr.live.
    int ValidPort() const { return validPort_; }
    // The port that shows the certificate for another name.
    int OtherNamePort() const { return otherNamePort_; }
    // The port that shows the expired certificate.
    int ExpiredPort() const { return expiredPort_; }

  private:
    bool TryStart(const TestCertificates& certificates, int plainPort);

    ScratchFolder folder_{"linkwise-tls-front"};
    int validPort_ = 0;
    int otherNamePort_ = 0;
    int expiredPort_ = 0;
    std::unique_ptr<ChildProcess> process_;
};
