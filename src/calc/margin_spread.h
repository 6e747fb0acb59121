// SPDX-License-Identifier: GPL-3.0-or-later
// Judging many spots of one path at once: how their margins spread for the own station and the
// chosen mode, overall and per UTC hour, and the texts that report it.
//
// A spot enters as its figure, its SNR minus its transmitter power in dB: what the own station
// would not change. Its margin is that figure plus the offset of the own station and the mode
// (MarginOffset), so a change of power, gain or mode moves every margin by the same amount and
// the counts need not be built again. Percentiles follow the nearest-rank rule. Nothing here reads
// spot lines or shows anything.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calc/link_calculation.h"
#include "calc/link_state.h"

inline constexpr int kHoursPerDay = 24;

// "1 spot", "0 spots", "12 spots".
std::string SpotCount(int64_t spots);

// The offset from a spot's figure to its margin: TxPower + TxGain - SpotGain - RequiredSnr.
int64_t MarginOffset(const LinkState& state);

// figure + offset, held at the ends of the 64-bit range for figures no real spot has.
int64_t MarginOf(int64_t figure, int64_t offset);

// The verdict of a margin, by the rule of the window's calculation (VerdictForMargin).
Verdict VerdictOf(int64_t margin);

// The rank of the k-th percentile among n sorted values: ceil(k * n / 100), at least 1.
int NearestRank(int k, int n);

// How many spots have each figure.
class FigureCounts {
  public:
    void Add(int64_t figure);
    // Takes back one Add of the same figure.
    void Remove(int64_t figure);
    int Total() const { return total_; }
    // The figure at the k-th percentile's nearest rank; Total() must not be 0.
    int64_t Percentile(int k) const;
    const std::map<int64_t, int>& Counts() const { return counts_; }

  private:
    std::map<int64_t, int> counts_;
    int total_ = 0;
};

struct VerdictCounts {
    int yes = 0;
    int maybe = 0;
    int no = 0;
    bool operator==(const VerdictCounts&) const = default;
};

VerdictCounts CountVerdicts(const FigureCounts& figures, int64_t offset);

// The spots of one UTC hour of the day as the chart shows them: a bar to the median's margin, and,
// where a source knows them, the margins of the 10th and 90th percentiles.
struct HourMargins {
    int count = 0;  // 0: no spots in that hour
    int64_t median = 0;
    std::optional<int64_t> p10;
    std::optional<int64_t> p90;
    bool operator==(const HourMargins&) const = default;
};
using DayMargins = std::array<HourMargins, kHoursPerDay>;

// One UTC hour's spots as a source that knows only their spread gives them: how many, and the
// figures at the 10th, 50th and 90th percentile.
struct HourFigures {
    int count = 0;  // 0: no spots in that hour
    int64_t p10 = 0;
    int64_t median = 0;
    int64_t p90 = 0;
    bool operator==(const HourFigures&) const = default;
};
using DayFigures = std::array<HourFigures, kHoursPerDay>;

// Whether a source's row of one UTC hour's figures holds what a real hour's spots give: an hour 0
// to 23, at least one spot, and the 10th percentile <= the median <= the 90th. Every reader of
// figures (a reply, a kept file) takes a row only when it does.
bool IsFiguresRow(int hour, const HourFigures& figures);

// Each hour's figures as margins for `offset`, the percentiles beside the median.
DayMargins MarginsByHour(const DayFigures& day, int64_t offset);

// The spots of all hours together.
int64_t SpotsInDay(const DayMargins& day);
int64_t SpotsInDay(const DayFigures& day);

// The median margin of each hour's spots; the log gives no percentiles beside it.
DayMargins MedianMarginsByHour(const std::array<FigureCounts, kHoursPerDay>& hours, int64_t offset);

// "Spots in the log: 12 (yes 5, maybe 4, no 3)", with " · 2 lines not read" when some lines did
// not read as spots.
std::string SpotCountText(int spots, const VerdictCounts& verdicts, int linesNotRead);

// "Margin for CW: median 3 dB, 80% between -4 and 9 dB"; `figures` must hold a spot.
std::string MarginSpreadText(std::string_view mode, const FigureCounts& figures, int64_t offset);

// "Margin for FT8: unknown mode".
std::string MarginUnknownModeText(std::string_view mode);

// One line per hour with spots, "07 UTC: 3 spots, median margin 4 dB", with ", 80% between B
// and C dB" where the hour has its percentiles; lines joined by "\n", empty without spots.
std::string HourMarginsText(const DayMargins& day);
