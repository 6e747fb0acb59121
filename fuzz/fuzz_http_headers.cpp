// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the status line and header rules with whatever lines a server sends, as libcurl hands
// them over: one complete line at a time, interim replies and trailers included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/http_errors.h"
#include "net/http_header_rules.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A small limit, so headers over it are tried too.
constexpr std::size_t kMaxHeaderBytes = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    HttpHeaderRules rules(kMaxHeaderBytes);
    try {
        while (!reply.empty()) {
            const std::size_t end = reply.find('\n');
            const std::size_t take = end == std::string_view::npos ? reply.size() : end + 1;
            rules.Line(reply.substr(0, take));
            reply.remove_prefix(take);
        }
        // A final status is 101 or from 200 to 999 (status codes below 100 are refused, the other
        // 1xx are interim); ended headers belong to a final reply.
        const int status = rules.FinalStatus();
        Check(status == 0 || status == 101 || (status >= 200 && status <= 999));
        Check(!rules.HeadersEnded() || rules.FinalStatus() != 0);
    } catch (const HttpClientError& error) {
        Check(std::string_view(error.what()).size() > 0);
    }
    return 0;
}
