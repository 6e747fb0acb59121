// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the band table: each band once, and the band list's items finding their rows.
#include "sources/bands.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

// A row copied for a new band and left half edited asks one source for the wrong band.
TEST(BandsTest, NoTwoBandsShareALabelOrAValueOfEitherSource) {
    std::set<std::string_view> labels{kAllBandsLabel};
    std::set<std::string_view> wsprNetValues{kAllBandsWsprNet};
    std::set<int> wsprLiveNumbers;
    for (const Band& band : kBands) {
        EXPECT_TRUE(labels.insert(band.label).second) << band.label;
        if (band.wsprNet) {
            EXPECT_TRUE(wsprNetValues.insert(*band.wsprNet).second) << band.label;
        }
        EXPECT_TRUE(wsprLiveNumbers.insert(band.wsprLive).second) << band.label;
    }
}

// The band list and the grid go up in frequency; wspr.live's band number is the band's frequency
// in whole MHz, LF -1 and MF 0 below the rest.
TEST(BandsTest, TheRowsGoUpInFrequency) {
    for (std::size_t i = 1; i < kBands.size(); ++i) {
        EXPECT_LT(kBands[i - 1].wsprLive, kBands[i].wsprLive)
            << kBands[i - 1].label << " before " << kBands[i].label;
    }
}

TEST(BandsTest, TheListsItemsAfterAllAreTheRowsInOrder) {
    EXPECT_FALSE(BandAtListIndex(-1));
    EXPECT_FALSE(BandAtListIndex(0));
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        const std::optional<Band> band = BandAtListIndex(static_cast<int>(i) + 1);
        ASSERT_TRUE(band) << i;
        EXPECT_EQ(band->label, kBands[i].label);
    }
    EXPECT_FALSE(BandAtListIndex(static_cast<int>(kBands.size()) + 1));
}

TEST(BandsTest, EachRowIsFoundByItsWsprLiveNumberAndByItsLabelAndNothingElseIs) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        EXPECT_EQ(BandIndexOfWsprLive(kBands[i].wsprLive), i) << kBands[i].label;
        EXPECT_EQ(BandIndexOfLabel(kBands[i].label), i) << kBands[i].label;
    }
    EXPECT_FALSE(BandIndexOfWsprLive(432));
    EXPECT_FALSE(BandIndexOfWsprLive(-2));
    EXPECT_FALSE(BandIndexOfLabel(kAllBandsLabel));
    EXPECT_FALSE(BandIndexOfLabel("20M"));
    EXPECT_FALSE(BandIndexOfLabel(""));
}

}  // namespace
