// SPDX-License-Identifier: GPL-3.0-or-later
// The spot database query URL and the escaping of the callsign fields in it.
#include "sources/wsprnet/query_url.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<std::string_view, 15> kBandValues = {
    "all", "LF", "MF", "160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6", "4"};

constexpr std::array<std::string_view, 8> kLineLimits = {"25",  "50",  "75",  "100",
                                                         "150", "200", "250", "500"};

template <std::size_t N>
std::string ValueAt(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return {};
    }
    return std::string(table[static_cast<std::size_t>(index)]);
}

// ASCII only on purpose: a locale must not decide what leaves the program
// unescaped.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendPercentEncoded(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

std::string EscapeCallsign(std::string_view text, bool keepSlash) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || (c == '/' && keepSlash)) {
            out += ch;
        } else {
            AppendPercentEncoded(out, c);
        }
    }
    return out;
}

}  // namespace

std::string BandValueAt(int index) {
    return ValueAt(kBandValues, index);
}

std::string LineLimitAt(int index) {
    return ValueAt(kLineLimits, index);
}

std::string EscapeReporterCallsign(std::string_view text) {
    return EscapeCallsign(text, /*keepSlash=*/false);
}

std::string EscapeSpottedCallsign(std::string_view text) {
    return EscapeCallsign(text, /*keepSlash=*/true);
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
