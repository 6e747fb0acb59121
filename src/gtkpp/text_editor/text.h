// SPDX-License-Identifier: GPL-3.0-or-later
// Text preparation for the text editor: turns the byte lines callers hand it into the text a
// GtkTextBuffer accepts. It does not touch any widget.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gtkpp {

// Returns `line` as it is when it is valid UTF-8. A line that is not is read as Latin-1, so every
// byte becomes a character and none is dropped. A NUL byte, which a text buffer cannot hold,
// becomes U+2400 (the symbol for NUL) in either case.
std::string EditorText(std::string_view line);

// The buffer text for `lines`: each made valid by EditorText, joined by "\n" with no line break
// after the last one.
std::string JoinEditorLines(const std::vector<std::string>& lines);

}  // namespace gtkpp
