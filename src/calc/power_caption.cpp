// SPDX-License-Identifier: GPL-3.0-or-later
// Power caption: dBm to milliwatts or watts in fixed-point text.
#include "calc/power_caption.h"

#include <cmath>
#include <cstdio>

namespace {

// Fixed-point with "." as the separator and no grouping, whatever the locale.
std::string FixedPoint(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    return text;
}

}  // namespace

std::string PowerCaption(int32_t dbm) {
    const double milliwatts = std::pow(10.0, static_cast<double>(dbm) / 10.0);
    if (dbm > 30) {
        return "dBm (" + FixedPoint(milliwatts / 1000.0, 1) + "W)";
    }
    return "dBm (" + FixedPoint(milliwatts, 0) + "mW)";
}
