// SPDX-License-Identifier: GPL-3.0-or-later
// The TLS front of the test server and its certificates are what the refusal tests take them
// for: the valid one verifies against the test CA, the other two fail for their own reason.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/test_certificates.h"
#include "support/clickhouse/tls_front.h"

namespace {

TestHttpReply AskThrough(const TestCertificates& certificates, int port) {
    TestHttpRequest request;
    request.url = "https://db1.wspr.live/?query=SELECT%201";
    request.caFile = certificates.CaFile();
    request.connectTo = "db1.wspr.live:443:127.0.0.1:" + std::to_string(port);
    return TestHttp(request);
}

TEST(WsprLiveTlsFrontTest, ServesTheValidCertificateAndTheTwoThatMustBeRefused) {
    const ClickHouseServer server;
    const TestCertificates certificates;
    const TlsFront front(certificates, server.HttpPort());

    const TestHttpReply valid = AskThrough(certificates, front.ValidPort());
    EXPECT_EQ(valid.curlCode, CURLE_OK) << valid.error;
    EXPECT_EQ(valid.status, 200);
    EXPECT_EQ(valid.body, "1\n");

    const TestHttpReply otherName = AskThrough(certificates, front.OtherNamePort());
    EXPECT_EQ(otherName.curlCode, CURLE_PEER_FAILED_VERIFICATION) << otherName.error;
    EXPECT_NE(otherName.error.find("db1.wspr.live"), std::string::npos) << otherName.error;

    const TestHttpReply expired = AskThrough(certificates, front.ExpiredPort());
    EXPECT_EQ(expired.curlCode, CURLE_PEER_FAILED_VERIFICATION) << expired.error;
    EXPECT_NE(expired.error.find("expired"), std::string::npos) << expired.error;

    // Without the test CA, the system's store knows none of them.
    TestHttpRequest untrusted;
    untrusted.url = "https://db1.wspr.live/?query=SELECT%201";
    untrusted.connectTo = "db1.wspr.live:443:127.0.0.1:" + std::to_string(front.ValidPort());
    EXPECT_EQ(TestHttp(untrusted).curlCode, CURLE_PEER_FAILED_VERIFICATION);
}

}  // namespace
