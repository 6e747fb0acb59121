// Fuzzes the download's handling of whatever bytes the spot database sends back, over loopback.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spotlog/download_to_stream.h"
#include "spotlog/http_client.h"
#include "spotlog/query_url.h"
#include "support/net/fake_spot_server.h"

namespace {

using namespace std::chrono_literals;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One server for the whole run: a fresh one per input would spend the time on
// threads and sockets instead of on the client.
FakeSpotServer& Server() {
    static FakeSpotServer server;
    return server;
}

// Short, so an input that keeps the client waiting costs little. The body
// limit is below the largest input, so replies over it are tried too.
HttpClientLimits FuzzLimits() {
    HttpClientLimits limits;
    limits.connectTimeout = 1000ms;
    limits.stallTimeout = 200ms;
    limits.maxBodyBytes = 1024;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeSpotServer& server = Server();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    server.Reply(reply, FakeSpotServer::After::Close);
    const std::string url =
        BuildQueryUrl(server.Database(), BandValueAt(0), LineLimitAt(3), "", "qq9zz/2");

    std::string stream;
    std::string errorText;
    try {
        if (DownloadToStream(url, stream, errorText, FuzzLimits())) {
            // The body is at most what was sent, and never more than the limit.
            Check(errorText.empty());
            Check(stream.size() <= reply.size());
            Check(stream.size() <= FuzzLimits().maxBodyBytes);
        } else {
            Check(!errorText.empty());
            Check(stream.empty());
        }
    } catch (const SocketError&) {
        Check(stream.empty());
    }
    return 0;
}
