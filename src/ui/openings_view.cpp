// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window's view, made from what it holds, the station, its choices and the time.
#include "ui/openings_view.h"

#include <cstdio>
#include <utility>

#include "calc/locator_area.h"
#include "sources/band_watch.h"
#include "ui/verdict_colour.h"

namespace {

// "Not known" is hatched in grey: spots were heard, but they do not make a verdict.
constexpr gtkpp::Rgb kNotKnownHatch{0.45, 0.45, 0.45};
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;

// Better draws an up corner, Worse a down corner, and None no corner.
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

// The cell is taken by value so that its text can be moved into the drawn cell.
gtkpp::CellGrid::Cell GridCell(OpeningsCell cell) {
    gtkpp::CellGrid::Cell drawn;
    drawn.corner = CornerOf(cell.mark);
    drawn.text = std::move(cell.text);
    // No spots leaves the cell empty, not known hatches it in grey, and a judged cell is filled in
    // its verdict's colour.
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
    // Every kind but Result returns its own caption at once. Nothing gives an empty caption, and
    // NoneYet is empty while either area is not an area.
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
    // A kept result read from the cache folder gets the saved caption, a fresh one the plain
    // caption. A failed comparison adds its reason at the end.
    const std::string caption =
        held.saved ? SavedOpeningsCaption(*held.kept) : OpeningsCaption(held.kept->result);
    return held.comparisonFailure.empty() ? caption
                                          : caption + NotComparedText(held.comparisonFailure);
}

std::string StationOffsetLabel(const MeasurementHeld& measured, std::size_t band) {
    // Before a measurement the label says so, and a refusal or failure shows its message. A
    // measurement shows the band's offset, in the saved wording when it came from the cache
    // folder.
    switch (measured.kind) {
        case MeasurementHeld::Kind::NotYet:
            return std::string(kStationNotMeasuredYetText);
        case MeasurementHeld::Kind::Message:
            return measured.message;
        case MeasurementHeld::Kind::Measured:
            break;
    }
    return measured.saved ? KeptStationOffsetText(measured.kept, band)
                          : StationOffsetText(measured.kept.measurement, band);
}

}  // namespace

namespace {

std::string Hex(const gtkpp::Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(colour.r * 255 + 0.5),
                  static_cast<int>(colour.g * 255 + 0.5), static_cast<int>(colour.b * 255 + 0.5));
    return text;
}

// Only the sign is coloured. A no-break space keeps the sign on the same line as its meaning.
std::string Swatch(const gtkpp::Rgb& colour, std::string_view sign, std::string_view meaning) {
    return "<span foreground=\"" + Hex(colour) + "\">" + std::string(sign) + "</span>\u00a0" +
           std::string(meaning);
}

}  // namespace

std::string OpeningsLegendMarkup() {
    constexpr std::string_view kSquare = "\u25a0";
    const gtkpp::Rgb black{0, 0, 0};
    // The verdict squares use the same VerdictColour as the grid's solid cells, and not known uses
    // the same grey as the hatch, so the legend cannot drift from the drawing.
    return Swatch(VerdictColour(Verdict::No), kSquare, "no") + "   " +
           Swatch(VerdictColour(Verdict::Maybe), kSquare, "maybe") + "   " +
           Swatch(VerdictColour(Verdict::Yes), kSquare, "yes") + "   " +
           // The empty cell's grey is the window's own: its square needs the outline beside it.
           "<span foreground=\"#808080\" background=\"" + Hex(gtkpp::kCellGridEmpty) +
           "\">\u25a1</span>\u00a0no spots   " + Swatch(kNotKnownHatch, "\u25a8", "not known") +
           "\n" + Swatch(black, "\u25b2", "now better than usual") + "   " +
           Swatch(black, "\u25bc", "now worse than usual");
}

std::string NotComparedText(std::string_view message) {
    return "; not compared with usual: " + std::string(message);
}

