// SPDX-License-Identifier: GPL-3.0-or-later
// SpotLogLines: the spot lines as the spot log shows them, one log line per spot line. A line too
// long for the log to lay out in reasonable time is shown cut, with a mark saying so, and a U+2029
// (which would end a line in the log) as a pilcrow, while the whole line is kept for the pick-up.
// It does not extract lines or touch the log itself.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SpotLogLines {
  public:
    // Far above any real spot line (about a hundred bytes), far below what freezes the log.
    static constexpr std::size_t kMaxShownBytes = 64 * 1024;

    // Keeps `lines` in place of the ones before and returns them as the log shows them: a line
    // over kMaxShownBytes is cut there (not inside a UTF-8 character), shown as the log shows any
    // line (bytes of a line that is not UTF-8 read as Latin-1, a NUL as U+2400) and ends in
    // " … [spot line N cut for display: B bytes in all]", N counting lines from 1. A U+2029 in a
    // UTF-8 line is shown as "¶".
    std::vector<std::string> Load(std::vector<std::string> lines);

    // The spot line behind `shown`, a line as the log holds it: the whole line when `shown` is
    // one the log was given changed, else `shown` itself.
    std::string WholeLine(const std::string& shown) const;

  private:
    std::map<std::string, std::string> shownLines_;  // changed shown text -> whole line
};
