// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the station measurement's texts, its radius list and the grid's offsets made from it.
#include "sources/station_measurement.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/margin_spread.h"

namespace {

// Indexes into kBands: LF is item 0, 40m item 5 and 20m item 7. kSending and kHearing index the
// two ways within one band's offsets.
constexpr std::size_t k20m = 7;  // kBands' index
constexpr std::size_t k40m = 5;
constexpr std::size_t kLf = 0;
constexpr std::size_t kSending = 0;
constexpr std::size_t kHearing = 1;

// Measured fills one band's figures and leaves every other band as the empty braces make it, so
// those bands count zero reporters and transmitters.
StationMeasurement Measured(std::size_t band, SideFigures sending, SideFigures hearing,
                            int radiusKm = 100) {
    StationMeasurement measurement{"K1ABC", "FN42", radiusKm, {}};
    measurement.figures[band] = {sending, hearing};
    return measurement;
}

TEST(StationOffsetTextTest, SaysEachSideAgainstTheNeighbours) {
    // Each SideFigures reads as count, shared slots, offset in dB. For example, sending {6, 40,
    // -3} becomes "6 reporters, 40 shared slots" and "3 dB below them".
    const struct {
        StationMeasurement measurement;
        std::size_t band;
        std::string text;
    } cases[] = {
        {Measured(k20m, {6, 40, -3}, {5, 21, 2}), k20m,
         "20m over the last 14 days, against stations within 100 km: sending 3 dB below them (6 "
         "reporters, 40 shared slots); hearing 2 dB above them (5 transmitters, 21 shared slots)"},
        {Measured(k40m, {4, 14, 1}, {}), k40m,
         "40m over the last 14 days, against stations within 100 km: sending: too few shared "
         "reporters (4 of 5 needed); hearing: too few shared transmitters (0 of 5 needed)"},
        {Measured(kLf, {5, 15, 0}, {1, 3, -7}, 250), kLf,
         "LF over the last 14 days, against stations within 250 km: sending as strong as them (5 "
         "reporters, 15 shared slots); hearing: too few shared transmitters (1 of 5 needed)"},
        // A band the measurement found nothing on.
        {Measured(k20m, {6, 40, -3}, {5, 21, 2}, 50), k40m,
         "40m over the last 14 days, against stations within 50 km: sending: too few shared "
         "reporters (0 of 5 needed); hearing: too few shared transmitters (0 of 5 needed)"},
        {Measured(k20m, {7, 21, 510}, {5, 1000, -510}), k20m,
         "20m over the last 14 days, against stations within 100 km: sending 510 dB above them (7 "
         "reporters, 21 shared slots); hearing 510 dB below them (5 transmitters, 1000 shared "
         "slots)"},
    };
    // The cases show these rules. A count under five is "too few" and quotes the count against 5.
    // An offset of 0 reads "as strong as them". The radius named is the measurement's own. A band
    // with no figures gives two "0 of 5" sides. Offsets as large as 510 dB are printed as they
    // are.
    for (const auto& c : cases) {
        EXPECT_EQ(StationOffsetText(c.measurement, c.band), c.text);
    }
    EXPECT_EQ(StationNotMeasuredText("wspr.live is busy"),
              "Station not measured: wspr.live is busy");
}

TEST(StationOffsetTextTest, AnOffsetIsKnownFromFiveCounted) {
    // Five counted makes an offset known: {5, 15, -4} gives -4. Four reporters give nothing even
    // with 100 shared slots, so shared slots do not count towards the five.
    EXPECT_EQ(KnownOffset({5, 15, -4}), -4);
    EXPECT_EQ(KnownOffset({4, 100, -4}), std::nullopt);
    EXPECT_EQ(KnownOffset({}), std::nullopt);
}

// The list holds 50, 100 and 250 km. kNeighbourStartRadius is the 100 km item, and the
// out-of-range indexes -1 and 3 also fall back to 100 km. IsNeighbourRadius accepts only those
// kilometre values.
TEST(NeighbourRadiusTest, TheListsItemsAndItsStart) {
    EXPECT_EQ(NeighbourRadiusAt(0).label, "50 km");
    EXPECT_EQ(NeighbourRadiusAt(1).km, 100);
    EXPECT_EQ(NeighbourRadiusAt(2).label, "250 km");
    EXPECT_EQ(NeighbourRadiusAt(kNeighbourStartRadius).label, "100 km");
    EXPECT_EQ(NeighbourRadiusAt(-1).km, 100);
    EXPECT_EQ(NeighbourRadiusAt(3).km, 100);
    EXPECT_TRUE(IsNeighbourRadius(250));
    EXPECT_FALSE(IsNeighbourRadius(0));
    EXPECT_FALSE(IsNeighbourRadius(101));
}

// Own power 50 dBm, own gain 3 dB, spot gain 1 dB, WSPR (-27): the typed offset is 79; a measured
// side takes the place of both gains: 50 + measured + 27.
TEST(StationOffsetsForTest, AKnownSideTakesTheTypedGainsPlaceInItsWay) {
    Station typed;
    typed.txPower = 50;
    typed.txGain = 3;
    typed.spotGain = 1;
    typed.threshold = -27;
    const std::optional<int64_t> offset = MarginOffsetOf(typed);
    ASSERT_EQ(offset, 79);
    const std::optional<StationMeasurement> measured = Measured(k20m, {6, 40, -3}, {4, 12, 9});

    // Sending on 20m has six reporters and offset -3, so its margin is 50 + (-3) + 27 = 74, and
    // the measured value -3 is kept beside it.
    const StationOffsets used = StationOffsetsFor(typed, offset, measured, true);
    EXPECT_EQ(used[k20m][kSending].margin, 74);
    EXPECT_EQ(used[k20m][kSending].measured, -3);
    // Four transmitters are too few: hearing keeps the typed gains.
    EXPECT_EQ(used[k20m][kHearing].margin, 79);
    EXPECT_EQ(used[k20m][kHearing].measured, std::nullopt);
    // The measurement holds no 40m figures, so both of that band's ways keep the typed 79.
    EXPECT_EQ(used[k40m][kSending].margin, 79);
    EXPECT_EQ(used[k40m][kSending].measured, std::nullopt);

    // Passing false as the last argument, or giving no measurement, leaves every way of every band
    // at the typed 79 with nothing measured, whatever the measurement holds.
    for (const StationOffsets& typedOnly : {StationOffsetsFor(typed, offset, measured, false),
                                            StationOffsetsFor(typed, offset, std::nullopt, true)}) {
        for (const auto& ways : typedOnly) {
            for (const WayOffset& way : ways) {
                EXPECT_EQ(way.margin, 79);
                EXPECT_EQ(way.measured, std::nullopt);
            }
        }
    }
    // No requirement, no margin, and so nothing measured either.
    Station unknownMode = typed;
    // Without a threshold, MarginOffsetOf gives no offset, so nullopt goes in. Even 20m sending,
    // which has six reporters, then gets neither a margin nor a measured value.
    unknownMode.threshold.reset();
    for (const auto& ways : StationOffsetsFor(unknownMode, std::nullopt, measured, true)) {
        for (const WayOffset& way : ways) {
            EXPECT_EQ(way.margin, std::nullopt);
            EXPECT_EQ(way.measured, std::nullopt);
        }
    }
}

}  // namespace
