// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the TabSeparated reader against a plain reference of its rules, and both wspr.live
// replies read through it: every spot line has its twelve fields, every hour its figures in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/wspr_live/hours.h"
#include "sources/wspr_live/reply.h"
#include "sources/wspr_live/tsv_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Field {
    std::string raw;
    std::string text;
};
using Row = std::vector<Field>;

// `raw` with its escapes undone, or nothing when a backslash ends it.
std::optional<std::string> ReferenceUnescape(std::string_view raw) {
    static constexpr std::string_view kLetters = "bfnrt0";
    static constexpr std::string_view kBytes{"\b\f\n\r\t\0", 6};
    std::string text;
    bool escaped = false;
    for (const char c : raw) {
        if (escaped) {
            const std::size_t letter = kLetters.find(c);
            text += letter == std::string_view::npos ? c : kBytes[letter];
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else {
            text += c;
        }
    }
    if (escaped) {
        return std::nullopt;
    }
    return text;
}

// The rows the reader must give: the text up to the last line feed, split at every line feed and
// every tab, without the rows where a backslash ends a field.
std::vector<Row> ReferenceRows(std::string_view reply) {
    std::vector<Row> rows;
    const std::size_t lastLineFeed = reply.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
        return rows;
    }
    std::string_view rest = reply.substr(0, lastLineFeed + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        Row row;
        bool whole = true;
        while (true) {
            const std::size_t tab = line.find('\t');
            const std::string_view raw = line.substr(0, tab);
            const std::optional<std::string> text = ReferenceUnescape(raw);
            whole = whole && text.has_value();
            row.push_back({std::string(raw), text.value_or("")});
            if (tab == std::string_view::npos) {
                break;
            }
            line.remove_prefix(tab + 1);
        }
        if (whole) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    const std::vector<Row> expected = ReferenceRows(reply);
    TsvReader reader(reply);
    std::size_t row = 0;
    while (reader.Next()) {
        Check(row < expected.size());
        Check(reader.size() == expected[row].size());
        for (std::size_t i = 0; i < reader.size(); ++i) {
            Check(reader.Raw(i) == expected[row][i].raw);
            Check(reader[i] == expected[row][i].text);
        }
        ++row;
    }
    Check(row == expected.size());
    Check(!reader.Next());

    const SpotLines spotLines = SpotLinesFromWsprLiveReply(reply);
    for (const std::string_view line : spotLines.Views()) {
        Check(std::count(line.begin(), line.end(), ';') == 11);
        Check(std::none_of(line.begin(), line.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    }

    for (const HourFigures& hour : HourFiguresFromWsprLiveReply(reply)) {
        Check(hour.count >= 0);
        Check(hour.count == 0 || (hour.p10 <= hour.median && hour.median <= hour.p90));
    }
    return 0;
}
