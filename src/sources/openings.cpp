// SPDX-License-Identifier: GPL-3.0-or-later
// The openings grid's cells, texts and first selection from one result's figures.
#include "sources/openings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

const HourFigures& FiguresOf(const OpeningsResult& result, std::size_t band, PathWay way,
                             int hour) {
    // The indices are band, then way, then hour, and they are used as given. Callers pass an hour
    // from 0 to kHoursPerDay-1.
    return result.figures[band][static_cast<std::size_t>(way)][static_cast<std::size_t>(hour)];
}

std::string_view VerdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::No:
            return "no";
        case Verdict::Maybe:
            return "maybe";
        case Verdict::Yes:
            return "yes";
    }
    // This is reached only for a value outside the three enumerators.
    return "";
}

std::string Db(int64_t value) {
    return std::to_string(value) + " dB";
}

std::string CellHead(std::size_t band, int hour) {
    std::string head(kBands[band].label);
    // The hour is padded to two digits, so hour 7 gives the band label followed by " 07 UTC".
    head += hour < 10 ? " 0" : " ";
    head += std::to_string(hour) + " UTC";
    return head;
}

// "FN42 to JO" for a way.
std::string WayText(const OpeningsResult& result, PathWay way) {
    // AToB reads from → to, and BToA reads to → from.
    return way == PathWay::AToB ? result.from.Text() + " to " + result.to.Text()
                                : result.to.Text() + " to " + result.from.Text();
}

// "11 spots, median margin 3 dB", "no spots", or "11 spots" without a requirement.
std::string WayPart(const HourFigures& figures, std::optional<int64_t> offset) {
    if (figures.count == 0) {
        return "no spots";
    }
    std::string part = SpotCount(figures.count);
    if (offset) {
        // The margin is shown only when an offset is known. Otherwise only the count appears.
        part += ", median margin " + Db(MarginOf(figures.median, *offset));
    }
    return part;
}

bool HasSpots(const OpeningsResult& result, OpeningsDirection direction, std::size_t band,
              int hour) {
    const int aToB = FiguresOf(result, band, PathWay::AToB, hour).count;
    const int bToA = FiguresOf(result, band, PathWay::BToA, hour).count;
    // FromMe looks only at AToB and ToMe only at BToA, while BothWays has spots when either way
    // has any.
    switch (direction) {
        case OpeningsDirection::FromMe:
            return aToB > 0;
        case OpeningsDirection::ToMe:
            return bToA > 0;
        case OpeningsDirection::BothWays:
            break;
    }
    return aToB > 0 || bToA > 0;
}

OpeningsCell OneWayCell(const OpeningsResult& result, PathWay way, std::size_t band, int hour,
                        std::optional<int64_t> offset) {
    const HourFigures& figures = FiguresOf(result, band, way, hour);
    OpeningsCell cell;
    cell.text =
        CellHead(band, hour) + ", " + WayText(result, way) + ": " + SpotCount(figures.count);
    // Without an offset there is no margin to judge, so the cell is NotKnown and its verdict is
    // left at its default.
    if (!offset) {
        cell.state = CellState::NotKnown;
        cell.text += ": unknown mode";
        return cell;
    }
    const int64_t median = MarginOf(figures.median, *offset);
    cell.state = CellState::Judged;
    cell.verdict = VerdictOf(median);
    // A sample result is "…, FN42 to JO: 11 spots, median margin 3 dB, 80% between -2 and 8 dB:
    // yes". The p10 value carries no unit and shares p90's "dB".
    cell.text += ", median margin " + Db(median) + ", 80% between " +
                 std::to_string(MarginOf(figures.p10, *offset)) + " and " +
                 Db(MarginOf(figures.p90, *offset)) + ": " + std::string(VerdictWord(cell.verdict));
    return cell;
}

OpeningsCell BothWaysCell(const OpeningsResult& result, std::size_t band, int hour,
                          std::optional<int64_t> aToBOffset, std::optional<int64_t> bToAOffset) {
    const HourFigures& aToB = FiguresOf(result, band, PathWay::AToB, hour);
    const HourFigures& bToA = FiguresOf(result, band, PathWay::BToA, hour);
    OpeningsCell cell;
    // "not known" remains when both offsets are known but one way has no spots.
    std::string_view verdict = "not known";
    if (!aToBOffset || !bToAOffset) {
        cell.state = CellState::NotKnown;
        verdict = "unknown mode";
    } else if (aToB.count == 0 || bToA.count == 0) {
        cell.state = CellState::NotKnown;
    } else {
        cell.state = CellState::Judged;
        // Both ways take the lower of the two verdicts in Verdict's order, so the cell is only as
        // good as its weaker way.
        cell.verdict = std::min(VerdictOf(MarginOf(aToB.median, *aToBOffset)),
                                VerdictOf(MarginOf(bToA.median, *bToAOffset)));
        verdict = VerdictWord(cell.verdict);
    }
    cell.text = CellHead(band, hour) + ", both ways: " + std::string(verdict) + " (" +
                WayText(result, PathWay::AToB) + ": " + WayPart(aToB, aToBOffset) + "; " +
                WayText(result, PathWay::BToA) + ": " + WayPart(bToA, bToAOffset) + ")";
    return cell;
}