std::string NoOpeningsYetCaption(const std::optional<LocatorArea>& from,
                                 const std::optional<LocatorArea>& to) {
    if (!from || !to) {
        return "";
    }
    return "No openings yet from " + from->Text() + " to " + to->Text() + ": press Get openings";
}

int UtcHourOf(int64_t unixSeconds) {
    // The double modulo keeps times before 1970 in range. For -1 second, (-1 % 86400 + 86400) %
    // 86400 = 86399, which is hour 23.
    return static_cast<int>(((unixSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay /
                            kSecondsPerHour);
}

int64_t MillisecondsToNextHour(int64_t unixMilliseconds) {
    constexpr int64_t kHour = kSecondsPerHour * 1000;
    // At 01:30, 5400000 ms, this gives 3600000 − 1800000 = 1800000. Exactly on the hour it gives a
    // full hour, never zero.
    return kHour - ((unixMilliseconds % kHour) + kHour) % kHour;
}

StationOffsets OffsetsOf(const StationJudged& station, bool useMeasured) {
    // The measurement is passed on only when one is held; otherwise StationOffsetsFor gets
    // nullopt.
    const bool measured = station.measured.kind == MeasurementHeld::Kind::Measured;
    return StationOffsetsFor(
        station.typed, station.typedOffset,
        measured ? std::optional<StationMeasurement>(station.measured.kept.measurement)
                 : std::nullopt,
        useMeasured);
}

OpeningsView OpeningsViewOf(const OpeningsHeld& held, const StationJudged& station,
                            const OpeningsChoices& choices, int64_t unixNow) {
    OpeningsView view;
    view.currentHour = UtcHourOf(unixNow);
    view.caption = Caption(held, choices);
    // A watch failure rewords the caption first; the watch's ending is then appended after it.
    if (choices.watchFailed) {
        view.caption = WatchFailureCaption(view.caption);
    }
    view.caption += choices.watchEnd;
    // The selected row picks the band for the station label even when there is no grid.
    const std::size_t band = static_cast<std::size_t>(choices.selected.row);
    view.stationOffset = StationOffsetLabel(station.measured, band);
    const StationOffsets offsets = OffsetsOf(station, choices.useMeasured);
    // The grid is made only for a Result that holds a kept result. Otherwise cells stay empty,
    // which means no grid.
    const bool grid = held.kind == OpeningsHeld::Kind::Result && held.kept;
    if (grid) {
        const OpeningsResult& result = held.kept->result;
        const OpeningsDirection direction = OpeningsDirectionAt(choices.direction);
        const ComparisonTense tense = ComparisonTenseAt(held.kept->arrived, unixNow);
        // Cells go row by row, so band b at hour h is index b × kHoursPerDay + h.
        view.cells.reserve(kBands.size() * kHoursPerDay);
        for (std::size_t band = 0; band < kBands.size(); ++band) {
            for (int hour = 0; hour < kHoursPerDay; ++hour) {
                view.cells.push_back(
                    GridCell(OpeningsCellAt(result, direction, band, hour, offsets, tense)));
            }
        }
        view.description = OpeningsDescription(result, direction, offsets, tense);
        // Row 2, column 5 gives 2 × kHoursPerDay + 5. A negative row or column wraps to a huge
        // size_t and fails the bounds check, leaving cellText empty.
        const std::size_t selected = static_cast<std::size_t>(choices.selected.row) * kHoursPerDay +
                                     static_cast<std::size_t>(choices.selected.column);
        if (selected < view.cells.size()) {
            view.cellText = view.cells[selected].text;
        }
    }
    // With a grid the map follows the selected column's hour; without one it follows the current
    // UTC hour.
    const int mapHour = grid ? choices.selected.column : view.currentHour;
    view.map = PathMapFor(choices.from, choices.to, HalfPastHourToday(unixNow, mapHour));
    return view;
}
