// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a private ClickHouse server for the real-engine tests.
#include "support/clickhouse/clickhouse_server.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

// A loaded CI machine may take a while; here it answers after about 0.2 s.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr int kPortTries = 5;

// The server names itself by its folder in every reply, so a test knows it talks to its own
// server and not to another test's that took the port first.
std::string DisplayNameHeader(const std::string& folder) {
    return "X-ClickHouse-Server-Display-Name: " + folder + "\r\n";
}

std::string ConfigXml(const std::string& folder, int port) {
    // Only the HTTP port: no native, interserver or TLS port to collide with anything. Times are
    // written in UTC, as wspr.live writes them. The caches are kept small: the tables hold a few
    // rows.
    return "<?xml version=\"1.0\"?>\n"
           "<yandex>\n"
           "  <logger><level>warning</level><console>1</console></logger>\n"
           "  <display_name>" +
           folder +
           "</display_name>\n"
           "  <listen_host>127.0.0.1</listen_host>\n"
           "  <http_port>" +
           std::to_string(port) +
           "</http_port>\n"
           "  <path>" +
           folder +
           "/data/</path>\n"
           "  <tmp_path>" +
           folder +
           "/data/tmp/</tmp_path>\n"
           "  <user_files_path>" +
           folder +
           "/data/user_files/</user_files_path>\n"
           "  <users_config>" +
           folder +
           "/users.xml</users_config>\n"
           "  <default_profile>default</default_profile>\n"
           "  <default_database>default</default_database>\n"
           "  <timezone>UTC</timezone>\n"
           "  <mark_cache_size>16777216</mark_cache_size>\n"
           "  <uncompressed_cache_size>16777216</uncompressed_cache_size>\n"
           "</yandex>\n";
}

constexpr const char* kUsersXml =
    "<?xml version=\"1.0\"?>\n"
    "<yandex>\n"
    "  <profiles><default></default></profiles>\n"
    "  <users><default><password></password><networks><ip>127.0.0.1</ip></networks>\n"
    "    <profile>default</profile><quota>default</quota></default></users>\n"
    "  <quotas><default></default></quotas>\n"
    "</yandex>\n";

}  // namespace

ClickHouseServer::ClickHouseServer() {
    WriteTextFile(folder_ / "users.xml", kUsersXml);
    for (int i = 0; i < kPortTries; ++i) {
        if (TryStart()) {
            return;
        }
    }
    throw std::runtime_error("clickhouse-server did not start:\n" +
                             ReadTextFile(folder_ / "server.log"));
}

ClickHouseServer::~ClickHouseServer() = default;

bool ClickHouseServer::TryStart() {
    process_.reset();
    std::filesystem::remove_all(folder_ / "data");
    port_ = FreeLoopbackPort();
    const std::string config = folder_ / "config.xml";
    WriteTextFile(config, ConfigXml(folder_.Path(), port_));
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LINKWISE_CLICKHOUSE_SERVER, "--config-file=" + config},
        folder_ / "server.log");
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const TestHttpReply reply = Get("/?query=SELECT%201");
        if (reply.curlCode == 0 && reply.status == 200 && reply.body == "1\n") {
            return reply.headers.find(DisplayNameHeader(folder_.Path())) != std::string::npos;
        }
        if (!process_->Running()) {
            // Most likely the port was taken in the meantime: the log says so.
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("clickhouse-server did not answer within the time limit:\n" +
                             ReadTextFile(folder_ / "server.log"));
}

TestHttpReply ClickHouseServer::Get(const std::string& target) const {
    TestHttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port_) + target;
    return TestHttp(request);
}

std::string ClickHouseServer::Run(const std::string& statement, const std::string& data) const {
    TestHttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port_) + "/";
    request.post = true;
    request.body = statement;
    if (!data.empty()) {
        request.body += '\n';
        request.body += data;
    }
    const TestHttpReply reply = TestHttp(request);
    if (reply.curlCode != 0 || reply.status != 200) {
        throw std::runtime_error("ClickHouse refused \"" + statement + "\" (" + reply.error +
                                 ", status " + std::to_string(reply.status) + "): " + reply.body);
    }
    return reply.body;
}
