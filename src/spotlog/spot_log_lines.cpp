// SPDX-License-Identifier: GPL-3.0-or-later
// Spot lines as the log shows them (long ones cut, paragraph separators shown as such), kept
// whole for the pick-up.
#include "spotlog/spot_log_lines.h"

#include <string_view>
#include <utility>

#include "text/utf8.h"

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

// The log's text buffer ends a line at U+2029 too; shown as a pilcrow, a spot line holding one
// stays one line of the log. A line that is not UTF-8 is shown byte by byte and holds none.
constexpr std::string_view kParagraphSeparator = "\u2029";

void ShowParagraphSeparators(std::string& shown) {
    constexpr std::string_view kStandIn = "\u00B6";
    if (!IsValidUtf8(shown)) {
        return;
    }
    for (std::size_t at = 0; (at = shown.find(kParagraphSeparator, at)) != std::string::npos;) {
        shown.replace(at, kParagraphSeparator.size(), kStandIn);
        at += kStandIn.size();
    }
}

}  // namespace

std::vector<std::string> SpotLogLines::Load(std::vector<std::string> lines) {
    shownLines_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool cut = lines[i].size() > kMaxShownBytes;
        if (!cut && lines[i].find(kParagraphSeparator) == std::string::npos) {
            continue;
        }
        std::string shown = cut ? ShownCut(lines[i], i + 1) : lines[i];
        ShowParagraphSeparators(shown);
        if (shown != lines[i]) {
            std::string whole = std::exchange(lines[i], shown);
            shownLines_.emplace(std::move(shown), std::move(whole));
        }
    }
    return lines;
}

std::string SpotLogLines::WholeLine(const std::string& shown) const {
    const auto found = shownLines_.find(shown);
    return found != shownLines_.end() ? found->second : shown;
}
