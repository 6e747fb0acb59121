// SPDX-License-Identifier: GPL-3.0-or-later
// The bands Linkwise asks the sources about, once: the band list's label, the value the legacy
// page takes (or that it does not offer the band) and wspr.live's band number of each, and the
// lookups of a row by wspr.live's number and by its label. The band list, both queries, the
// openings grid and the kept openings are made from this table; nothing else lists the bands.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The legacy page's value of a band it does not offer.
inline constexpr std::optional<std::string_view> kNotOnWsprNet = std::nullopt;

struct Band {
    // All three are needed: a row that leaves one out does not compile. A band the legacy page
    // does not offer says so with kNotOnWsprNet.
    constexpr Band(std::string_view listLabel, std::optional<std::string_view> wsprNetValue,
                   int wsprLiveNumber)
        : label(listLabel), wsprNet(wsprNetValue), wsprLive(wsprLiveNumber) {}

    std::string_view label;                   // the band list's item
    std::optional<std::string_view> wsprNet;  // the legacy page's band= value
    int wsprLive;  // wspr.live's `band` column: the band's frequency in whole MHz (LF -1, MF 0)
};

// The band list's first item, before the bands: every band.
inline constexpr std::string_view kAllBandsLabel = "All";
inline constexpr std::string_view kAllBandsWsprNet = "all";

// The bands by frequency from the lowest up, in the band list's order after "All".
inline constexpr std::array<Band, 14> kBands{{
    {"LF", "LF", -1},
    {"MF", "MF", 0},
    {"160m", "160", 1},
    {"80m", "80", 3},
    {"60m", "60", 5},
    {"40m", "40", 7},
    {"30m", "30", 10},
    {"20m", "20", 14},
    {"17m", "17", 18},
    {"15m", "15", 21},
    {"12m", "12", 24},
    {"10m", "10", 28},
    {"6m", "6", 50},
    {"4m", "4", 70},
}};

// The band of the band list's item `index`: nothing for "All" (0), for a typed band (-1) and for
// any index off the list.
constexpr std::optional<Band> BandAtListIndex(int index) {
    if (index < 1 || index > static_cast<int>(kBands.size())) {
        return std::nullopt;
    }
    return kBands[static_cast<std::size_t>(index - 1)];
}

// The band list's item of kBands[band]: the list has "All" before the bands.
constexpr int BandListIndexOf(std::size_t band) {
    return static_cast<int>(band) + 1;
}

// The row (an index of kBands) of wspr.live's band `number`; nothing for a band not in the table.
constexpr std::optional<std::size_t> BandIndexOfWsprLive(int number) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].wsprLive == number) {
            return i;
        }
    }
    return std::nullopt;
}

// The row (an index of kBands) of the band list's item `label` ("20m"); nothing for any other
// text, "All" included.
constexpr std::optional<std::size_t> BandIndexOfLabel(std::string_view label) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].label == label) {
            return i;
        }
    }
    return std::nullopt;
}
