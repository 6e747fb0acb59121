// SPDX-License-Identifier: GPL-3.0-or-later
// The link arithmetic, the margin boundaries of the verdict and the texts.
#include "calc/link_calculation.h"

#include <gtest/gtest.h>

#include <ostream>

#include "calc/required_snr.h"

namespace {

// The worked example: reported -15 dB at the spot's power 37 and ours 50, gains 0, gives a
// calculated SNR of -15 + (50 - 37) = -2.
LinkState StartValues() {
    LinkState state;
    state.ReportedSnr = -15;
    state.SpotTxPower = 37;
    state.TxPower = 50;
    state.TxGain = 0;
    state.SpotGain = 0;
    return state;
}

// One mode's row: its required SNR, the margin -2 minus that gives, and the text and verdict of
// that margin.
struct ModeCase {
    const char* mode;
    int required;
    int margin;
    const char* text;
    Verdict verdict;
};

// Names a failing case in gtest's output by its mode.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.mode;
}

class WorkedExample : public testing::TestWithParam<ModeCase> {};

// Margin is calculated minus required: for WSPR -2 - (-27) = 25, for SSB -2 - 10 = -12.
TEST_P(WorkedExample, GivesTheMarginTextAndVerdictOfEachMode) {
    LinkState state = StartValues();
    state.RequiredSnr = GetParam().required;
    const int margin = CalculateMargin(state);
    EXPECT_EQ(state.CalculatedSnr, -2);
    EXPECT_EQ(margin, GetParam().margin);
    EXPECT_EQ(CalculatedSnrText(GetParam().mode, margin), GetParam().text);
    EXPECT_EQ(VerdictForMargin(margin), GetParam().verdict);
}

// The last argument makes each case's name end in its mode.
INSTANTIATE_TEST_SUITE_P(
    StartValues, WorkedExample,
    testing::Values(ModeCase{"WSPR", -27, 25, "Calculated SNR for WSPR: 25dB", Verdict::Yes},
                    ModeCase{"JT65", -24, 22, "Calculated SNR for JT65: 22dB", Verdict::Yes},
                    ModeCase{"Olivia", -17, 15, "Calculated SNR for Olivia: 15dB", Verdict::Yes},
                    ModeCase{"PSK31", -7, 5, "Calculated SNR for PSK31: 5dB", Verdict::Maybe},
                    ModeCase{"CW", -1, -1, "Calculated SNR for CW: -1dB", Verdict::No},
                    ModeCase{"RTTY", 5, -7, "Calculated SNR for RTTY: -7dB", Verdict::No},
                    ModeCase{"SSB", 10, -12, "Calculated SNR for SSB: -12dB", Verdict::No}),
    [](const auto& info) { return std::string(info.param.mode); });

// Below 0 is No, 0 to 5 Maybe, 6 and above Yes.
TEST(Verdict, MarginBoundaries) {
    const struct {
        int margin;
        Verdict verdict;
    } cases[] = {{-27, Verdict::No},  {-1, Verdict::No}, {0, Verdict::Maybe}, {1, Verdict::Maybe},
                 {5, Verdict::Maybe}, {6, Verdict::Yes}, {70, Verdict::Yes}};
    for (const auto& c : cases) {
        EXPECT_EQ(VerdictForMargin(c.margin), c.verdict) << "margin " << c.margin;
    }
}

// Equal powers and equal gains cancel, leaving the reported SNR as it was.
TEST(LinkCalculation, EqualStationsGiveTheReportedSnr) {
    LinkState state = StartValues();
    state.TxPower = state.SpotTxPower = 23;
    state.TxGain = state.SpotGain = 6;
    CalculateMargin(state);
    EXPECT_EQ(state.CalculatedSnr, state.ReportedSnr);
}

// Our gain 3 against the spot's 2 adds 1 dB, and 1 more of power adds another: a dB of gain counts
// like a dB of power.
TEST(LinkCalculation, GainsCountLikePower) {
    LinkState state = StartValues();
    state.RequiredSnr = -1;
    const int before = CalculateMargin(state);
    state.TxGain = 3;
    state.SpotGain = 2;
    EXPECT_EQ(CalculateMargin(state), before + 1);
    state.TxPower += 1;
    EXPECT_EQ(CalculateMargin(state), before + 2);
}

// The start text holds two spaces before the mode, and the test expects exactly that.
TEST(LinkCalculation, RequiredSnrTexts) {
    EXPECT_EQ(RequiredSnrStartText("WSPR", -27), "Required SNR for  WSPR: -27dB");
    EXPECT_EQ(RequiredSnrText(10), "Required SNR: 10dB");
    EXPECT_EQ(RequiredSnrUnknownText(), "Required SNR: unknown");
    EXPECT_EQ(CalculatedSnrUnknownModeText("FT8"), "Calculated SNR for FT8: unknown mode");
}

// ModeNames, the index lookup and the name lookup agree in one order of seven modes.
TEST(RequiredSnr, EachModeByIndexAndByName) {
    const struct {
        int index;
        const char* name;
        int required;
    } modes[] = {{0, "WSPR", -27}, {1, "JT65", -24}, {2, "Olivia", -17}, {3, "PSK31", -7},
                 {4, "CW", -1},    {5, "RTTY", 5},   {6, "SSB", 10}};
    for (const auto& m : modes) {
        EXPECT_EQ(ModeNames[m.index], m.name);
        EXPECT_EQ(RequiredSnrAt(m.index), m.required) << m.name;
        EXPECT_EQ(RequiredSnrForName(m.name), m.required) << m.name;
    }
}

// Indexes outside 0 to 6 give nothing; names match whatever their case, but only whole.
TEST(RequiredSnr, LooksUpOnlyInsideTheTable) {
    EXPECT_EQ(RequiredSnrAt(-1), std::nullopt);
    EXPECT_EQ(RequiredSnrAt(7), std::nullopt);
    EXPECT_EQ(RequiredSnrForName("ssb"), 10);
    EXPECT_EQ(RequiredSnrForName("Psk31"), -7);
    EXPECT_EQ(RequiredSnrForName("PSK"), std::nullopt);
    EXPECT_EQ(RequiredSnrForName(""), std::nullopt);
}

// An item index of 0 or more wins over the text (3 with "anything" gives PSK31's -7); at -1 the
// typed name is looked up untrimmed, so "SSB " and "" give nothing.
TEST(RequiredSnr, ForTheSelectorGoesByItemOrElseByTypedName) {
    const struct {
        int index;
        const char* text;
        std::optional<int32_t> required;
    } cases[] = {
        {6, "SSB", 10},  {3, "anything", -7}, {-1, "rtty", 5},
        {-1, "FT8", {}}, {-1, "SSB ", {}},    {-1, "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequiredSnrForMode(c.index, c.text), c.required) << c.index << " " << c.text;
    }
}

}  // namespace
