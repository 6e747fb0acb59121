// SPDX-License-Identifier: GPL-3.0-or-later
// Page bytes to lines: the byte-order mark and the three kinds of line break.
#include "sources/stream_lines.h"

#include "text/utf8.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // Each two-byte unit becomes at most three UTF-8 bytes, so 1.5 times the byte count covers the
    // usual worst case without regrowth.
    out.reserve(bytes.size() + bytes.size() / 2);
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char16_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Big-endian takes the first byte as the high one, little-endian the second, so bytes 00
        // 41 read as BE and 41 00 read as LE both give U+0041.
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < units) {
                const char16_t low = unitAt(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) +
                                        (char32_t{low} - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // A high surrogate without its partner; the unit after it is read
            // on its own.
            AppendUtf8(out, kReplacementCharacter);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low surrogate with no high one before it becomes U+FFFD.
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // An odd count leaves one byte that belongs to no unit; it becomes a single U+FFFD at the end.
    if (bytes.size() % 2 != 0) {
        AppendUtf8(out, kReplacementCharacter);
    }
    return out;
}

}  // namespace

PageText::PageText(std::string_view bytes) : text_(bytes) {
    // A UTF-8 mark is only cut from the view, which still points into the caller's bytes.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        text_.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE")) {
        // After a UTF-16 mark the text lives in converted_ and text_ points into it; this is why
        // copying is deleted, since a copy's view would point into the other object's string.
        converted_ = Utf16ToUtf8(bytes.substr(2), false);
        text_ = converted_;
    } else if (bytes.starts_with("\xFE\xFF")) {
        converted_ = Utf16ToUtf8(bytes.substr(2), true);
        text_ = converted_;
    }
}

std::vector<std::string> SplitStreamLines(std::string_view bytes) {
    const PageText page(bytes);
    std::vector<std::string> lines;
    // Each line is copied into a string of its own because the views point into `page`, or into
    // `bytes`, neither of which outlives the call.
    ForEachLine(page.Text(), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}
