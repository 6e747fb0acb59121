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

gtkpp::CellGrid::Cell GridCell(OpeningsCell cell) {
    switch (cell.state) {
        case CellState::NoSpots:
            return {gtkpp::CellGrid::Fill::Empty, {}, std::move(cell.text)};
        case CellState::NotKnown:
            return {gtkpp::CellGrid::Fill::Hatched, kNotKnownHatch, std::move(cell.text)};
        case CellState::Judged:
            break;
    }
    return {gtkpp::CellGrid::Fill::Solid, VerdictColour(cell.verdict), std::move(cell.text)};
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
    return held.saved ? SavedOpeningsCaption(held.kept) : OpeningsCaption(held.kept.result);
}

}  // namespace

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

OpeningsView OpeningsViewOf(const OpeningsHeld& held, std::optional<int64_t> offset,
                            const OpeningsChoices& choices, int64_t unixNow) {
    OpeningsView view;
    view.currentHour = UtcHourOf(unixNow);
    view.caption = Caption(held, choices);
    const bool grid = held.kind == OpeningsHeld::Kind::Result;
    if (grid) {
        const OpeningsResult& result = held.kept.result;
        const OpeningsDirection direction = OpeningsDirectionAt(choices.direction);
        view.cells.reserve(kBands.size() * kHoursPerDay);
        for (std::size_t band = 0; band < kBands.size(); ++band) {
            for (int hour = 0; hour < kHoursPerDay; ++hour) {
                view.cells.push_back(
                    GridCell(OpeningsCellAt(result, direction, band, hour, offset)));
            }
        }
        view.description = OpeningsDescription(result, direction, offset);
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
