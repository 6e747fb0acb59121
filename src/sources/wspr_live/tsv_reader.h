// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a reply in ClickHouse's TabSeparated format, row by row: each row ends at a line feed,
// its fields are split at tabs, and the backslash escapes ClickHouse writes in a field are undone.
// It knows no columns and converts nothing; each reply's reader checks the number of fields and
// reads them.
//
//     TsvReader rows(reply);
//     while (rows.Next()) {
//         if (rows.size() == 2) use(rows[0], rows.Raw(1));
//     }
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The escapes undone: \b \f \n \r \t \0 stand for the control bytes C gives them, and a backslash
// before any other byte stands for that byte (\\ for a backslash, \' for a quote). Nothing else is
// special: a tab in the reply always ends a field, a line feed always ends a row.
//
// Skipped: a last row without its line feed (a reply cut short may have cut its last field), and a
// row in which a backslash ends a field, which ClickHouse does not write. A NULL, written "\N", is
// read as "N"; a reader of a Nullable column tells it by its Raw field.
class TsvReader {
  public:
    // `reply` must outlive the reader.
    explicit TsvReader(std::string_view reply) : rest_(reply) {}

    // Moves to the next row; false when no complete row is left.
    bool Next();

    // The current row's number of fields: at least 1 (an empty line is one empty field).
    std::size_t size() const { return fields_.size(); }
    // Field `i` of the current row with its escapes undone. Valid until Next.
    std::string_view operator[](std::size_t i) const { return fields_[i]; }
    // Field `i` of the current row as the reply holds it. For a number, which ClickHouse writes
    // without escapes, this is the field to read: an escape in it means it is no number.
    std::string_view Raw(std::size_t i) const { return raw_[i]; }

  private:
    // Splits `row` into raw_ and fields_; false when a backslash ends a field.
    bool Split(std::string_view row);

    std::string_view rest_;
    std::vector<std::string_view> raw_;
    std::vector<std::string_view> fields_;
    std::string unescaped_;  // the escaped fields of the current row, undone
};

// A whole Raw field read as a decimal number of type Number: an optional "-" for a signed type,
// then digits, and a value in Number's range. Nothing when the field is empty, holds anything else
// or is out of range.
template <typename Number>
std::optional<Number> ReadTsvNumber(std::string_view raw) {
    Number value{};
    const char* const end = raw.data() + raw.size();
    const auto [stop, error] = std::from_chars(raw.data(), end, value);
    if (raw.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}
