// SPDX-License-Identifier: GPL-3.0-or-later
// Each spot source's request, download and reply reading.
#include "sources/spot_sources.h"

#include <utility>

#include "sources/stream_lines.h"
#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/reply.h"
#include "sources/wspr_live/status.h"
#include "sources/wsprnet/row_extraction.h"

SpotSource SpotSourceAt(int index) {
    // Only index 1 picks wspr.live; 0, -1 and every other index fall to the legacy page.
    return index == 1 ? SpotSource::WsprLive : SpotSource::WsprNet;
}

SpotSources::SpotSources(SpotDatabase wsprNet, WsprLiveAccess wsprLive)
    : wsprNet_(std::move(wsprNet)), wsprLive_(std::move(wsprLive)) {}

std::optional<SpotRequest> SpotSources::Request(const SpotQuery& query,
                                                std::string& refusal) const {
    // Cleared first, so a request that comes back never carries a refusal left from an earlier
    // call.
    refusal.clear();
    const SpotQueryFields& fields = query.fields;
    if (query.source == SpotSource::WsprNet) {
        // Any value sent for a band the page does not offer would be a guess.
        if (const std::optional<Band> band = BandAtListIndex(fields.bandIndex)) {
            if (std::optional<std::string> why = WsprNetBandRefusal(*band)) {
                refusal = std::move(*why);
                return std::nullopt;
            }
        }
        // The legacy page has no rate rule here: its URL is built at once from the database
        // settings and the fields.
        return SpotRequest{query.source, BuildQueryUrl(wsprNet_, BandValueAt(fields.bandIndex),
                                                       LineLimitAt(fields.lineLimitIndex),
                                                       fields.spottedCall, fields.reporterCall)};
    }
    // wspr.live's builder may reject a callsign by throwing; the helper turns that into a refusal
    // and then applies the rate rule.
    return WsprLiveRequestOrRefusal(BuildWsprLiveRequest, fields, refusal);
}

std::optional<SpotRequest> SpotSources::HoursRequest(const SpotQuery& query,
                                                     std::string& refusal) const {
    refusal.clear();
    // The legacy page has no hours query, so the answer is nothing with `refusal` left empty,
    // which callers can tell apart from a refused request.
    if (query.source != SpotSource::WsprLive) {
        return std::nullopt;
    }
    return WsprLiveRequestOrRefusal(BuildWsprLiveHoursRequest, query.fields, refusal);
}

std::optional<SpotRequest> SpotSources::WsprLiveRequestOrRefusal(
    HttpUrl (*build)(const SpotQueryFields&), const SpotQueryFields& fields,
    std::string& refusal) const {
    HttpUrl request;
    // The builder reports a callsign it cannot use by throwing WsprLiveCallsignError; its message
    // becomes the refusal and the rate rule is then not consulted. Other exceptions pass on to the
    // caller.
    try {
        request = build(fields);
    } catch (const WsprLiveCallsignError& error) {
        refusal = error.what();
        return std::nullopt;
    }
    return WsprLiveRequest(std::move(request), refusal);
}

std::optional<SpotRequest> SpotSources::WsprLiveRequest(HttpUrl url, std::string& refusal) const {
    refusal.clear();
    // A wait of 0 seconds lets the query go; any other wait refuses with a message giving the
    // seconds. Checking does not count the query: only Download does.
    if (const int seconds = wsprLiveRate_.SecondsToWait(wsprLive_.now())) {
        refusal = WsprLiveRateMessage(seconds);
        return std::nullopt;
    }
    return SpotRequest{SpotSource::WsprLive, std::move(url)};
}

DownloadOutcome SpotSources::Download(const SpotRequest& request, std::string& page,
                                      std::string& errorText, const HttpClientLimits& limits,
                                      EventLoop* loop) {
    if (request.source == SpotSource::WsprNet) {
        // The legacy page goes through DownloadToStream alone; only wspr.live uses the client set
        // up below and the rate counter.
        return DownloadToStream(request.url, page, errorText, limits, loop);
    }
    HttpClient client(limits, loop);
    // With both test fields empty the client connects to wspr.live's own host and trusts only the
    // system's store.
    if (!wsprLive_.testAddress.empty()) {
        client.ConnectForTestsTo(wsprLive_.testAddress);
    }
    if (!wsprLive_.testAuthority.empty()) {
        client.TrustAuthorityForTests(wsprLive_.testAuthority);
    }
    errorText.clear();
    // The clock is read before sending, so the count records when the query went out rather than
    // when its reply ended.
    const auto sentAt = wsprLive_.now();
    const HttpResult result =
        GetAsTheProgram(client, request.url, page, ErrorReplyBody::FirstLineRead);
    // Only a query that reached the server counts, whatever its answer.
    if (result.requestSent) {
        wsprLiveRate_.Count(sentAt);
    }
    return DownloadOutcomeOf(result, WsprLiveFailureText(result), errorText);
}

SpotPage ReadSpotPage(SpotSource source, std::string page) {
    SpotPage read;
    if (source == SpotSource::WsprLive) {
        // The reply is read twice, for the spot lines and for the page buffer's lines, so `page`
        // is kept whole for both.
        read.spotLines = SpotLinesFromWsprLiveReply(page);
        read.lines = SplitStreamLines(page);
    } else {
        // One pass over the bytes finds the rows, without a string per line; then the bytes
        // become the page buffer's lines and are let go.
        read.spotLines = ExtractSpotLinesFromPage(page);
        // std::exchange moves the bytes into a temporary that lives through the split and is freed
        // right after, leaving `page` empty.
        read.lines = SplitStreamLines(std::exchange(page, {}));
    }
    return read;
}