const HourComparison& ComparisonOf(const OpeningsResult& result, std::size_t band, PathWay way,
                                   int hour) {
    return result.comparisons[band][static_cast<std::size_t>(way)][static_cast<std::size_t>(hour)];
}

// Ends the cell's text in what the comparison of its shown way(s) says and gives it their mark.
void AddComparison(OpeningsCell& cell, const OpeningsResult& result, OpeningsDirection direction,
                   std::size_t band, int hour, ComparisonTense tense) {
    const HourComparison& aToB = ComparisonOf(result, band, PathWay::AToB, hour);
    const HourComparison& bToA = ComparisonOf(result, band, PathWay::BToA, hour);
    std::string words;
    // One-way cells take the words and mark of their own way. Both-ways cells join each way's
    // non-empty words with ", ", each prefixed by the way's text, and combine the two marks.
    switch (direction) {
        case OpeningsDirection::FromMe:
            words = ComparisonWords(aToB);
            cell.mark = MarkOf(aToB);
            break;
        case OpeningsDirection::ToMe:
            words = ComparisonWords(bToA);
            cell.mark = MarkOf(bToA);
            break;
        case OpeningsDirection::BothWays:
            for (const PathWay way : {PathWay::AToB, PathWay::BToA}) {
                const std::string said = ComparisonWords(ComparisonOf(result, band, way, hour));
                if (!said.empty()) {
                    words += (words.empty() ? "" : ", ") + WayText(result, way) + " " + said;
                }
            }
            cell.mark = BothWaysMark(MarkOf(aToB), MarkOf(bToA));
            break;
    }
    if (!words.empty()) {
        // Nothing is added when no shown way has anything to say about the comparison.
        cell.text += "; " + std::string(TenseWord(tense)) + " " + words;
    }
}

// "; spots to 22:36 UTC", or nothing without a newest spot.
std::string NewestSpotText(const OpeningsResult& result) {
    if (!result.newestSpot) {
        return "";
    }
    using namespace std::chrono;
    const sys_seconds at{seconds{*result.newestSpot}};
    // Only the hour and minute of the newest spot's day are shown. The date is dropped.
    const hh_mm_ss time{at - floor<days>(at)};
    char text[64];
    std::snprintf(text, sizeof text, "; spots to %02ld:%02ld UTC",
                  static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return text;
}

// "-3 dB", "+2 dB", "0 dB", or "not measured".
std::string MeasuredDb(const WayOffset& way) {
    if (!way.measured) {
        return "not measured";
    }
    // Positive values get a "+". Negative values already carry "-" from to_string, and zero stays
    // "0 dB".
    return (*way.measured > 0 ? "+" : "") + Db(*way.measured);
}

// " (my station measured: -3 dB)" after a cell whose shown way(s) took a measured side.
std::string MeasuredNote(OpeningsDirection direction,
                         const std::array<WayOffset, kPathWays>& ways) {
    const WayOffset& sending = ways[static_cast<std::size_t>(PathWay::AToB)];
    const WayOffset& hearing = ways[static_cast<std::size_t>(PathWay::BToA)];
    std::string note;
    switch (direction) {
        case OpeningsDirection::FromMe:
            // A one-way cell gets a note only when its own side was measured.
            note = sending.measured ? MeasuredDb(sending) : "";
            break;
        case OpeningsDirection::ToMe:
            note = hearing.measured ? MeasuredDb(hearing) : "";
            break;
        case OpeningsDirection::BothWays:
            // Both ways show both sides as soon as either side was measured. The unmeasured side
            // reads "not measured".
            if (sending.measured || hearing.measured) {
                note = "sending " + MeasuredDb(sending) + ", hearing " + MeasuredDb(hearing);
            }
            break;
    }
    return note.empty() ? note : " (my station measured: " + note + ")";
}

int64_t SpotsOfWay(const OpeningsResult& result, PathWay way) {
    int64_t spots = 0;
    for (const auto& band : result.figures) {
        // Each band's hours for this way are summed, then all bands are added together.
        spots += SpotsInDay(band[static_cast<std::size_t>(way)]);
    }
    return spots;
}

}  // namespace

