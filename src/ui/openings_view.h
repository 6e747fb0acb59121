// SPDX-License-Identifier: GPL-3.0-or-later
// What the band openings window shows, as one value made by a plain function from what the window
// holds (the last result, fresh or kept, or why there is none), my station's margin offset, the
// window's choices and the UTC time: the grid's cells and description, the selected cell's text,
// the caption, the current hour and the path map with its label. The window shows the value in one
// step; nothing here touches a widget, a file or the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/locator_area.h"
#include "calc/path_map.h"
#include "calc/station.h"
#include "gtkpp/cell_grid.h"
#include "sources/kept_openings.h"
#include "sources/kept_station.h"
#include "sources/station_measurement.h"

// What the window holds besides its fields.
struct OpeningsHeld {
    enum class Kind {
        Nothing,       // at start, before any result or failure
        NoneYet,       // the areas were changed to a pair without a result
        NotAvailable,  // the last Get openings failed; `message` says why
        Result,        // `kept` holds a result; `saved` when it was read from the cache folder
    };
    Kind kind = Kind::Nothing;
    std::string message;
    std::optional<KeptOpenings> kept;  // with Result
    bool saved = false;
    std::string comparisonFailure;  // why a fresh result has no comparison with the usual

    static OpeningsHeld NoneYet() { return Held(Kind::NoneYet); }
    static OpeningsHeld NotAvailable(std::string why) {
        OpeningsHeld held = Held(Kind::NotAvailable);
        held.message = std::move(why);
        return held;
    }
    static OpeningsHeld Result(KeptOpenings result, bool fromCache) {
        OpeningsHeld held = Held(Kind::Result);
        held.kept = std::move(result);
        held.saved = fromCache;
        return held;
    }

  private:
    static OpeningsHeld Held(Kind kind) {
        OpeningsHeld held;
        held.kind = kind;
        return held;
    }
};

// My station's measurement as the window holds it for the callsign, square and radius chosen.
struct MeasurementHeld {
    enum class Kind {
        NotYet,    // none for this choice
        Message,   // a refusal or a failure, worded in `message`
        Measured,  // `kept`; `saved` when it was read from the cache folder
    };
    Kind kind = Kind::NotYet;
    std::string message;
    KeptStation kept;
    bool saved = false;

    static MeasurementHeld Said(std::string words) {
        MeasurementHeld held;
        held.kind = Kind::Message;
        held.message = std::move(words);
        return held;
    }
};

// The window's choices as its fields hold them.
struct OpeningsChoices {
    std::optional<LocatorArea> from;  // the areas typed, when they are areas
    std::optional<LocatorArea> to;
    int days = kOpeningsStartSpan;
    int direction = kOpeningsStartDirection;
    gtkpp::CellGrid::Place selected;
    bool useMeasured = true;
    // The band watch: whether its last run failed, and what the caption ends in while it is on
    // ("; watching 20m, next check 22:55 UTC", a notice before it).
    bool watchFailed = false;
    std::string watchEnd;
};

struct OpeningsView {
    std::vector<gtkpp::CellGrid::Cell> cells;  // row by row; empty: no grid
    std::string description;                   // the grid's, for a screen reader
    std::string cellText;                      // the selected cell's
    std::string caption;
    std::string stationOffset;  // my station's measurement for the selected cell's band
    int currentHour = 0;        // UTC, the grid's marked column
    PathMapView map;            // at the selected cell's hour, or the current hour without a grid
};

// My station as the view judges with it: as typed (with its margin offset, worked out once by its
// owner) and as measured.
struct StationJudged {
    const Station& typed;
    std::optional<int64_t> typedOffset;
    const MeasurementHeld& measured;
};

// The grid's margins of my station as judged, per band and way.
StationOffsets OffsetsOf(const StationJudged& station, bool useMeasured);

// The view of `held` for my station, `choices` and `unixNow` (seconds since 1970 UTC). A
// comparison with the usual that came more than 3 hours before `unixNow` speaks of "then".
OpeningsView OpeningsViewOf(const OpeningsHeld& held, const StationJudged& station,
                            const OpeningsChoices& choices, int64_t unixNow);

// "No openings yet from FN42 to JA: press Get openings", the areas as Get openings would send
// them; empty while either is no area.
std::string NoOpeningsYetCaption(const std::optional<LocatorArea>& from,
                                 const std::optional<LocatorArea>& to);

// "; not compared with usual: MESSAGE", what the caption adds when the comparison's request failed.
std::string NotComparedText(std::string_view message);

// The legend of the grid's looks as Pango markup: no, maybe, yes, no spots, not known, better and
// worse than usual, each in the colour or sign the grid draws it with.
std::string OpeningsLegendMarkup();

// The UTC hour of `unixSeconds`.
int UtcHourOf(int64_t unixSeconds);

// Milliseconds from `unixMilliseconds` to the next turn of a UTC hour.
int64_t MillisecondsToNextHour(int64_t unixMilliseconds);
