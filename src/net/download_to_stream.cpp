// SPDX-License-Identifier: GPL-3.0-or-later
// The spot page download: one HTTP client per call, its own failures turned into an error text,
// everything else left to the caller.
#include "net/download_to_stream.h"

DownloadOutcome DownloadToStream(const HttpUrl& url, std::string& stream, std::string& errorText,
                                 const HttpClientLimits& limits, EventLoop* loop) {
    HttpClient client(limits, loop);
    return DownloadToStream(client, url, stream, errorText,
                            {ErrorReplyBody::NotRead, [](const HttpClientError& error) {
                                 return std::string(error.what());
                             }});
}

DownloadOutcome DownloadToStream(HttpClient& client, const HttpUrl& url, std::string& stream,
                                 std::string& errorText, const DownloadWording& wording) {
    errorText.clear();
    client.AddHeader("User-Agent", "Mozilla/5.0");
    try {
        return client.Get(url, stream, wording.errorBody) ? DownloadOutcome::Done
                                                          : DownloadOutcome::GivenUp;
    } catch (const HttpClientError& error) {
        errorText = wording.word(error);
        return DownloadOutcome::Failed;
    }
}
