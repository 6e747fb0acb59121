// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks and conversions shared by the spot log code and the GTK layer.
//
// These work on byte strings and know nothing of lines, views or pages: whoever shows a text
// decides when to check or convert it.
#pragma once

#include <string>
#include <string_view>

// A byte that continues a UTF-8 sequence rather than starting a character.
constexpr bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. U+0000 counts as valid.
bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t codePoint);

// Each byte becomes the code point of the same number, in UTF-8, so no byte is lost.
std::string Latin1ToUtf8(std::string_view text);

// Appends what a text view shows for `bytes`, which come from a line that is valid UTF-8 when
// `utf8` is true: the bytes as they are, or else each byte read as Latin-1, so none is lost. A
// NUL, which a text view cannot hold, becomes U+2400 (the symbol for NUL) either way.
void AppendShownText(std::string& out, std::string_view bytes, bool utf8);
