// SPDX-License-Identifier: GPL-3.0-or-later
// A real ClickHouse server for tests: Debian's clickhouse-server, run on a free loopback port with
// a data folder and a small configuration of its own, stopped and removed by the destructor. It
// serves plain HTTP only; TlsFront puts TLS in front of it. Nothing here knows of GTK.
#pragma once

#include <memory>
#include <string>

#include "support/clickhouse/child_process.h"
#include "support/clickhouse/test_http.h"

class ClickHouseServer {
  public:
    // Starts the server and waits until it answers a query; throws with the server's log when it
    // does not within the time limit. A port taken by another program is tried again with a new
    // one.
    ClickHouseServer();
    ~ClickHouseServer();
    ClickHouseServer(const ClickHouseServer&) = delete;
    ClickHouseServer& operator=(const ClickHouseServer&) = delete;

    int HttpPort() const { return port_; }

    // GET http://127.0.0.1:<port><target>, as the program's request would ask.
    TestHttpReply Get(const std::string& target) const;

    // Runs one statement (sent as the POST body), with `data` after it for an INSERT; throws with
    // the server's explanation unless it answers 200.
    std::string Run(const std::string& statement, const std::string& data = {}) const;

  private:
    bool TryStart();

    ScratchFolder folder_{"linkwise-clickhouse"};
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};
