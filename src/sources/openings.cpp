// SPDX-License-Identifier: GPL-3.0-or-later
// The openings grid's cells, texts and first selection from one result's figures.
#include "sources/openings.h"

#include <algorithm>

namespace {

const HourFigures& FiguresOf(const OpeningsResult& result, std::size_t band, PathWay way,
                             int hour) {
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
    return "";
}

std::string Db(int64_t value) {
    return std::to_string(value) + " dB";
}

std::string CellHead(std::size_t band, int hour) {
    std::string head(kBands[band].label);
    head += hour < 10 ? " 0" : " ";
    head += std::to_string(hour) + " UTC";
    return head;
}

// "FN42 to JO" for a way.
std::string WayText(const OpeningsResult& result, PathWay way) {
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
        part += ", median margin " + Db(MarginOf(figures.median, *offset));
    }
    return part;
}

bool HasSpots(const OpeningsResult& result, OpeningsDirection direction, std::size_t band,
              int hour) {
    const int aToB = FiguresOf(result, band, PathWay::AToB, hour).count;
    const int bToA = FiguresOf(result, band, PathWay::BToA, hour).count;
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
    if (!offset) {
        cell.state = CellState::NotKnown;
        cell.text += ": unknown mode";
        return cell;
    }
    const int64_t median = MarginOf(figures.median, *offset);
    cell.state = CellState::Judged;
    cell.verdict = VerdictOf(median);
    cell.text += ", median margin " + Db(median) + ", 80% between " +
                 std::to_string(MarginOf(figures.p10, *offset)) + " and " +
                 Db(MarginOf(figures.p90, *offset)) + ": " + std::string(VerdictWord(cell.verdict));
    return cell;
}

OpeningsCell BothWaysCell(const OpeningsResult& result, std::size_t band, int hour,
                          std::optional<int64_t> offset) {
    const HourFigures& aToB = FiguresOf(result, band, PathWay::AToB, hour);
    const HourFigures& bToA = FiguresOf(result, band, PathWay::BToA, hour);
    OpeningsCell cell;
    std::string_view verdict = "not known";
    if (!offset) {
        cell.state = CellState::NotKnown;
        verdict = "unknown mode";
    } else if (aToB.count == 0 || bToA.count == 0) {
        cell.state = CellState::NotKnown;
    } else {
        cell.state = CellState::Judged;
        cell.verdict = std::min(VerdictOf(MarginOf(aToB.median, *offset)),
                                VerdictOf(MarginOf(bToA.median, *offset)));
        verdict = VerdictWord(cell.verdict);
    }
    cell.text = CellHead(band, hour) + ", both ways: " + std::string(verdict) + " (" +
                WayText(result, PathWay::AToB) + ": " + WayPart(aToB, offset) + "; " +
                WayText(result, PathWay::BToA) + ": " + WayPart(bToA, offset) + ")";
    return cell;
}

int64_t SpotsOfWay(const OpeningsResult& result, PathWay way) {
    int64_t spots = 0;
    for (const auto& band : result.figures) {
        spots += SpotsInDay(band[static_cast<std::size_t>(way)]);
    }
    return spots;
}

}  // namespace

const OpeningsSpan& OpeningsSpanAt(int index) {
    if (index < 0 || index >= static_cast<int>(kOpeningsSpans.size())) {
        return kOpeningsSpans[kOpeningsStartSpan];
    }
    return kOpeningsSpans[static_cast<std::size_t>(index)];
}

OpeningsDirection OpeningsDirectionAt(int index) {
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
    return SpotCount(SpotsOfWay(result, PathWay::AToB)) + " from " +
           WayText(result, PathWay::AToB) + ", " +
           std::to_string(SpotsOfWay(result, PathWay::BToA)) + " from " +
           WayText(result, PathWay::BToA);
}

std::string OpeningsNotAvailableCaption(std::string_view message) {
    return "Openings not available: " + std::string(message);
}

OpeningsCell OpeningsCellAt(const OpeningsResult& result, OpeningsDirection direction,
                            std::size_t band, int hour, std::optional<int64_t> offset) {
    if (!HasSpots(result, direction, band, hour)) {
        return {CellState::NoSpots, Verdict::No, CellHead(band, hour) + ": no spots"};
    }
    switch (direction) {
        case OpeningsDirection::FromMe:
            return OneWayCell(result, PathWay::AToB, band, hour, offset);
        case OpeningsDirection::ToMe:
            return OneWayCell(result, PathWay::BToA, band, hour, offset);
        case OpeningsDirection::BothWays:
            break;
    }
    return BothWaysCell(result, band, hour, offset);
}

std::string OpeningsDescription(const OpeningsResult& result, OpeningsDirection direction,
                                std::optional<int64_t> offset) {
    std::string text;
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            if (HasSpots(result, direction, band, hour)) {
                if (!text.empty()) {
                    text += '\n';
                }
                text += OpeningsCellAt(result, direction, band, hour, offset).text;
            }
        }
    }
    return text;
}

OpeningsPlace FirstOpeningsPlace(const OpeningsResult& result, OpeningsDirection direction,
                                 int currentHour) {
    for (std::size_t band = 0; band < kBands.size(); ++band) {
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
