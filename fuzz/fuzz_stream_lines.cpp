// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the UTF-8 check and the splitting of downloaded page bytes into the page buffer's lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sources/stream_lines.h"
#include "text/utf8.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// UTF-8 decoded by the book, to check IsValidUtf8 against: each sequence's
// code point must need all its bytes and be a Unicode scalar value.
bool ReferenceValidUtf8(std::string_view text) {
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t more;
        char32_t cp;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i - 1 < more) {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(IsValidUtf8(bytes) == ReferenceValidUtf8(bytes));
    const std::vector<std::string> lines = SplitStreamLines(bytes);

    // Lines hold no breaks; Latin-1 text always becomes valid UTF-8, and so does UTF-16 text.
    for (const std::string& line : lines) {
        Check(line.find_first_of("\r\n") == std::string::npos);
        Check(ReferenceValidUtf8(Latin1ToUtf8(line)));
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
            Check(IsValidUtf8(line) && ReferenceValidUtf8(line));
        }
    }

    // Text without a byte-order mark broken only by LF comes back byte for byte when the lines
    // are joined again, whatever its encoding.
    if (!StartsWithByteOrderMark(bytes) && bytes.find('\r') == std::string_view::npos) {
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
            joined += '\n';
        }
        if (!bytes.empty() && bytes.back() != '\n') {
            joined.pop_back();
        }
        Check(joined == bytes);
    }
    return 0;
}
