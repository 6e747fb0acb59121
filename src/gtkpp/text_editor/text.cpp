// SPDX-License-Identifier: GPL-3.0-or-later
// Making caller-supplied lines valid UTF-8 for the text editor's buffer.
#include "gtkpp/text_editor/text.h"

#include <cstddef>

#include "text/utf8.h"

namespace gtkpp {
namespace {

// Shared by EditorText and JoinEditorLines: appends `line` to `out`, passing AppendShownText
// whether the bytes are valid UTF-8 so it can choose how to read them.
void AppendEditorText(std::string& out, std::string_view line) {
    AppendShownText(out, line, IsValidUtf8(line));
}

}  // namespace

std::string EditorText(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    AppendEditorText(text, line);
    return text;
}

std::string JoinEditorLines(const std::vector<std::string>& lines) {
    // Reserves each line's bytes plus one for its separator; lines "ab" and "c" reserve 5 for
    // "ab\nc". Converted text can be longer, so this is only a starting capacity.
    std::size_t size = 0;
    for (const auto& line : lines) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    // A break goes before every line but the first, so no lines and one empty line both give "".
    bool first = true;
    for (const auto& line : lines) {
        if (!first) {
            text += '\n';
        }
        first = false;
        AppendEditorText(text, line);
    }
    return text;
}

}  // namespace gtkpp
