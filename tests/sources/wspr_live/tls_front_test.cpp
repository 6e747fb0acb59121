// SPDX-License-Identifier: GPL-3.0-or-later
// The program's HTTP client over TLS, through the test server's TLS front under wspr.live's name:
// the valid certificate verifies against the test CA, the other two fail for their own reason,
// and without the test CA the system's store knows none of them.
#include <gtest/gtest.h>

#include <string>

#include "net/http_client.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/test_certificates.h"
#include "support/clickhouse/tls_front.h"

namespace {

const HttpUrl kSelectOne{"https", "db1.wspr.live", 443, "/?query=SELECT%201"};

// The page, or the certificate's refusal as "refused: <message>".
std::string AskThrough(int port, const std::string& authority) {
    HttpClient client;
    client.ConnectForTestsTo("127.0.0.1:" + std::to_string(port));
    if (!authority.empty()) {
        client.TrustAuthorityForTests(authority);
    }
    std::string page;
    const HttpResult result = client.Get(kSelectOne, page);
    if (result.end == HttpEnd::Certificate) {
        EXPECT_FALSE(result.requestSent);
        EXPECT_EQ(HttpFailureText(result, kSelectOne.host),
                  "The certificate of db1.wspr.live could not be verified: " + result.message);
        return "refused: " + result.message;
    }
    EXPECT_EQ(result.end, HttpEnd::Page);
    EXPECT_TRUE(result.requestSent);
    return page;
}

TEST(WsprLiveTlsFrontTest, OnlyTheValidCertificateIsTakenAndOnlyWithTheTestAuthority) {
    const ClickHouseServer server;
    const TestCertificates certificates;
    const TlsFront front(certificates, server.HttpPort());
    const std::string authority = ReadTextFile(certificates.CaFile());

    EXPECT_EQ(AskThrough(front.ValidPort(), authority), "1\n");

    const std::string otherName = AskThrough(front.OtherNamePort(), authority);
    EXPECT_EQ(otherName.rfind("refused: ", 0), 0u) << otherName;
    EXPECT_NE(otherName.find("db1.wspr.live"), std::string::npos) << otherName;

    const std::string expired = AskThrough(front.ExpiredPort(), authority);
    EXPECT_EQ(expired.rfind("refused: ", 0), 0u) << expired;
    EXPECT_NE(expired.find("expired"), std::string::npos) << expired;

    const std::string untrusted = AskThrough(front.ValidPort(), "");
    EXPECT_EQ(untrusted.rfind("refused: ", 0), 0u) << untrusted;
}

}  // namespace
