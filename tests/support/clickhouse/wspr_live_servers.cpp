// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the servers a window test asks as wspr.live.
#include "support/clickhouse/wspr_live_servers.h"

WsprLiveServers::WsprLiveServers(const std::vector<WsprRxRow>& rows) {
    CreateWsprRxTable(clickHouse);
    InsertWsprRxRows(clickHouse, rows);
    clickHouseFront = std::make_unique<TlsFront>(certificates, clickHouse.HttpPort());
    fakeFront = std::make_unique<TlsFront>(certificates, fake.Port());
}
