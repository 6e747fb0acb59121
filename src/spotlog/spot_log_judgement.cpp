// SPDX-License-Identifier: GPL-3.0-or-later
// The spot log's lines kept as numbers, and their verdicts, summary and hours.
#include "spotlog/spot_log_judgement.h"

#include <limits>
#include <stdexcept>

#include "spotlog/spot_numbers.h"

// A line that does not read as a spot yields the default Line with spot false, which Count tallies
// under notRead_ instead of the figures.
SpotLogJudgement::Line SpotLogJudgement::Read(std::string_view text) {
    const std::optional<SpotNumbers> numbers = ReadSpotNumbers(text);
    if (!numbers) {
        return {};
    }
    Line line;
    line.spot = true;
    // The figure is SNR minus power. If the subtraction overflows int64, the figure saturates
    // toward the true result: a negative power pushes it to the maximum and a positive one to the
    // minimum. For example, snr 0 and power INT64_MIN give the maximum.
    if (__builtin_sub_overflow(numbers->snr, numbers->power, &line.figure)) {
        line.figure = numbers->power < 0 ? std::numeric_limits<int64_t>::max()
                                         : std::numeric_limits<int64_t>::min();
    }
    // An unread time stamp becomes -1, which Count skips for the hourly counts while still
    // counting the spot overall.
    line.hour = static_cast<int8_t>(numbers->hour.value_or(-1));
    return line;
}

// A positive change adds the line's figure and any other change removes it. notRead_, however,
// moves by change itself, so callers pass +1 or -1.
void SpotLogJudgement::Count(const Line& line, int change) {
    if (!line.spot) {
        notRead_ += change;
        return;
    }
    if (change > 0) {
        spots_.Add(line.figure);
    } else {
        spots_.Remove(line.figure);
    }
    if (line.hour >= 0) {
        FigureCounts& hour = hours_[static_cast<std::size_t>(line.hour)];
        if (change > 0) {
            hour.Add(line.figure);
        } else {
            hour.Remove(line.figure);
        }
    }
}

// Every count is reset before the new lines are read, so loading twice does not count any line
// twice.
void SpotLogJudgement::Load(const std::vector<std::string>& lines) {
    lines_.clear();
    spots_ = {};
    hours_ = {};
    notRead_ = 0;
    lines_.reserve(lines.size());
    for (const std::string& text : lines) {
        lines_.push_back(Read(text));
        Count(lines_.back(), +1);
    }
}

// The range is checked before any count changes, so a rejected call leaves the log untouched. In a
// 10-line log, first 8 with removed 2 is accepted, while first 8 with removed 3 throws.
void SpotLogJudgement::Replace(int first, int removed, const std::vector<std::string>& lines) {
    if (first < 0 || removed < 0 || first + removed > LineCount()) {
        throw std::out_of_range("replaced lines outside the spot log");
    }
    const auto from = lines_.begin() + first;
    for (auto line = from; line != from + removed; ++line) {
        Count(*line, -1);
    }
    std::vector<Line> read;
    read.reserve(lines.size());
    for (const std::string& text : lines) {
        read.push_back(Read(text));
        Count(read.back(), +1);
    }
    // The erase invalidates `from`; the iterator it returns marks where the removed lines stood,
    // so the new lines go into exactly that place.
    const auto at = lines_.erase(from, from + removed);
    lines_.insert(at, read.begin(), read.end());
}

std::optional<Verdict> SpotLogJudgement::VerdictAt(int line, std::optional<int64_t> offset) const {
    if (!offset || line < 0 || line >= LineCount()) {
        return std::nullopt;
    }
    const Line& read = lines_[static_cast<std::size_t>(line)];
    if (!read.spot) {
        return std::nullopt;
    }
    return VerdictOf(MarginOf(read.figure, *offset));
}

SpotLogJudgement::Summary SpotLogJudgement::Summarise(std::string_view mode, int64_t offset,
                                                      bool modeKnown) const {
    // With no spot in the log both texts stay empty, even when some lines did not read.
    if (spots_.Total() == 0) {
        return {};
    }
    return {SpotCountText(spots_.Total(), CountVerdicts(spots_, offset), notRead_),
            modeKnown ? MarginSpreadText(mode, spots_, offset) : MarginUnknownModeText(mode)};
}

// An unknown mode (no offset) gives the default DayMargins, without touching the hourly counts.
DayMargins SpotLogJudgement::Hours(std::optional<int64_t> offset) const {
    if (!offset) {
        return {};
    }
    return MedianMarginsByHour(hours_, *offset);
}
