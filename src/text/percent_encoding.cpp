// SPDX-License-Identifier: GPL-3.0-or-later
// Percent-encoding, byte by byte.
#include "text/percent_encoding.h"

#include "text/ascii_case.h"

std::string PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each escaped byte takes three, so this one reservation covers the worst case.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Bytes in `keep` stay even when a URL would reserve them.
        if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '-' || ch == '.' || ch == '_' ||
            ch == '~' || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            // Unsigned, so each nibble indexes kHex: byte 0xE2 gives "%E2", and a space gives
            // "%20".
            const auto c = static_cast<unsigned char>(ch);
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}
