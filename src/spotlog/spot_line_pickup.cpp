// SPDX-License-Identifier: GPL-3.0-or-later
// Spot line pick-up: the fields of a spot line, one cut at a time.
#include "spotlog/spot_line_pickup.h"

namespace {

// Deletes from the start up to and including the first ";"; without a ";" the text stays as it
// is.
void CutField(std::string& s) {
    const size_t separator = s.find(';');
    if (separator != std::string::npos) {
        s.erase(0, separator + 1);
    }
}

// The text before the first ";"; empty when there is no ";".
std::string FirstField(std::string_view s) {
    const size_t separator = s.find(';');
    if (separator == std::string_view::npos) {
        return {};
    }
    return std::string(s.substr(0, separator));
}

}  // namespace

SpotLineFields ReadSpotLineFields(std::string_view line) {
    SpotLineFields fields;
    std::string s(line);
    CutField(s);
    fields.callsign = FirstField(s);
    CutField(s);
    fields.frequency = FirstField(s);
    CutField(s);
    fields.snr = FirstField(s);
    CutField(s);
    CutField(s);
    fields.locator = FirstField(s);
    CutField(s);
    fields.power = FirstField(s);
    return fields;
}

std::string ClampedValueNote(int64_t reported, int min, int max, std::string_view unit) {
    const std::string space = " " + std::string(unit);
    return "The spot reported " + std::to_string(reported) + space + "; this field holds " +
           std::to_string(min) + " to " + std::to_string(max) + space;
}
