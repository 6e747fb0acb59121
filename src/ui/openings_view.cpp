// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window's view, made from what it holds, the station, its choices and the time.
#include "ui/openings_view.h"

#include <utility>

#include "calc/locator_area.h"
#include "ui/verdict_colour.h"

namespace {

// "Not known" is hatched in grey: spots were heard, but they do not make a verdict.
constexpr gtkpp::Rgb kNotKnownHatch{0.45, 0.45, 0.45};
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;

gtkpp::CellGrid::Corner CornerOf(ComparisonMark mark) {
    switch (mark) {
        case ComparisonMark::Better:
            return gtkpp::CellGrid::Corner::Up;
        case ComparisonMark::Worse:
            return gtkpp::CellGrid::Corner::Down;
        case ComparisonMark::None:
            break;
    }
    return gtkpp::CellGrid::Corner::None;
}

gtkpp::CellGrid::Cell GridCell(OpeningsCell cell) {
    gtkpp::CellGrid::Cell drawn;
    drawn.corner = CornerOf(cell.mark);
    drawn.text = std::move(cell.text);
    switch (cell.state) {
        case CellState::NoSpots:
            drawn.fill = gtkpp::CellGrid::Fill::Empty;
            break;
        case CellState::NotKnown:
            drawn.fill = gtkpp::CellGrid::Fill::Hatched;
            drawn.colour = kNotKnownHatch;
            break;
        case CellState::Judged:
            drawn.fill = gtkpp::CellGrid::Fill::Solid;
            drawn.colour = VerdictColour(cell.verdict);
            break;
    }
    return drawn;
}

std::string Caption(const OpeningsHeld& held, const OpeningsChoices& choices) {
    switch (held.kind) {
        case OpeningsHeld::Kind::Nothing:
            return "";
        case OpeningsHeld::Kind::NoneYet:
            return NoOpeningsYetCaption(choices.from, choices.to);
        case OpeningsHeld::Kind::NotAvailable:
            return OpeningsNotAvailableCaption(held.message);
        case OpeningsHeld::Kind::Result:
            break;
    }
    const std::string caption =
        held.saved ? SavedOpeningsCaption(held.kept) : OpeningsCaption(held.kept.result);
    return held.comparisonFailure.empty() ? caption
                                          : caption + NotComparedText(held.comparisonFailure);
}

}  // namespace

std::string NotComparedText(std::string_view message) {
    return "; not compared with usual: " + std::string(message);
}

std::string NoOpeningsYetCaption(const std::string& from, const std::string& to) {
    const std::optional<std::string> a = LocatorArea(from);
    const std::optional<std::string> b = LocatorArea(to);
    if (!a || !b) {
        return "";
    }
    return "No openings yet from " + *a + " to " + *b + ": press Get openings";
}

int UtcHourOf(int64_t unixSeconds) {
    return static_cast<int>(((unixSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay /
                            kSecondsPerHour);
}

int64_t MillisecondsToNextHour(int64_t unixMilliseconds) {
    constexpr int64_t kHour = kSecondsPerHour * 1000;
    return kHour - ((unixMilliseconds % kHour) + kHour) % kHour;
}

OpeningsView OpeningsViewOf(const OpeningsHeld& held, const StationOffsets& offsets,
                            const OpeningsChoices& choices, int64_t unixNow) {
    OpeningsView view;
    view.currentHour = UtcHourOf(unixNow);
    view.caption = Caption(held, choices);
    const bool grid = held.kind == OpeningsHeld::Kind::Result;
    if (grid) {
        const OpeningsResult& result = held.kept.result;
        const OpeningsDirection direction = OpeningsDirectionAt(choices.direction);
        const ComparisonTense tense = ComparisonTenseAt(held.kept.arrived, unixNow);
        view.cells.reserve(kBands.size() * kHoursPerDay);
        for (std::size_t band = 0; band < kBands.size(); ++band) {
            for (int hour = 0; hour < kHoursPerDay; ++hour) {
                view.cells.push_back(
                    GridCell(OpeningsCellAt(result, direction, band, hour, offsets, tense)));
            }
        }
        view.description = OpeningsDescription(result, direction, offsets, tense);
        const std::size_t selected = static_cast<std::size_t>(choices.selected.row) * kHoursPerDay +
                                     static_cast<std::size_t>(choices.selected.column);
        if (selected < view.cells.size()) {
            view.cellText = view.cells[selected].text;
        }
    }
    const int mapHour = grid ? choices.selected.column : view.currentHour;
    view.map = PathMapFor(choices.from, choices.to, HalfPastHourToday(unixNow, mapHour));
    return view;
}
