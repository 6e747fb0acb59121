// SPDX-License-Identifier: GPL-3.0-or-later
// My station's owner: one word to each listener per change, the offset worked out with it.
#include "calc/station_owner.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

Station Start() {
    Station station;
    station.txPower = 50;
    station.txGain = 2;
    station.spotGain = 1;
    station.mode = "SSB";
    station.threshold = 10;
    return station;
}

TEST(StationOwner, EachChangeReachesEveryListenerOnceWithTheOffsetUpToDate) {
    StationOwner owner(Start());
    EXPECT_EQ(owner.MarginOffset(), std::optional<int64_t>(50 + 2 - 1 - 10));
    int heardA = 0;
    int heardB = 0;
    std::optional<int64_t> offsetHeard;
    const auto a = owner.Listen([&] {
        ++heardA;
        offsetHeard = owner.MarginOffset();
    });
    const auto b = owner.Listen([&] { ++heardB; });
    owner.Change([](Station& s) { s.txPower = 40; });
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
    EXPECT_EQ(offsetHeard, std::optional<int64_t>(40 + 2 - 1 - 10));
    // The same station again is no change.
    owner.Set(owner.Get());
    owner.Change([](Station& s) { s.txPower = 40; });
    EXPECT_EQ(heardA, 1);
    // A mode without a threshold has no offset.
    owner.Change([](Station& s) { s.threshold.reset(); });
    EXPECT_EQ(heardB, 2);
    EXPECT_EQ(owner.MarginOffset(), std::nullopt);
}

TEST(StationOwner, AListenerThatGoesHearsNoMore) {
    StationOwner owner(Start());
    int heard = 0;
    {
        const auto listening = owner.Listen([&] { ++heard; });
        owner.Change([](Station& s) { s.callsign = "K1ABC"; });
    }
    owner.Change([](Station& s) { s.callsign = "K1ABD"; });
    EXPECT_EQ(heard, 1);
}

}  // namespace
