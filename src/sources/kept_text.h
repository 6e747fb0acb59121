// SPDX-License-Identifier: GPL-3.0-or-later
// The plain text the kept files are written in, read back: lines, words split at single spaces,
// "key value" lines, whole numbers as std::to_chars writes them, and the UTC minute a kept result
// arrived, as shown. Each kept file's own reader says what its words mean; nothing here touches a
// file.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The lines of `text`, each without its line feed; a last line without one (a cut file) too.
std::vector<std::string_view> KeptLines(std::string_view text);

// The words of `line` between single spaces; two spaces make an empty word.
std::vector<std::string_view> KeptWords(std::string_view line);

// "key value": the value after the key and one space; nothing for another key or no value.
std::optional<std::string_view> KeptValueOf(std::string_view line, std::string_view key);

// A whole word read as a decimal number of type Int; nothing for anything else.
template <typename Int>
std::optional<Int> KeptNumber(std::string_view word) {
    Int value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
        return std::nullopt;
    }
    return value;
}

// "2026-12-14 19:55 UTC" for seconds since 1970-01-01 00:00 UTC.
std::string UtcMinuteText(int64_t seconds);
