// SPDX-License-Identifier: GPL-3.0-or-later
// TabSeparated rows split and unescaped, one row at a time.
#include "sources/wspr_live/tsv_reader.h"

namespace {

// The byte that `\c` stands for.
char Unescaped(char c) {
    switch (c) {
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case '0':
            return '\0';
        default:
            return c;
    }
}

}  // namespace

// Each call reads whole lines until one splits cleanly. A tail without a final line feed is
// dropped, and rest_ is emptied so that later calls also return false. For example, "a\tb\nc"
// gives one row ("a", "b"), then false, and "c" is never read.
bool TsvReader::Next() {
    while (true) {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) {
            rest_ = {};
            return false;
        }
        const std::string_view row = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        // A row that Split refuses is passed over and the next line is tried, so one bad row does
        // not end the reply.
        if (Split(row)) {
            return true;
        }
    }
}

bool TsvReader::Split(std::string_view row) {
    raw_.clear();
    fields_.clear();
    // Room for every unescaped field of the row, so that the views into it stay valid.
    unescaped_.clear();
    // Undoing escapes only ever shortens a field, so the raw row's length bounds everything this
    // row appends and unescaped_ is never reallocated.
    unescaped_.reserve(row.size());
    while (true) {
        const std::size_t tab = row.find('\t');
        // With no tab left, substr(0, npos) takes the rest as the last field. For example, "a\t"
        // splits into "a" and an empty field.
        const std::string_view raw = row.substr(0, tab);
        raw_.push_back(raw);
        if (raw.find('\\') == std::string_view::npos) {
            fields_.push_back(raw);
        } else {
            const std::size_t start = unescaped_.size();
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] != '\\') {
                    unescaped_ += raw[i];
                } else if (++i < raw.size()) {
                    unescaped_ += Unescaped(raw[i]);
                } else {
                    return false;
                }
            }
            // The view is taken only once the field is complete, from where it began in
            // unescaped_.
            fields_.push_back(std::string_view(unescaped_).substr(start));
        }
        if (tab == std::string_view::npos) {
            return true;
        }
        row.remove_prefix(tab + 1);
    }
}
