// Page bytes to UTF-8 text lines, with the Latin-1 fallback for lines that are not UTF-8.
#include "spotlog/stream_lines.h"

namespace {

// Takes the place of any unit that cannot be decoded.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Picks the encoded length from the code point's range. For example, U+00E9 becomes C3 A9: 0xC0 |
// 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads pairs of bytes as 16-bit units in the given order and joins valid surrogate pairs. A lone
// surrogate, or a last odd byte, becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char16_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // For example, the bytes 41 00 give 0x0041 when read little-endian and 0x4100 when read
        // big-endian.
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < units) {
                const char16_t low = unitAt(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600, written as four bytes.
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
            // A low surrogate with no high one before it cannot be decoded.
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    if (bytes.size() % 2 != 0) {
        AppendUtf8(out, kReplacementCharacter);
    }
    return out;
}

// The result is always UTF-8: valid lines are kept byte for byte, and the bytes of any other line
// become U+0000..U+00FF.
std::string LineForView(std::string_view line) {
    if (IsValidUtf8(line)) {
        return std::string(line);
    }
    return Latin1ToUtf8(line);
}

}  // namespace

// Walks the text one sequence at a time, with the lead byte fixing the length: C2..DF gives 2
// bytes, E0..EF gives 3 and F0..F4 gives 4. Any other byte above 7F is rejected, which covers
// stray continuation bytes, the overlong leads C0 and C1, and F5..FF.
bool IsValidUtf8(std::string_view text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        // The allowed range of the second byte narrows for the leads whose
        // sequences would otherwise be overlong, surrogates or beyond U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 needs a second byte of at least A0 (below that is overlong), and ED needs one of
            // at most 9F (above that are surrogates).
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 needs a second byte of at least 90 (below that is overlong), and F4 needs one of
            // at most 8F (above that is beyond U+10FFFF).
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        // A sequence cut short by the end of the text fails.
        if (n - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::vector<std::string> SplitStreamLines(std::string_view bytes) {
    // Holds the text converted from UTF-16, so that `text` can view it while the lines are split.
    std::string converted;
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    } else if (text.starts_with("\xFF\xFE")) {
        converted = Utf16ToUtf8(text.substr(2), false);
        text = converted;
    } else if (text.starts_with("\xFE\xFF")) {
        converted = Utf16ToUtf8(text.substr(2), true);
        text = converted;
    }

    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(LineForView(text.substr(start, i - start)));
        // CR followed by LF is taken as one break, while LF followed by CR is two. So "a\r\nb"
        // gives "a", "b", but "a\n\rb" gives "a", "", "b".
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Text after the last break becomes the final line. A break at the very end leaves start equal
    // to the size, so no empty line is added.
    if (start < text.size()) {
        lines.push_back(LineForView(text.substr(start)));
    }
    return lines;
}
