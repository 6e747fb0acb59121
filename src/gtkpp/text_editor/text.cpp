// SPDX-License-Identifier: GPL-3.0-or-later
// Making caller-supplied lines valid UTF-8 for the text editor's buffer.
#include "gtkpp/text_editor/text.h"

#include <cstddef>

#include "text/utf8.h"

namespace gtkpp {
namespace {

constexpr std::string_view kNulSymbol = "\xE2\x90\x80";  // U+2400

void AppendEditorText(std::string& out, std::string_view line) {
    const bool utf8 = IsValidUtf8(line);
    if (utf8 && line.find('\0') == std::string_view::npos) {
        out += line;
        return;
    }
    for (const char c : line) {
        if (c == '\0') {
            out += kNulSymbol;
        } else if (utf8) {
            out += c;
        } else {
            AppendUtf8(out, static_cast<unsigned char>(c));
        }
    }
}

}  // namespace

std::string EditorText(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    AppendEditorText(text, line);
    return text;
}

std::string JoinEditorLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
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
