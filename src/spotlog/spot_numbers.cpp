// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the SNR, power and hour of a spot line without copying it.
#include "spotlog/spot_numbers.h"

#include <array>

#include "spotlog/str_to_int.h"

namespace {

constexpr std::size_t kFieldsRead = 7;  // up to the power, each followed by ";"

// The two digits at `at` as a number, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
        return -1;
    }
    return (tens - '0') * 10 + (ones - '0');
}

}  // namespace

std::optional<int> UtcHourOf(std::string_view timeStamp) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd";
    if (timeStamp.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = timeStamp[i];
        const bool fits = kShape[i] == 'd' ? (c >= '0' && c <= '9') : c == kShape[i];
        if (!fits) {
            return std::nullopt;
        }
    }
    const int month = TwoDigits(timeStamp, 5);
    const int day = TwoDigits(timeStamp, 8);
    const int hour = TwoDigits(timeStamp, 11);
    const int minute = TwoDigits(timeStamp, 14);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) {
        return std::nullopt;
    }
    return hour;
}

std::optional<SpotNumbers> ReadSpotNumbers(std::string_view line) {
    // The pick-up cuts one field at a time and reads a field only when a ";" follows it, so the
    // power is read exactly when the line holds seven fields each ended by ";".
    std::array<std::string_view, kFieldsRead> fields;
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        const std::size_t end = line.find(';', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        field = line.substr(start, end - start);
        start = end + 1;
    }
    const std::optional<int64_t> snr = ReadInteger(fields[3]);
    const std::optional<int64_t> power = ReadInteger(fields[6]);
    if (!snr || !power) {
        return std::nullopt;
    }
    return SpotNumbers{*snr, *power, UtcHourOf(fields[0])};
}
