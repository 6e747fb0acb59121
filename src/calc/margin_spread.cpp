// SPDX-License-Identifier: GPL-3.0-or-later
// Margins of many spots: counts by figure, nearest-rank percentiles, verdict counts and texts.
#include "calc/margin_spread.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

std::string Db(int64_t value) {
    return std::to_string(value) + " dB";
}

// The spots of every hour of `day`, DayMargins or DayFigures.
template <typename Day>
int64_t SpotsOfAllHours(const Day& day) {
    // An hour with count 0 adds nothing, so empty hours do not change the total.
    int64_t spots = 0;
    for (const auto& hour : day) {
        spots += hour.count;
    }
    return spots;
}

}  // namespace

std::string SpotCount(int64_t spots) {
    // Only exactly 1 takes the singular, so 0 and -1 read "spots".
    return std::to_string(spots) + (spots == 1 ? " spot" : " spots");
}

int64_t MarginOffset(const LinkState& state) {
    // The int32 inputs are widened before they are added, so the four terms cannot overflow.
    // Example: 30 + 2 - 0 - (-27) = 59. A spot at SNR -10 with 37 dBm has figure -47, so its
    // margin is 12, the same as CalculateMargin gives.
    return int64_t{state.TxPower} + state.TxGain - state.SpotGain - state.RequiredSnr;
}

int64_t MarginOf(int64_t figure, int64_t offset) {
    int64_t margin = 0;
    // An overflow needs both operands to share a sign, so the offset's sign picks which end to
    // hold at.
    if (__builtin_add_overflow(figure, offset, &margin)) {
        return offset < 0 ? std::numeric_limits<int64_t>::min()
                          : std::numeric_limits<int64_t>::max();
    }
    return margin;
}

Verdict VerdictOf(int64_t margin) {
    // Held inside 32 bits, which keeps the sign and the comparison with the rule's limits.
    return VerdictForMargin(static_cast<int32_t>(std::clamp<int64_t>(
        margin, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

int NearestRank(int k, int n) {
    // Adding 99 before the division rounds up. Example: k=50 and n=5 give (250+99)/100 = 3, k=10
    // gives 1, and k=0 gives 0, which is raised to 1.
    const int64_t rank = (int64_t{k} * n + 99) / 100;
    return static_cast<int>(std::max<int64_t>(1, rank));
}

void FigureCounts::Add(int64_t figure) {
    ++counts_[figure];
    ++total_;
}

void FigureCounts::Remove(int64_t figure) {
    // An unknown figure throws before total_ changes. A count that reaches zero is erased, so
    // Counts() and Percentile never see empty figures.
    const auto found = counts_.find(figure);
    if (found == counts_.end()) {
        throw std::logic_error("removing a figure that was never added");
    }
    if (--found->second == 0) {
        counts_.erase(found);
    }
    --total_;
}

int64_t FigureCounts::Percentile(int k) const {
    if (total_ == 0) {
        throw std::logic_error("percentile of no figures");
    }
    // The map is walked in ascending order of figure, adding counts until the rank is reached.
    // Example: {-5:1, 0:2, 4:2} with k=50 gives rank 3, and seen reaches 3 at figure 0.
    const int rank = NearestRank(k, total_);
    int seen = 0;
    for (const auto& [figure, count] : counts_) {
        seen += count;
        if (seen >= rank) {
            return figure;
        }
    }
    // This is reached only when the rank exceeds the total (k above 100); the largest figure is
    // returned.
    return counts_.rbegin()->first;
}

VerdictCounts CountVerdicts(const FigureCounts& figures, int64_t offset) {
    VerdictCounts verdicts;
    // Each distinct figure is judged once and its whole count goes to that verdict.
    for (const auto& [figure, count] : figures.Counts()) {
        switch (VerdictOf(MarginOf(figure, offset))) {
            case Verdict::Yes:
                verdicts.yes += count;
                break;
            case Verdict::Maybe:
                verdicts.maybe += count;
                break;
            case Verdict::No:
                verdicts.no += count;
                break;
        }
    }
    return verdicts;
}

DayMargins MedianMarginsByHour(const std::array<FigureCounts, kHoursPerDay>& hours,
                               int64_t offset) {
    DayMargins day{};
    for (std::size_t hour = 0; hour < hours.size(); ++hour) {
        const FigureCounts& figures = hours[hour];
        // Hours without spots keep the default entry, count 0, and p10 and p90 stay empty.
        if (figures.Total() > 0) {
            day[hour].count = figures.Total();
            day[hour].median = MarginOf(figures.Percentile(50), offset);
        }
    }
    return day;
}

bool IsFiguresRow(int hour, const HourFigures& figures) {
    return hour >= 0 && hour < kHoursPerDay && figures.count >= 1 &&
           figures.p10 <= figures.median && figures.median <= figures.p90;
}

DayMargins MarginsByHour(const DayFigures& day, int64_t offset) {
    DayMargins margins{};
    for (std::size_t hour = 0; hour < day.size(); ++hour) {
        const HourFigures& figures = day[hour];
        if (figures.count > 0) {
            // All three figures move by the same offset.
            margins[hour] = {figures.count, MarginOf(figures.median, offset),
                             MarginOf(figures.p10, offset), MarginOf(figures.p90, offset)};
        }
    }
    return margins;
}

int64_t SpotsInDay(const DayMargins& day) {
    return SpotsOfAllHours(day);
}

int64_t SpotsInDay(const DayFigures& day) {
    return SpotsOfAllHours(day);
}

std::string SpotCountText(int spots, const VerdictCounts& verdicts, int linesNotRead) {
    std::string text = "Spots in the log: " + std::to_string(spots) + " (yes " +
                       std::to_string(verdicts.yes) + ", maybe " + std::to_string(verdicts.maybe) +
                       ", no " + std::to_string(verdicts.no) + ")";
    // The note is added only when some lines failed to read.
    if (linesNotRead > 0) {
        text += " \u00b7 " + std::to_string(linesNotRead) + " lines not read";
    }
    return text;
}

std::string MarginSpreadText(std::string_view mode, const FigureCounts& figures, int64_t offset) {
    // Percentile throws on empty counts, so callers must check Total() first.
    return "Margin for " + std::string(mode) + ": median " +
           Db(MarginOf(figures.Percentile(50), offset)) + ", 80% between " +
           std::to_string(MarginOf(figures.Percentile(10), offset)) + " and " +
           Db(MarginOf(figures.Percentile(90), offset));
}

std::string MarginUnknownModeText(std::string_view mode) {
    return "Margin for " + std::string(mode) + ": unknown mode";
}

std::string HourMarginsText(const DayMargins& day) {
    std::string text;
    for (std::size_t hour = 0; hour < day.size(); ++hour) {
        const HourMargins& margins = day[hour];
        if (margins.count == 0) {
            continue;
        }
        // The newline goes before every line but the first, so the text has no trailing newline.
        if (!text.empty()) {
            text += '\n';
        }
        // Hours are padded to two digits: 7 becomes "07".
        if (hour < 10) {
            text += '0';
        }
        text += std::to_string(hour);
        text += " UTC: " + SpotCount(margins.count) + ", median margin " + Db(margins.median);
        // The spread is shown only when both percentiles are present. MedianMarginsByHour leaves
        // them empty.
        if (margins.p10 && margins.p90) {
            text += ", 80% between " + std::to_string(*margins.p10) + " and " + Db(*margins.p90);
        }
    }
    return text;
}
