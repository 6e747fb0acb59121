// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the kept files' lines, words and numbers, and their time as shown.
#include "sources/kept_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

// Lines are split at '\n' only, so a '\r' stays in its line. Empty text gives no lines, "a\n"
// gives one line and "a\nb" gives two.
std::vector<std::string_view> KeptLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);  // a last line without its line feed: the file was cut
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> KeptWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    // Because the loop also runs when start equals the size, a trailing space or an empty line
    // yields a final empty word. "" gives one empty word, and "a b " gives "a", "b" and "".
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::optional<std::string_view> KeptValueOf(std::string_view line, std::string_view key) {
    // At least one character must follow the key and its space. "radius " gives nothing, while
    // "radius 50" gives "50".
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key ||
        line[key.size()] != ' ') {
        return std::nullopt;
    }
    return line.substr(key.size() + 1);
}

std::string UtcMinuteText(int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    // Flooring to days also handles negative seconds: -60 becomes 1969-12-31 23:59. The difference
    // from the day is the time of day for hh_mm_ss.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld UTC",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return text;
}
