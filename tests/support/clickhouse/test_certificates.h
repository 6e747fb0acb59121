// SPDX-License-Identifier: GPL-3.0-or-later
// A certificate authority made by the test for the test, with server certificates for TLS tests:
// one for db1.wspr.live, one for another name and one that has expired. Made with the openssl
// program into a scratch folder that goes with the object. No program trusts this CA unless a
// test hands it the CA file.
#pragma once

#include <string>

#include "support/clickhouse/child_process.h"

struct CertificateFiles {
    std::string certificate;
    std::string key;
};

class TestCertificates {
  public:
    TestCertificates();

    const std::string& CaFile() const { return caFile_; }
    // For db1.wspr.live, valid for two days from now.
    const CertificateFiles& Valid() const { return valid_; }
    // Valid but for another name, other.example.org.
    const CertificateFiles& OtherName() const { return otherName_; }
    // For db1.wspr.live, ended a day ago.
    const CertificateFiles& Expired() const { return expired_; }

  private:
    CertificateFiles Issue(const std::string& name, const std::string& dnsName, int days);
    void Openssl(const std::vector<std::string>& args);

    ScratchFolder folder_{"linkwise-test-ca"};
    std::string caFile_;
    std::string caKey_;
    CertificateFiles valid_;
    CertificateFiles otherName_;
    CertificateFiles expired_;
    int serial_ = 1;
};
