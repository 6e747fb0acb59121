// Making caller-supplied lines valid UTF-8 for the text editor's buffer.
#include "gtkpp/text_editor_text.h"

#include <glib.h>

#include <cstddef>

namespace gtkpp {
namespace {

constexpr std::string_view kNulSymbol = "\xE2\x90\x80";  // U+2400

// g_utf8_validate treats NUL as invalid when given a length, so validate between NULs.
bool IsUtf8ApartFromNul(std::string_view text) {
    // Each stretch between NULs is checked on its own: for "ab\0cd" it validates "ab" (start 0,
    // NUL at 2), then "cd" (start 3, no NUL, so up to 5), and stops with start at 6. A trailing
    // NUL leaves one empty stretch, which passes.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nul = text.find('\0', start);
        if (nul == std::string_view::npos) {
            nul = text.size();
        }
        if (!g_utf8_validate(text.data() + start, static_cast<gssize>(nul - start), nullptr)) {
            return false;
        }
        start = nul + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\0') {
            out += kNulSymbol;
        } else {
            out += c;
        }
    }
}

void AppendLatin1(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            out += kNulSymbol;
        } else if (byte < 0x80) {
            out += c;
        } else {
            // A byte of 0x80 or more becomes two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

// Valid UTF-8 without NUL is copied as is. UTF-8 broken only by NULs keeps its bytes, with each
// NUL replaced. Anything else is re-encoded byte by byte as Latin-1, including any valid
// multi-byte sequences in the line.
void AppendEditorText(std::string& out, std::string_view line) {
    if (g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)) {
        out += line;
    } else if (IsUtf8ApartFromNul(line)) {
        AppendUtf8(out, line);
    } else {
        AppendLatin1(out, line);
    }
}

}  // namespace

std::string EditorText(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    AppendEditorText(text, line);
    return text;
}

// Lines are joined with '\n' and no trailing one; an empty list gives an empty string.
std::string JoinEditorLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        AppendEditorText(text, lines[i]);
    }
    return text;
}

}  // namespace gtkpp
