// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reading of whatever bytes the spot database sends back, fed in pieces as a socket
// would hand them over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "spotlog/http_errors.h"
#include "spotlog/http_reply_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Small limits, so replies over them are tried too.
constexpr HttpReplyLimits kLimits{256, 1024};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pieces' size follows from the input's, so replies are read split at many places.
    const std::size_t piece = size % 17 + 1;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    std::string body;
    HttpReplyReader reader(body, kLimits);
    try {
        bool wantsMore = true;
        for (std::size_t at = 0; at < reply.size() && wantsMore; at += piece) {
            wantsMore = reader.Feed(reply.substr(at, piece));
        }
        if (wantsMore) {
            reader.EndOfStream();
        }
        Check(reader.Complete());
        // The body is at most what was sent, and never more than the limit.
        Check(body.size() <= reply.size());
        Check(body.size() <= kLimits.maxBodyBytes);
    } catch (const HttpClientError& error) {
        Check(std::string_view(error.what()).size() > 0);
    }
    return 0;
}
