// SPDX-License-Identifier: GPL-3.0-or-later
// The spot page download: one HTTP client per call, its result turned into an outcome and an
// error text, a socket failure into an exception.
#include "net/download_to_stream.h"

#include <utility>

#include "net/http_errors.h"

DownloadOutcome DownloadToStream(const HttpUrl& url, std::string& stream, std::string& errorText,
                                 const HttpClientLimits& limits, EventLoop* loop) {
    // Emptied first so that an exception from the client or the GET leaves no stale error text
    // behind.
    errorText.clear();
    HttpClient client(limits, loop);
    // With NotRead, the reader ends the transfer as soon as a final status other than 200 arrives,
    // so no error body is read.
    const HttpResult result = GetAsTheProgram(client, url, stream, ErrorReplyBody::NotRead);
    return DownloadOutcomeOf(result, HttpFailureText(result, url.host), errorText);
}

HttpResult GetAsTheProgram(HttpClient& client, const HttpUrl& url, std::string& stream,
                           ErrorReplyBody errorBody) {
    client.SetUserAgent("Mozilla/5.0");
    return client.Get(url, stream, errorBody);
}

DownloadOutcome DownloadOutcomeOf(const HttpResult& result, std::string failureText,
                                  std::string& errorText) {
    errorText.clear();
    switch (result.end) {
        case HttpEnd::Page:
            return DownloadOutcome::Done;
        case HttpEnd::GivenUp:
            return DownloadOutcome::GivenUp;
        case HttpEnd::SocketFailed:
            // A socket failure escapes as an exception, for the generic error report, instead of
            // becoming error text.
            throw SocketError(result.message);
        case HttpEnd::Status:
        case HttpEnd::Certificate:
        case HttpEnd::Failed:
            break;
    }
    // Status, Certificate and Failed end here; `failureText` was worded by the caller before the
    // ending was known and is used only in this case.
    errorText = std::move(failureText);
    return DownloadOutcome::Failed;
}
