// SPDX-License-Identifier: GPL-3.0-or-later
// Strict UTF-8 validation, the Latin-1 to UTF-8 conversion and the text a view shows for bytes.
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// One 0x80 bit per byte of a 64-bit word: a word that ANDs with it to zero holds eight ASCII
// bytes.
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Most text is ASCII: skip it a word at a time.
        if (n - i >= 8) {
            uint64_t word;
            // memcpy reads the word at any alignment; the last fewer than eight bytes go byte by
            // byte.
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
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
            // E0 needs a second byte of A0 or more, else the value is below U+0800; ED allows up
            // to 9F, else it is in U+D800-DFFF.
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 needs a second byte of 90 or more, else the value is below U+10000; F4 allows up
            // to 8F, else it is above U+10FFFF.
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            // Reached for continuation bytes 0x80-0xBF as leads, for 0xC0 and 0xC1, whose two-byte
            // forms would be overlong, and for 0xF5 and above.
            return false;
        }
        // A sequence cut off by the end of the text is invalid; this also keeps the reads below
        // within the text.
        if (n - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        // Past the second byte, any continuation byte is allowed.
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

void AppendUtf8(std::string& out, char32_t cp) {
    // For example, U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3, giving C3, and the low six
    // bits 0x29 give A9.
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

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        // Goes through unsigned char, so 0xFF becomes U+00FF rather than a sign-extended value.
        AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

void AppendShownText(std::string& out, std::string_view bytes, bool utf8) {
    // Valid UTF-8 without a NUL needs no change and is appended in one go.
    if (utf8 && bytes.find('\0') == std::string_view::npos) {
        out += bytes;
        return;
    }
    for (const char c : bytes) {
        if (c == '\0') {
            out += "\xE2\x90\x80";  // U+2400
        } else if (utf8) {
            out += c;
        } else {
            AppendUtf8(out, static_cast<unsigned char>(c));
        }
    }
}
