// SPDX-License-Identifier: GPL-3.0-or-later
// SpotLogJudgement: every line of the spot log judged for the own station and the chosen mode:
// each spot line's verdict, the log's two summary lines and the median margin of each UTC hour.
//
// Each line is read once, when it enters the log or changes (Load, Replace), and kept as numbers
// with counts of the figures overall and per hour; judging for another power, gain or mode then
// works on those counts and reads no line again. It holds no text of the log and shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/margin_spread.h"

class SpotLogJudgement {
  public:
    // What the window shows of the log; empty texts while the log holds no spot.
    struct Summary {
        std::string spots;    // "Spots in the log: ..."
        std::string margins;  // "Margin for MODE: ..."
        bool operator==(const Summary&) const = default;
    };

    // Reads `lines` in place of the lines before.
    void Load(const std::vector<std::string>& lines);
    // Lines first .. first + removed - 1 became `lines`.
    void Replace(int first, int removed, const std::vector<std::string>& lines);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    int SpotCount() const { return spots_.Total(); }

    // The verdict of line `line` for `offset` (MarginOffset); empty for a line that is not a
    // spot, a line outside the log, and an unknown mode (no offset).
    std::optional<Verdict> VerdictAt(int line, std::optional<int64_t> offset) const;
    // The counts of the first line with `offset`; the second line with it too, or, when
    // `modeKnown` is false (a typed mode that names none), as an unknown mode. The window keeps
    // the last requirement for such a mode, so the first line stays as it was.
    Summary Summarise(std::string_view mode, int64_t offset, bool modeKnown) const;
    // The median margins by the hour of the spots' time stamps; no hours for an unknown mode.
    DayMargins Hours(std::optional<int64_t> offset) const;

  private:
    struct Line {
        int64_t figure = 0;  // SNR minus power
        int8_t hour = -1;    // -1: the time stamp did not read
        bool spot = false;
    };
    static Line Read(std::string_view text);
    void Count(const Line& line, int change);

    std::vector<Line> lines_;
    FigureCounts spots_;
    std::array<FigureCounts, kHoursPerDay> hours_;
    int notRead_ = 0;
};
