// SPDX-License-Identifier: GPL-3.0-or-later
// Band openings between two areas: the figures one Get openings brought (per band, way and UTC
// hour, the spots' count and the spread of their SNR relative to their power), and what the grid
// makes of them for the own station and mode: each cell's state and text, the caption and the
// cell selected first. Figures enter as spot figures (SNR - power), so a change of power, gain or
// mode only changes the offset. It reads no reply and shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/link_calculation.h"
#include "calc/locator_area.h"
#include "calc/margin_spread.h"
#include "sources/bands.h"

// How far back Get openings asks, in the Days list's order: the list's item (the caption says
// "Last " and the item) and the interval counted back from the server's clock.
struct OpeningsSpan {
    std::string_view label;
    int count;
    std::string_view unit;  // the database's interval unit
};
inline constexpr std::array<OpeningsSpan, 3> kOpeningsSpans{{
    {"24 hours", 24, "HOUR"},
    {"7 days", 7, "DAY"},
    {"30 days", 30, "DAY"},
}};
// The Days list's item at start: 30 days.
inline constexpr int kOpeningsStartSpan = 2;

// The span of the Days list's item; the start span for an index off the list.
const OpeningsSpan& OpeningsSpanAt(int index);

// The directions the grid shows, in the Direction list's order.
enum class OpeningsDirection { FromMe, ToMe, BothWays };
OpeningsDirection OpeningsDirectionAt(int index);

// The two ways a spot goes between the From area A and the To area B.
enum class PathWay { AToB = 0, BToA = 1 };
inline constexpr std::size_t kPathWays = 2;

// Each band's figures (in kBands' order), by way and UTC hour.
using BandWayFigures = std::array<std::array<DayFigures, kPathWays>, kBands.size()>;

// One Get openings' result: the areas, the span asked for and the figures.
struct OpeningsResult {
    LocatorArea from;  // A
    LocatorArea to;    // B
    int span = kOpeningsStartSpan;
    BandWayFigures figures{};
};

// "Last 30 days on wspr.live: 11 spots from FN42 to JO, 1 from JO to FN42".
std::string OpeningsCaption(const OpeningsResult& result);

// "11 spots from FN42 to JO, 1 from JO to FN42": what the caption says of the spots.
std::string OpeningsSpotsText(const OpeningsResult& result);

// "Openings not available: MESSAGE".
std::string OpeningsNotAvailableCaption(std::string_view message);

// What the progress label says once Escape gave a Get openings up.
inline constexpr std::string_view kGetOpeningsCancelledText = "Get openings cancelled";

// How a cell is drawn: no spots in the shown direction(s); spots, but no verdict (both ways with
// one way empty, or a mode without a requirement); or a verdict.
enum class CellState { NoSpots, NotKnown, Judged };

struct OpeningsCell {
    CellState state = CellState::NoSpots;
    Verdict verdict = Verdict::No;  // with CellState::Judged
    std::string text;
};

// The cell of band `band` (an index of kBands) and UTC hour `hour` for `direction`, with margins
// at `offset` (MarginOffset); nothing for a mode without a requirement. Its text is one of
//   "20m 14 UTC, FN42 to JO: 11 spots, median margin 3 dB, 80% between -5 and 11 dB: maybe"
//   "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 3 dB; JO to FN42: 4 spots,
//    median margin 12 dB)", the verdict the lower of the two medians', "not known" when a way has
//    "no spots"
//   "20m 17 UTC: no spots"
// For To me the areas are the other way round, the own station's figures the same. Without a
// requirement the margins give way to "unknown mode".
OpeningsCell OpeningsCellAt(const OpeningsResult& result, OpeningsDirection direction,
                            std::size_t band, int hour, std::optional<int64_t> offset);

// The texts of the cells with spots in the shown direction(s), bands in kBands' order, then hours,
// joined by "\n".
std::string OpeningsDescription(const OpeningsResult& result, OpeningsDirection direction,
                                std::optional<int64_t> offset);

struct OpeningsPlace {
    std::size_t band = 0;
    int hour = 0;
    bool operator==(const OpeningsPlace&) const = default;
};

// The cell selected when a result arrives: at `currentHour` in the first band with spots in that
// hour; when no band has, the first band with any spots at its first hour with spots; without any
// spots, the first band at `currentHour`.
OpeningsPlace FirstOpeningsPlace(const OpeningsResult& result, OpeningsDirection direction,
                                 int currentHour);