const OpeningsSpan& OpeningsSpanAt(int index) {
    // An index outside the list falls back to the start span instead of failing.
    if (index < 0 || index >= static_cast<int>(kOpeningsSpans.size())) {
        return kOpeningsSpans[kOpeningsStartSpan];
    }
    return kOpeningsSpans[static_cast<std::size_t>(index)];
}

OpeningsDirection OpeningsDirectionAt(int index) {
    // Index 0 gives FromMe, index 1 gives ToMe, and any other index gives BothWays.
    switch (index) {
        case 0:
            return OpeningsDirection::FromMe;
        case 1:
            return OpeningsDirection::ToMe;
        default:
            return OpeningsDirection::BothWays;
    }
}

std::string OpeningsCaption(const OpeningsResult& result) {
    return "Last " + std::string(OpeningsSpanAt(result.span).label) +
           " on wspr.live: " + OpeningsSpotsText(result);
}

std::string OpeningsSpotsText(const OpeningsResult& result) {
    // Only the first count goes through SpotCount; the second is a bare number. This gives "11
    // spots from FN42 to JO, 1 from JO to FN42".
    return SpotCount(SpotsOfWay(result, PathWay::AToB)) + " from " +
           WayText(result, PathWay::AToB) + ", " +
           std::to_string(SpotsOfWay(result, PathWay::BToA)) + " from " +
           WayText(result, PathWay::BToA) + NewestSpotText(result);
}

std::string OpeningsNotAvailableCaption(std::string_view message) {
    return "Openings not available: " + std::string(message);
}

StationOffsets TypedStationOffsets(std::optional<int64_t> offset) {
    StationOffsets offsets;
    for (auto& ways : offsets) {
        // A typed offset applies the same margin to every band and way, with no measured value.
        ways.fill(WayOffset{offset, std::nullopt});
    }
    return offsets;
}

OpeningsCell OpeningsCellAt(const OpeningsResult& result, OpeningsDirection direction,
                            std::size_t band, int hour, const StationOffsets& offsets,
                            ComparisonTense tense) {
    OpeningsCell cell;
    const std::optional<int64_t> aToB =
        offsets[band][static_cast<std::size_t>(PathWay::AToB)].margin;
    const std::optional<int64_t> bToA =
        offsets[band][static_cast<std::size_t>(PathWay::BToA)].margin;
    // A cell with no spots keeps its default state and gets no measured note. AddComparison below
    // still runs, so such a cell can carry a comparison mark.
    if (!HasSpots(result, direction, band, hour)) {
        cell.text = CellHead(band, hour) + ": no spots";
    } else {
        switch (direction) {
            case OpeningsDirection::FromMe:
                cell = OneWayCell(result, PathWay::AToB, band, hour, aToB);
                break;
            case OpeningsDirection::ToMe:
                cell = OneWayCell(result, PathWay::BToA, band, hour, bToA);
                break;
            case OpeningsDirection::BothWays:
                cell = BothWaysCell(result, band, hour, aToB, bToA);
                break;
        }
        cell.text += MeasuredNote(direction, offsets[band]);
    }
    AddComparison(cell, result, direction, band, hour, tense);
    return cell;
}

std::string OpeningsDescription(const OpeningsResult& result, OpeningsDirection direction,
                                const StationOffsets& offsets, ComparisonTense tense) {
    std::string text;
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            // Only cells with spots are listed, one per line, in band order and then hour order,
            // with no trailing line feed.
            if (HasSpots(result, direction, band, hour)) {
                if (!text.empty()) {
                    text += '\n';
                }
                text += OpeningsCellAt(result, direction, band, hour, offsets, tense).text;
            }
        }
    }
    return text;
}

OpeningsPlace FirstOpeningsPlace(const OpeningsResult& result, OpeningsDirection direction,
                                 int currentHour) {
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        // The current hour on the first band with spots is preferred. Failing that, the first cell
        // with spots in band-then-hour order is used, and failing that, band 0 at the current
        // hour.
        if (HasSpots(result, direction, band, currentHour)) {
            return {band, currentHour};
        }
    }
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            if (HasSpots(result, direction, band, hour)) {
                return {band, hour};
            }
        }
    }
    return {0, currentHour};
}
