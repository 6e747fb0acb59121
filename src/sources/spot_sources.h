// SPDX-License-Identifier: GPL-3.0-or-later
// The sources Get log can ask for spots: the legacy page of the WSPR spot database and the
// wspr.live database. For the window's query fields it picks the source's request (and wspr.live's
// 30-day hours request), or says why none may go, downloads it with the source's own wording of
// failures and its rules, and turns the reply into the page buffer's lines and the spot lines. It
// shows nothing and reads no control.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/download_to_stream.h"
#include "sources/query_fields.h"
#include "sources/wspr_live/query.h"
#include "sources/wspr_live/rate.h"
#include "sources/wsprnet/query_url.h"
#include "spotlog/spot_lines.h"

// The sources, in the order of the Source list's items.
enum class SpotSource { WsprNet, WsprLive };

// The source of the Source list's item; the first for any index off the list.
SpotSource SpotSourceAt(int index);

// The query fields as Get log finds them, and the source they go to.
struct SpotQuery {
    SpotSource source = SpotSource::WsprNet;
    SpotQueryFields fields;  // band and line-count items, callsigns as typed
};

// One GET that a source agreed to send.
struct SpotRequest {
    SpotSource source = SpotSource::WsprNet;
    HttpUrl url;
};

// A downloaded reply as the window keeps it: the page buffer's lines (the reply's bytes as they
// arrived, split at their line breaks) and the spot lines read from it.
struct SpotPage {
    std::vector<std::string> lines;
    SpotLines spotLines;
};

// Where the wspr.live database is reached and what time it is. The program uses the defaults;
// tests reach a server of their own under wspr.live's name and set the clock of the rate rule.
struct WsprLiveAccess {
    // "address:port" the connection goes to instead of db1.wspr.live's own; empty: its own.
    std::string testAddress;
    // A certificate authority (PEM) trusted besides the system's store; empty: none.
    std::string testAuthority;
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

class SpotSources {
  public:
    explicit SpotSources(SpotDatabase wsprNet = {}, WsprLiveAccess wsprLive = {});

    // The request for `query`, or nothing with the reason in `refusal`: a band the legacy page
    // does not offer, a callsign wspr.live does not take, or its rate rule. Nothing is sent or
    // counted here.
    std::optional<SpotRequest> Request(const SpotQuery& query, std::string& refusal) const;

    // For wspr.live, the request for the last 30 days of the same conditions summed up per UTC
    // hour (BuildWsprLiveHoursRequest), or nothing with the reason in `refusal`, as Request gives
    // them: a query of its own, under the same rate rule. Nothing, with no refusal, for the legacy
    // page, which has no such query.
    std::optional<SpotRequest> HoursRequest(const SpotQuery& query, std::string& refusal) const;

    // Another wspr.live request of the program's own (the band openings) under the same rate
    // rule: nothing, with the rule's reason in `refusal`, while it holds queries back. Nothing is
    // sent or counted here.
    std::optional<SpotRequest> WsprLiveRequest(HttpUrl url, std::string& refusal) const;

    // Sends `request` and appends the reply to `page`, as DownloadToStream does, waiting in
    // `loop`. A wspr.live query counts against its rate rule when its request reached the server
    // (not when no connection or no TLS session was made); its failures are worded by
    // WsprLiveFailureText (busy, a status with the server's explanation).
    DownloadOutcome Download(const SpotRequest& request, std::string& page, std::string& errorText,
                             const HttpClientLimits& limits, EventLoop* loop);

  private:
    // The wspr.live request `build` makes of `fields`, or the reason none may go.
    std::optional<SpotRequest> WsprLiveRequestOrRefusal(HttpUrl (*build)(const SpotQueryFields&),
                                                        const SpotQueryFields& fields,
                                                        std::string& refusal) const;

    SpotDatabase wsprNet_;
    WsprLiveAccess wsprLive_;
    WsprLiveRateRule wsprLiveRate_;
};

// The page buffer's lines and the spot lines of a reply from `source`.
SpotPage ReadSpotPage(SpotSource source, std::string page);
