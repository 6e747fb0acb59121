// SPDX-License-Identifier: GPL-3.0-or-later
// A text the user typed or a reply carried, quoted for an error message and cut when it is long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `"text"`, where a text of more than 64 characters shows its first 64 and then "…". Characters
// are counted in UTF-8, so the cut never splits one; the bytes are otherwise kept as they are.
std::string QuotedForMessage(std::string_view text);

// The start of `text` up to `characters` UTF-8 characters, never splitting one.
std::string_view FirstCharacters(std::string_view text, std::size_t characters);
