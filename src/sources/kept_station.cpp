// SPDX-License-Identifier: GPL-3.0-or-later
// The kept measurement's text: a header, one line per band and side with reporters (transmitters)
// counted, and an end mark.
#include "sources/kept_station.h"

#include <array>
#include <vector>

#include "calc/locator_area.h"
#include "sources/kept_text.h"
#include "sources/wspr_live/callsign.h"
#include "text/ascii_case.h"

namespace {

// ReadKeptStation refuses any text whose first line differs from this, so this line is what tells
// a kept station file from any other text.
constexpr std::string_view kFirstLine = "Linkwise kept station 1";
// The last line must be this mark, so a file cut short, with no end line, is refused.
constexpr std::string_view kEndLine = "end";
// The position of each word is the side index into figures[band][side]: "sending" is 0 and
// "hearing" is 1. The writer and SideIndex both depend on this order.
constexpr std::array<std::string_view, kStationSides> kSides{"sending", "hearing"};
// The header is the first line, then callsign, square, radius and measured. Side lines begin at
// this index.
constexpr std::size_t kHeaderLines = 5;

// A callsign as measured: one the wall takes, upper case, not empty.
bool IsMeasuredCallsign(std::string_view text) {
    // The upper-case comparison refuses a callsign the wall would take in lower case, such as
    // "k1abc", so a callsign has only one spelling.
    return !text.empty() && IsWsprLiveCallsign(text) && AsciiUpper(text) == text;
}

// A square as the window shows it: upper case, four characters, nothing around it.
bool IsShownSquare(std::string_view text) {
    // The square must be four characters and must come back unchanged from LocatorArea's Text().
    // Any spelling that Of accepts but Text would write differently is refused.
    const std::optional<LocatorArea> area = LocatorArea::Of(text);
    return text.size() == 4 && area && area->Text() == text;
}

// This is a linear search over the band labels. An unknown label gives nothing, which makes its
// line unreadable.
std::optional<std::size_t> BandIndex(std::string_view label) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].label == label) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> SideIndex(std::string_view word) {
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        if (kSides[i] == word) {
            return i;
        }
    }
    return std::nullopt;
}

// One "20m sending 6 40 -3" line into `measurement`; false when it does not read.
bool ReadSideLine(std::string_view line, StationMeasurement& measurement) {
    const std::vector<std::string_view> words = KeptWords(line);
    // The five words are band, side, counted, slots and offset. A doubled or trailing space adds
    // an empty word, so the line then has six words and is refused.
    if (words.size() != 5) {
        return false;
    }
    const auto band = BandIndex(words[0]);
    const auto side = SideIndex(words[1]);
    const auto counted = KeptNumber<int>(words[2]);
    const auto slots = KeptNumber<int64_t>(words[3]);
    const auto offset = KeptNumber<int64_t>(words[4]);
    // Counted and slots must be at least 1, but the offset may be negative or zero. The writer
    // never writes a side whose count is 0.
    if (!band || !side || !counted || *counted < 1 || !slots || *slots < 1 || !offset) {
        return false;
    }
    // A second line for the same band and side overwrites the first. The round-trip check in
    // ReadKeptStation refuses such a text afterwards.
    measurement.figures[*band][*side] = {*counted, *slots, *offset};
    return true;
}

}  // namespace

// The header comes first, then bands in kBands order and, within each band, sides in kSides order.
// Counted 6, slots 40 and offset -3 on 20m sending give "20m sending 6 40 -3".
std::string KeptStationText(const KeptStation& kept) {
    const StationMeasurement& m = kept.measurement;
    std::string text;
    text.append(kFirstLine).append("\n");
    text.append("callsign ").append(m.callsign).append("\n");
    text.append("square ").append(m.square).append("\n");
    text.append("radius ").append(std::to_string(m.radiusKm)).append("\n");
    text.append("measured ").append(std::to_string(kept.measured)).append("\n");
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (std::size_t side = 0; side < kStationSides; ++side) {
            const SideFigures& f = m.figures[band][side];
            if (f.counted == 0) {
                continue;
            }
            text.append(kBands[band].label).append(" ").append(kSides[side]);
            // Counted is widened to int64_t so that all three numbers go through the same loop
            // with one separating space each.
            for (const int64_t number : {int64_t{f.counted}, f.slots, f.offset}) {
                text.append(" ").append(std::to_string(number));
            }
            text.append("\n");
        }
    }
    text.append(kEndLine).append("\n");
    return text;
}

std::optional<KeptStation> ReadKeptStation(std::string_view text) {
    // The size is checked before the text is split, so an oversized text is refused without
    // reading its lines.
    if (text.size() > kKeptStationMaxBytes) {
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = KeptLines(text);
    // At least the five header lines and the end line are needed. A final line without its line
    // feed still reaches lines.back(), and the round-trip check below refuses that text.
    if (lines.size() < kHeaderLines + 1 || lines[0] != kFirstLine || lines.back() != kEndLine) {
        return std::nullopt;
    }
    const auto callsign = KeptValueOf(lines[1], "callsign");
    const auto square = KeptValueOf(lines[2], "square");
    const auto radius = KeptValueOf(lines[3], "radius");
    const auto measured = KeptValueOf(lines[4], "measured");
    if (!callsign || !square || !radius || !measured || !IsMeasuredCallsign(*callsign) ||
        !IsShownSquare(*square)) {
        return std::nullopt;
    }
    const auto radiusKm = KeptNumber<int>(*radius);
    const auto measuredAt = KeptNumber<int64_t>(*measured);
    if (!radiusKm || !IsNeighbourRadius(*radiusKm) || !measuredAt) {
        return std::nullopt;
    }
    // The figures start empty. Bands and sides with no line keep counted 0, which is the same as
    // the writer skipping them.
    KeptStation kept{{std::string(*callsign), std::string(*square), *radiusKm, {}}, *measuredAt};
    // The loop stops before the last line, which was already checked to be the end mark.
    for (std::size_t i = kHeaderLines; i + 1 < lines.size(); ++i) {
        if (!ReadSideLine(lines[i], kept.measurement)) {
            return std::nullopt;
        }
    }
    // Only the program's own writing: the same figures written again give the same text, so a
    // line out of order, twice, or with a number spelled otherwise ("+3", "03") is refused.
    if (KeptStationText(kept) != text) {
        return std::nullopt;
    }
    return kept;
}

std::optional<std::string> KeptStationFileName(std::string_view callsign, std::string_view square,
                                               int radiusKm) {
    // The checks here are the same ones ReadKeptStation applies, so a name is only made for values
    // that a kept file could hold.
    if (!IsMeasuredCallsign(callsign) || !IsShownSquare(square) || !IsNeighbourRadius(radiusKm)) {
        return std::nullopt;
    }
    std::string name;
    for (const char c : callsign) {
        // A "/" would act as a path separator in a file name. "PA/K1ABC/P" becomes "PA_K1ABC_P".
        name += c == '/' ? '_' : c;
    }
    return name + "-" + std::string(square) + "-" + std::to_string(radiusKm) + "km.station";
}

// The band is passed on to StationOffsetText as given.
std::string KeptStationOffsetText(const KeptStation& kept, std::size_t band) {
    return "Measured at " + UtcMinuteText(kept.measured) + ": " +
           StationOffsetText(kept.measurement, band);
}
