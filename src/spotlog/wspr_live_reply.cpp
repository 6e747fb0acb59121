// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live reply rows to spot lines, in one pass over the reply with exact integer arithmetic.
#include "spotlog/wspr_live_reply.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/ascii_case.h"

namespace {

constexpr int kColumns = 10;

// The significant digits of 10^(n/10) W for n = 0 to 9, the point after the first digit. WSPR's
// own steps (0, 3 and 7) are written with their nominal 1, 2 and 5, as the legacy page does.
constexpr std::array<std::string_view, 10> kWattDigits = {"1",   "126", "158", "2",   "251",
                                                          "316", "398", "5",   "631", "794"};

// Reads the whole field as an integer of type T.
template <typename T>
bool ReadInteger(std::string_view field, T& value) {
    const char* const end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end && !field.empty();
}

template <typename T>
void AppendInteger(std::string& out, T value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// "YYYY-MM-DD hh:mm:ss", digits where the pattern has them.
bool IsDateTime(std::string_view field) {
    static constexpr std::string_view kPattern = "0000-00-00 00:00:00";
    if (field.size() != kPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        if (kPattern[i] == '0' ? !IsAsciiDigit(field[i]) : field[i] != kPattern[i]) {
            return false;
        }
    }
    return true;
}

bool BreaksSpotLine(char c) {
    return c == ';' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Appends a text column with TabSeparated's escapes undone. False when the text would break the
// spot line: a ";" or a control byte, escaped or not, or a backslash that ends the field.
bool AppendText(std::string& out, std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\') {
            if (++i == field.size()) {
                return false;
            }
            // \b \f \r \n \t \0 stand for control bytes; any other escaped byte is itself.
            c = field[i];
            if (std::strchr("bfrnt0", c) != nullptr) {
                return false;
            }
        }
        if (BreaksSpotLine(c)) {
            return false;
        }
        out += c;
    }
    return true;
}

void AppendMegahertz(std::string& out, std::uint64_t hertz) {
    AppendInteger(out, hertz / 1'000'000);
    char fraction[7] = "000000";
    std::uint64_t rest = hertz % 1'000'000;
    for (int i = 5; i >= 0; --i) {
        fraction[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    out += '.';
    out.append(fraction, 6);
}

void AppendWatts(std::string& out, int dBm) {
    // dBm = 10 * tens + step, step 0 to 9 even for a negative level.
    const int tens = dBm >= 0 ? dBm / 10 : -((-dBm + 9) / 10);
    const int step = dBm - 10 * tens;
    const std::string_view digits = kWattDigits[static_cast<std::size_t>(step)];
    // Digits before the point: 1 W is 30 dBm.
    const int whole = tens - 2;
    const auto count = static_cast<int>(digits.size());
    if (whole <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-whole), '0');
        out += digits;
    } else if (whole >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(whole - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(whole));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(whole));
    }
}

// Miles from kilometres, rounded half up: km * 0.621371 in millionths.
std::uint64_t Miles(std::uint16_t km) {
    return (std::uint64_t{km} * 621'371 + 500'000) / 1'000'000;
}

// Splits a row at its tabs; false unless it has exactly kColumns columns.
bool SplitColumns(std::string_view row, std::array<std::string_view, kColumns>& columns) {
    const char* start = row.data();
    const char* const end = start + row.size();
    for (int i = 0; i < kColumns - 1; ++i) {
        const void* tab = std::memchr(start, '\t', static_cast<std::size_t>(end - start));
        if (tab == nullptr) {
            return false;
        }
        const char* const stop = static_cast<const char*>(tab);
        columns[static_cast<std::size_t>(i)] =
            std::string_view(start, static_cast<std::size_t>(stop - start));
        start = stop + 1;
    }
    const std::string_view last(start, static_cast<std::size_t>(end - start));
    if (std::memchr(last.data(), '\t', last.size()) != nullptr) {
        return false;
    }
    columns[kColumns - 1] = last;
    return true;
}

// Writes the spot line of one row into `line`; false when the row is skipped.
bool SpotLineOfRow(std::string_view row, std::string& line) {
    std::array<std::string_view, kColumns> c;
    if (!SplitColumns(row, c)) {
        return false;
    }
    std::uint64_t hertz = 0;
    std::int8_t snr = 0;
    std::int8_t drift = 0;
    std::int8_t power = 0;
    std::uint16_t km = 0;
    if (!IsDateTime(c[0]) || !ReadInteger(c[2], hertz) || !ReadInteger(c[3], snr) ||
        !ReadInteger(c[4], drift) || !ReadInteger(c[6], power) || !ReadInteger(c[9], km)) {
        return false;
    }
    line.clear();
    line.append(c[0].data(), 16);  // the minute, without its seconds
    line += ';';
    if (!AppendText(line, c[1])) {
        return false;
    }
    line += ';';
    AppendMegahertz(line, hertz);
    line += ';';
    AppendInteger(line, int{snr});
    line += ';';
    AppendInteger(line, int{drift});
    line += ';';
    if (!AppendText(line, c[5])) {
        return false;
    }
    line += ';';
    AppendInteger(line, int{power});
    line += ';';
    AppendWatts(line, power);
    line += ';';
    if (!AppendText(line, c[7])) {
        return false;
    }
    line += ';';
    if (!AppendText(line, c[8])) {
        return false;
    }
    line += ';';
    AppendInteger(line, km);
    line += ';';
    AppendInteger(line, Miles(km));
    return true;
}

}  // namespace

SpotLines SpotLinesFromWsprLiveReply(std::string_view reply) {
    SpotLines lines;
    // A spot line is about as long as its row.
    lines.Reserve(reply.size() + reply.size() / 4);
    std::string line;
    const char* start = reply.data();
    const char* const end = start + reply.size();
    while (start < end) {
        const void* lineFeed = std::memchr(start, '\n', static_cast<std::size_t>(end - start));
        if (lineFeed == nullptr) {
            break;
        }
        const char* const stop = static_cast<const char*>(lineFeed);
        if (SpotLineOfRow(std::string_view(start, static_cast<std::size_t>(stop - start)), line)) {
            lines.Append(line);
        }
        start = stop + 1;
    }
    return lines;
}

std::string WattsText(int dBm) {
    std::string text;
    AppendWatts(text, dBm);
    return text;
}
