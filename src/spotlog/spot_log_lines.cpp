// SPDX-License-Identifier: GPL-3.0-or-later
// Long spot lines cut for the log's display, kept whole for the pick-up.
#include "spotlog/spot_log_lines.h"

#include "text/utf8.h"

#include <utility>

namespace {

std::string ShownCut(const std::string& line, std::size_t number) {
    // Shown as the log shows any line: as UTF-8 when the whole line is, else byte by byte, so the
    // cut part and its mark read the same way and the log hands this text back unchanged.
    const bool utf8 = IsValidUtf8(line);
    std::size_t end = SpotLogLines::kMaxShownBytes;
    // Back to the start of the character there, so the kept part stays valid UTF-8.
    for (int back = 0; utf8 && back < 3 && end > 0 && IsUtf8Continuation(line[end]); ++back) {
        --end;
    }
    std::string shown;
    AppendShownText(shown, std::string_view(line).substr(0, end), utf8);
    return shown + " \u2026 [spot line " + std::to_string(number) +
           " cut for display: " + std::to_string(line.size()) + " bytes in all]";
}

}  // namespace

std::vector<std::string> SpotLogLines::Load(std::vector<std::string> lines) {
    cutLines_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxShownBytes) {
            std::string shown = ShownCut(lines[i], i + 1);
            std::string whole = std::exchange(lines[i], shown);
            cutLines_.emplace(std::move(shown), std::move(whole));
        }
    }
    return lines;
}

std::string SpotLogLines::WholeLine(const std::string& shown) const {
    const auto found = cutLines_.find(shown);
    return found != cutLines_.end() ? found->second : shown;
}
