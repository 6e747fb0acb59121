// SPDX-License-Identifier: GPL-3.0-or-later
// The test CA and its server certificates, made with the openssl program.
#include "support/clickhouse/test_certificates.h"

#include <stdexcept>

namespace {

// Elliptic-curve keys: made in moments, unlike RSA ones.
const std::vector<std::string> kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                                          "-nodes"};

}  // namespace

TestCertificates::TestCertificates() {
    caFile_ = folder_ / "ca.crt";
    caKey_ = folder_ / "ca.key";
    std::vector<std::string> ca = {"req", "-x509"};
    ca.insert(ca.end(), kNewKey.begin(), kNewKey.end());
    ca.insert(ca.end(),
              {"-keyout", caKey_, "-out", caFile_, "-subj", "/CN=Linkwise test CA", "-days", "2"});
    Openssl(ca);
    valid_ = Issue("valid", "db1.wspr.live", 2);
    otherName_ = Issue("other-name", "other.example.org", 2);
    // A negative validity puts the end a day before the start (now): expired, but signed by the
    // CA and for the right name, so the date alone refuses it.
    expired_ = Issue("expired", "db1.wspr.live", -1);
}

CertificateFiles TestCertificates::Issue(const std::string& name, const std::string& dnsName,
                                         int days) {
    CertificateFiles files{folder_ / (name + ".crt"), folder_ / (name + ".key")};
    const std::string request = folder_ / (name + ".csr");
    const std::string extensions = folder_ / (name + ".ext");
    WriteTextFile(extensions, "subjectAltName=DNS:" + dnsName + "\n");
    std::vector<std::string> req = {"req", "-new"};
    req.insert(req.end(), kNewKey.begin(), kNewKey.end());
    req.insert(req.end(), {"-keyout", files.key, "-out", request, "-subj", "/CN=" + dnsName});
    Openssl(req);
    Openssl({"x509", "-req", "-in", request, "-CA", caFile_, "-CAkey", caKey_, "-set_serial",
             std::to_string(++serial_), "-days", std::to_string(days), "-extfile", extensions,
             "-out", files.certificate});
    return files;
}

void TestCertificates::Openssl(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {LINKWISE_OPENSSL};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string log = folder_ / "openssl.log";
    if (RunToEnd(argv, log) != 0) {
        throw std::runtime_error("openssl " + args.front() + " failed:\n" + ReadTextFile(log));
    }
}
