// SPDX-License-Identifier: GPL-3.0-or-later
// What the wspr.live fuzz targets read back from a query they made: the SQL split as ClickHouse's
// lexer splits quoted strings, a request target's value decoded, and a failed check ended at once
// (libFuzzer records the input that did it). Nothing here builds a query.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzsql {

// Aborts unless `condition`.
void Check(bool condition);

// The SQL read as ClickHouse's lexer reads quoted strings: the text outside them, with "?" for
// each, and the strings' contents with their backslash escapes undone. Aborts on a string left
// open.
struct Lexed {
    std::string outside;
    std::vector<std::string> literals;
};
Lexed Lex(std::string_view sql);

// ASCII letters in upper case, other bytes as they are.
std::string Upper(std::string text);

// A request target's query value decoded; aborts on a byte a URL would not carry as it is.
std::string Decoded(std::string_view value);

}  // namespace fuzzsql
