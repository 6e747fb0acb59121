// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the TabSeparated reader: rows, fields and ClickHouse's escapes.
#include "sources/wspr_live/tsv_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Fields(std::string_view reply) {
    Rows rows;
    TsvReader reader(reply);
    while (reader.Next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < reader.size(); ++i) {
            rows.back().emplace_back(reader[i]);
        }
    }
    return rows;
}

Rows RawFields(std::string_view reply) {
    Rows rows;
    TsvReader reader(reply);
    while (reader.Next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < reader.size(); ++i) {
            rows.back().emplace_back(reader.Raw(i));
        }
    }
    return rows;
}

TEST(TsvReaderTest, RowsEndAtLineFeedsAndFieldsAtTabs) {
    EXPECT_EQ(Fields("a\tbc\t\n\nd\n"), (Rows{{"a", "bc", ""}, {""}, {"d"}}));
    EXPECT_EQ(Fields("\t\n"), (Rows{{"", ""}}));
    EXPECT_EQ(Fields(""), Rows{});
    // A carriage return is no break: ClickHouse escapes the ones in a text.
    EXPECT_EQ(Fields("a\r\tb\n"), (Rows{{"a\r", "b"}}));
}

// A reply cut short may have cut its last field.
TEST(TsvReaderTest, LeavesOutALastRowWithoutItsLineFeed) {
    EXPECT_EQ(Fields("a\tb\n12\t3"), (Rows{{"a", "b"}}));
    EXPECT_EQ(Fields("12"), Rows{});
}

TEST(TsvReaderTest, UndoesTheEscapesClickHouseWrites) {
    const struct {
        std::string written;
        std::string text;
    } cases[] = {
        {"\\b", "\b"},    {"\\f", "\f"},  {"\\n", "\n"},
        {"\\r", "\r"},    {"\\t", "\t"},  {"\\0", {"\0", 1}},
        {"\\'", "'"},     {"\\\\", "\\"}, {"a\\\\\\\\b", "a\\\\b"},  // two backslashes
        {"\\\\n", "\\n"},  // a backslash, then the letter n
        {"\\N", "N"},      // NULL, which only a Nullable column holds
        {"\\x41", "x41"},  // any other escaped byte is itself
        {"\\;", ";"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fields(c.written + "\t" + c.written + "\n"), (Rows{{c.text, c.text}}))
            << c.written;
        EXPECT_EQ(RawFields(c.written + "\n"), (Rows{{c.written}})) << c.written;
    }
}

// Every escaped field of a row keeps its text while the later ones are undone.
TEST(TsvReaderTest, EachFieldOfARowKeepsItsTextWithManyEscaped) {
    std::string row;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        row += (i == 0 ? "" : "\t") + std::string("x\\ty\\\\") + std::to_string(i);
        expected.push_back("x\ty\\" + std::to_string(i));
    }
    EXPECT_EQ(Fields(row + "\n" + row + "\n"), (Rows{expected, expected}));
}

// ClickHouse writes no such row; the rows around it still read.
TEST(TsvReaderTest, SkipsARowWhereABackslashEndsAField) {
    EXPECT_EQ(Fields("a\n1\\\t2\nb\n"), (Rows{{"a"}, {"b"}}));
    EXPECT_EQ(Fields("a\nx\\\nb\n"), (Rows{{"a"}, {"b"}}));
    EXPECT_EQ(Fields("x\\"), Rows{});
}

TEST(TsvReaderTest, ReadsANumberOnlyFromTheWholeField) {
    EXPECT_EQ(ReadTsvNumber<int>("-17"), -17);
    EXPECT_EQ(ReadTsvNumber<std::uint64_t>("14097100"), 14097100u);
    for (const std::string_view bad : {"", "-", "12a", " 12", "1 ", "+1", "\\N"}) {
        EXPECT_EQ(ReadTsvNumber<int>(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ReadTsvNumber<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(ReadTsvNumber<std::int8_t>("128"), std::nullopt);
}

}  // namespace
