// SPDX-License-Identifier: GPL-3.0-or-later
// The spot database query URL and the escaping of the callsign fields in it.
#include "sources/wsprnet/query_url.h"

#include <array>
#include <cstddef>

#include "text/percent_encoding.h"

namespace {

constexpr std::array<std::string_view, 15> kBandValues = {
    "all", "LF", "MF", "160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6", "4"};

template <std::size_t N>
std::string ValueAt(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return {};
    }
    return std::string(table[static_cast<std::size_t>(index)]);
}

}  // namespace

std::string BandValueAt(int index) {
    return ValueAt(kBandValues, index);
}

std::string EscapeReporterCallsign(std::string_view text) {
    return PercentEncode(text);
}

std::string EscapeSpottedCallsign(std::string_view text) {
    return PercentEncode(text, "/");
}

HttpUrl BuildQueryUrl(const SpotDatabase& db, std::string_view band, std::string_view limit,
                      std::string_view spottedCall, std::string_view reporterCall) {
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
