// Splitting a downloaded page into the text lines of the page buffer.
//
// SplitStreamLines honours and removes a byte-order mark, breaks the text into
// lines at CR, LF or CR LF, and makes every line UTF-8 so that a GTK text view
// takes it. It does not interpret the page in any other way, and it does not
// touch any view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A UTF-8 (EF BB BF), UTF-16LE (FF FE) or UTF-16BE (FE FF) byte-order mark at
// the start is removed; UTF-16 text is converted to UTF-8, an unpaired
// surrogate or an odd trailing byte becoming U+FFFD. LF followed by CR makes an
// empty line, empty lines stay, a break at the very end gives no empty last
// line and an empty stream gives no lines. A line that is valid UTF-8 is kept
// byte for byte; any other line is read as Latin-1, so no byte is lost.
std::vector<std::string> SplitStreamLines(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// U+0000 counts as valid.
bool IsValidUtf8(std::string_view text);

// Each byte becomes the code point of the same number, in UTF-8.
std::string Latin1ToUtf8(std::string_view text);
