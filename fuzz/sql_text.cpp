// SPDX-License-Identifier: GPL-3.0-or-later
#include "sql_text.h"

#include <cstddef>
#include <cstdlib>

namespace fuzzsql {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Each quoted string adds "?" to the outside text and its contents to the literals, so "a='x\'y'"
// gives outside "a=?" and the literal "x'y"; a backslash keeps the byte after it as it is.
Lexed Lex(std::string_view sql) {
    Lexed lexed;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
            lexed.outside += sql[i];
            continue;
        }
        std::string literal;
        for (++i;; ++i) {
            // Running off the end here means a quote was never closed.
            Check(i < sql.size());  // every literal is closed
            if (sql[i] == '\\') {
                ++i;
                Check(i < sql.size());
                literal += sql[i];
            } else if (sql[i] == '\'') {
                break;
            } else {
                literal += sql[i];
            }
        }
        lexed.outside += '?';
        lexed.literals.push_back(literal);
    }
    return lexed;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string Decoded(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            // A '%' needs two hex digits after it, so a target ending "%4" aborts.
            Check(i + 2 < value.size());
            const int high = HexValue(value[i + 1]);
            const int low = HexValue(value[i + 2]);
            Check(high >= 0 && low >= 0);
            // "%2F" gives 2 * 16 + 15 = 47, the byte '/'.
            text += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            // Any other byte must be an unreserved URL character; a space or '+' aborts.
            Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.' || c == '_' || c == '~');
            text += c;
        }
    }
    return text;
}

}  // namespace fuzzsql
