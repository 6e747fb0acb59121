// SPDX-License-Identifier: GPL-3.0-or-later
// The servers a window test asks as wspr.live: a test CA, a real ClickHouse server with
// wspr.live's table and the test's rows, and the fake spot server for the replies ClickHouse does
// not give on demand (429, a scripted body, a reply held back), each behind a TLS front that shows
// a certificate for wspr.live's name. Made once for the tests of a binary; it drives no window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/test_certificates.h"
#include "support/clickhouse/tls_front.h"
#include "support/clickhouse/wspr_rx_table.h"
#include "support/net/fake_spot_server.h"

struct WsprLiveServers {
    // Starts them all, with `rows` in the table.
    explicit WsprLiveServers(const std::vector<WsprRxRow>& rows);

    TestCertificates certificates;
    ClickHouseServer clickHouse;
    std::unique_ptr<TlsFront> clickHouseFront;
    FakeSpotServer fake;
    std::unique_ptr<TlsFront> fakeFront;
    // The CA's certificate (PEM), for the program to trust.
    std::string authority = ReadTextFile(certificates.CaFile());
};
