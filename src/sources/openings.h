// SPDX-License-Identifier: GPL-3.0-or-later
// Band openings between two areas: the figures one Get openings brought (per band, way and UTC
// hour, the spots' count and the spread of their SNR relative to their power), and what the grid
// makes of them for the own station and mode: each cell's state and text, the caption and the
// cell selected first. Figures enter as spot figures (SNR - power), so a change of power, gain or
// mode only changes the offset. Beside the figures, the comparison of the last hours with the
// usual ones (usual_comparison.h) adds its words and mark to the cells it covers. It reads no reply
// and shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/link_calculation.h"
#include "calc/locator_area.h"
#include "calc/margin_spread.h"
#include "sources/bands.h"
#include "sources/usual_comparison.h"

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

// The directions the grid shows, in the Direction list's order, and the list's items.
enum class OpeningsDirection { FromMe, ToMe, BothWays };
inline constexpr std::array<std::string_view, 3> kOpeningsDirectionLabels{"From me", "To me",
                                                                          "Both ways"};
// The Direction list's item at start: both ways.
inline constexpr int kOpeningsStartDirection = 2;
OpeningsDirection OpeningsDirectionAt(int index);

// The two ways a spot goes between the From area A and the To area B.
enum class PathWay { AToB = 0, BToA = 1 };
inline constexpr std::size_t kPathWays = 2;

// Each band's figures (in kBands' order), by way and UTC hour.
using BandWayFigures = std::array<std::array<DayFigures, kPathWays>, kBands.size()>;

// Each band's comparisons of now against usual (in kBands' order), by way and UTC hour; empty but
// at the hours the last 3 hours touched.
using BandWayComparisons =
    std::array<std::array<std::array<HourComparison, kHoursPerDay>, kPathWays>, kBands.size()>;

// One Get openings' result: the areas as shown, the span asked for, the figures, the time of the
// newest spot among them and the comparisons (all empty for a span without them).
struct OpeningsResult {
    OpeningsResult(LocatorArea a, LocatorArea b, int days = kOpeningsStartSpan)
        : from(std::move(a)), to(std::move(b)), span(days) {}

    LocatorArea from;  // A
    LocatorArea to;    // B
    int span = kOpeningsStartSpan;
    BandWayFigures figures{};
    std::optional<int64_t> newestSpot;  // seconds since 1970-01-01 00:00 UTC; none without spots
    BandWayComparisons comparisons{};
};

// "Last 30 days on wspr.live: 11 spots from FN42 to JO, 1 from JO to FN42; spots to 22:36 UTC".
std::string OpeningsCaption(const OpeningsResult& result);

// "11 spots from FN42 to JO, 1 from JO to FN42; spots to 22:36 UTC": what the caption says of the
// spots, the newest spot's UTC time where the result knows it.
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
    ComparisonMark mark = ComparisonMark::None;  // drawn in the cell's corner
};

// How the own station enters one way of a band's margins: the offset from a spot's figure to its
// margin (MarginOffset, or with a measured side of the station in place of the typed gains;
// nothing for a mode without a requirement), and the measured dB when one took that place.
struct WayOffset {
    std::optional<int64_t> margin;
    std::optional<int64_t> measured;
};

// Per band (kBands' order) and way (PathWay): A to B is the own station sending, B to A hearing.
using StationOffsets = std::array<std::array<WayOffset, kPathWays>, kBands.size()>;

// Every band and way at the typed station's `offset` (MarginOffset; nothing for a mode without a
// requirement), nothing measured.
StationOffsets TypedStationOffsets(std::optional<int64_t> offset);

// The cell of band `band` (an index of kBands) and UTC hour `hour` for `direction`, with margins
// at the band's `offsets`. Its text is one of
//   "20m 14 UTC, FN42 to JO: 11 spots, median margin 3 dB, 80% between -5 and 11 dB: maybe"
//   "20m 14 UTC, both ways: maybe (FN42 to JO: 11 spots, median margin 3 dB; JO to FN42: 4 spots,
//    median margin 12 dB)", the verdict the lower of the two medians', "not known" when a way has
//    "no spots"
//   "20m 17 UTC: no spots"
// For To me the areas are the other way round. Without a requirement the margins give way to
// "unknown mode". A cell with spots whose way took a measured side ends in
// " (my station measured: -3 dB)", a Both ways cell with a measured side in
// " (my station measured: sending -3 dB, hearing not measured)".
// Where the result compares the hour with the usual, the text ends (after the measured note) in the
// comparison's words with `tense`'s word, its mark the comparison's:
//   "...: maybe; now 4 dB better than usual (5 of 9 usual paths heard)"
//   "...; now FN42 to JO 4 dB better than usual (5 of 9 usual paths heard), JO to FN42 as usual
//    (3 of 4 usual paths heard)" for both ways, leaving out a way with nothing to compare.
OpeningsCell OpeningsCellAt(const OpeningsResult& result, OpeningsDirection direction,
                            std::size_t band, int hour, const StationOffsets& offsets,
                            ComparisonTense tense = ComparisonTense::Now);

// The texts of the cells with spots in the shown direction(s), bands in kBands' order, then hours,
// joined by "\n".
std::string OpeningsDescription(const OpeningsResult& result, OpeningsDirection direction,
                                const StationOffsets& offsets,
                                ComparisonTense tense = ComparisonTense::Now);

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
