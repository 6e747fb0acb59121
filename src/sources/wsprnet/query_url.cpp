// SPDX-License-Identifier: GPL-3.0-or-later
// The spot database query URL and the escaping of the callsign fields in it.
#include "sources/wsprnet/query_url.h"

#include "text/percent_encoding.h"

std::string BandValueAt(int index) {
    if (index == 0) {
        return std::string(kAllBandsWsprNet);
    }
    const std::optional<Band> band = BandAtListIndex(index);
    // An index past the list gives no band, and a band with no legacy page value gives the empty
    // text.
    return band ? std::string(band->wsprNet.value_or("")) : std::string();
}

std::optional<std::string> WsprNetBandRefusal(const Band& band) {
    if (band.wsprNet) {
        return std::nullopt;
    }
    return "The legacy WSPRnet page does not offer the " + std::string(band.label) +
           " band; choose wspr.live as the source";
}

std::string EscapeReporterCallsign(std::string_view text) {
    return PercentEncode(text);
}

std::string EscapeSpottedCallsign(std::string_view text) {
    // The only difference from the reporter field is that "/" is kept here. For example, "qq9zz/2"
    // stays as it is here but becomes "qq9zz%2F2" as a reporter.
    return PercentEncode(text, "/");
}

HttpUrl BuildQueryUrl(const SpotDatabase& db, std::string_view band, std::string_view limit,
                      std::string_view spottedCall, std::string_view reporterCall) {
    // The target starts with the fixed path and the first key. Band and limit are appended without
    // any escaping, so they must already be URL-safe.
    HttpUrl url{"http", db.host, db.port, "/olddb?mode=html&band="};
    url.target += band;
    url.target += "&limit=";
    url.target += limit;
    url.target += "&findcall=";
    url.target += EscapeSpottedCallsign(spottedCall);
    url.target += "&findreporter=";
    url.target += EscapeReporterCallsign(reporterCall);
    url.target += "&sort=date";
    return url;
}
