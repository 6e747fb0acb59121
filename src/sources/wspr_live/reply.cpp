// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live reply rows to spot lines, with exact integer arithmetic. The reply holds at most the
// line-count list's 500 rows, so plain code that reads each row through the TSV reader is fast
// enough by far.
#include "sources/wspr_live/reply.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "sources/wspr_live/tsv_reader.h"
#include "text/ascii_case.h"

namespace {

// The significant digits of 10^(n/10) W for n = 0 to 9, the point after the first digit. WSPR's
// own steps (0, 3 and 7) are written with their nominal 1, 2 and 5, as the legacy page does.
constexpr std::array<std::string_view, 10> kWattDigits = {"1",   "126", "158", "2",   "251",
                                                          "316", "398", "5",   "631", "794"};

// Reads the whole field as a decimal integer of type T, as ReadTsvNumber does, for the small
// columns (Int8, UInt16) without from_chars' generality: at most five digits, so the value cannot
// overflow before it is checked.
template <typename T>
bool ReadSmallInteger(std::string_view field, T& value) {
    static_assert(sizeof(T) <= 2);
    const char* p = field.data();
    const char* const end = p + field.size();
    const bool negative = std::is_signed_v<T> && p != end && *p == '-';
    p += negative ? 1 : 0;
    if (p == end || end - p > 5) {
        return false;
    }
    int magnitude = 0;
    for (; p < end; ++p) {
        if (!IsAsciiDigit(*p)) {
            return false;
        }
        magnitude = magnitude * 10 + (*p - '0');
    }
    const int number = negative ? -magnitude : magnitude;
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
        return false;
    }
    value = static_cast<T>(number);
    return true;
}

template <typename T>
char* WriteInteger(char* out, T value) {
    return std::to_chars(out, out + 24, value).ptr;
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

char* WriteMegahertz(char* out, std::uint64_t hertz) {
    out = WriteInteger(out, hertz / 1'000'000);
    *out++ = '.';
    std::uint64_t rest = hertz % 1'000'000;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return out + 6;
}

char* WriteWatts(char* out, int dBm) {
    // dBm = 10 * tens + step, step 0 to 9 even for a negative level.
    const int tens = dBm >= 0 ? dBm / 10 : -((-dBm + 9) / 10);
    const int step = dBm - 10 * tens;
    const std::string_view digits = kWattDigits[static_cast<std::size_t>(step)];
    const auto count = static_cast<int>(digits.size());
    // Digits before the point: 1 W is 30 dBm.
    const int whole = tens - 2;
    if (whole <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -whole, '0');
        out = std::copy(digits.begin(), digits.end(), out);
    } else if (whole >= count) {
        out = std::copy(digits.begin(), digits.end(), out);
        out = std::fill_n(out, whole - count, '0');
    } else {
        out = std::copy_n(digits.begin(), whole, out);
        *out++ = '.';
        out = std::copy(digits.begin() + whole, digits.end(), out);
    }
    return out;
}

// Miles from kilometres, rounded half up: km * 0.621371 in millionths.
std::uint64_t Miles(std::uint16_t km) {
    return (std::uint64_t{km} * 621'371 + 500'000) / 1'000'000;
}

// A text column, its escapes undone, goes into the spot line as it is, unless it holds a ";" or
// a control byte, which would break the line.
bool FitsSpotLine(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ';';
    });
}

// Appends an integer in decimal.
template <typename T>
void AppendInteger(std::string& out, T value) {
    char digits[24];
    out.append(digits, WriteInteger(digits, value));
}

// Appends the spot line of a row whose SpotField f is raw[f] as the reply holds it and text[f]
// with its escapes undone; false, leaving `out` as it was, when the row is skipped.
bool AppendSpotLine(const std::array<std::string_view, kSpotFieldCount>& raw,
                    const std::array<std::string_view, kSpotFieldCount>& text, std::string& out) {
    const auto at = [](SpotField field) { return static_cast<std::size_t>(field); };
    const std::optional<std::uint64_t> hertz =
        ReadTsvNumber<std::uint64_t>(raw[at(SpotField::Hertz)]);
    std::int8_t snr = 0;
    std::int8_t drift = 0;
    std::int8_t power = 0;
    std::uint16_t km = 0;
    if (!IsDateTime(raw[at(SpotField::Time)]) || !hertz ||
        !ReadSmallInteger(raw[at(SpotField::Snr)], snr) ||
        !ReadSmallInteger(raw[at(SpotField::Drift)], drift) ||
        !ReadSmallInteger(raw[at(SpotField::Dbm)], power) ||
        !ReadSmallInteger(raw[at(SpotField::Km)], km)) {
        return false;
    }
    const std::string_view spotted = text[at(SpotField::Spotted)];
    const std::string_view spottedGrid = text[at(SpotField::SpottedGrid)];
    const std::string_view reporter = text[at(SpotField::Reporter)];
    const std::string_view reporterGrid = text[at(SpotField::ReporterGrid)];
    if (!FitsSpotLine(spotted) || !FitsSpotLine(spottedGrid) || !FitsSpotLine(reporter) ||
        !FitsSpotLine(reporterGrid)) {
        return false;
    }
    char number[32];
    out += raw[at(SpotField::Time)].substr(0, 16);  // the minute, without its seconds
    out += ';';
    out += spotted;
    out += ';';
    out.append(number, WriteMegahertz(number, *hertz));
    out += ';';
    AppendInteger(out, int{snr});
    out += ';';
    AppendInteger(out, int{drift});
    out += ';';
    out += spottedGrid;
    out += ';';
    AppendInteger(out, int{power});
    out += ';';
    out.append(number, WriteWatts(number, power));
    out += ';';
    out += reporter;
    out += ';';
    out += reporterGrid;
    out += ';';
    AppendInteger(out, km);
    out += ';';
    AppendInteger(out, Miles(km));
    return true;
}

}  // namespace

SpotLines SpotLinesFromWsprLiveReply(std::string_view reply, std::span<const SpotColumn> columns) {
    std::string text;
    std::vector<std::size_t> ends;
    std::array<std::string_view, kSpotFieldCount> raw;
    std::array<std::string_view, kSpotFieldCount> unescaped;
    TsvReader rows(reply);
    while (rows.Next()) {
        if (rows.size() != columns.size()) {
            continue;
        }
        raw.fill({});
        unescaped.fill({});
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto field = static_cast<std::size_t>(columns[i].field);
            if (field >= kSpotFieldCount) {
                continue;
            }
            raw[field] = rows.Raw(i);
            unescaped[field] = rows[i];
        }
        if (AppendSpotLine(raw, unescaped, text)) {
            ends.push_back(text.size());
        }
    }
    return SpotLines(std::move(text), std::move(ends));
}

std::string WattsText(int dBm) {
    char text[32];
    return std::string(text, WriteWatts(text, dBm));
}
