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

#include "gtkpp/cell_grid.h"
#include "sources/kept_openings.h"
#include "sources/station_measurement.h"
#include "ui/path_map.h"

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
    KeptOpenings kept;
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

// The window's choices as its fields hold them.
struct OpeningsChoices {
    std::string from;  // as typed
    std::string to;
    int days = kOpeningsStartSpan;
    int direction = kOpeningsStartDirection;
    gtkpp::CellGrid::Place selected;
};

struct OpeningsView {
    std::vector<gtkpp::CellGrid::Cell> cells;  // row by row; empty: no grid
    std::string description;                   // the grid's, for a screen reader
    std::string cellText;                      // the selected cell's
    std::string caption;
    int currentHour = 0;  // UTC, the grid's marked column
    PathMapView map;      // at the selected cell's hour, or the current hour without a grid
};

// The view of `held` for `offsets` (my station's margins per band and way), `choices` and
// `unixNow` (seconds since 1970 UTC). A comparison with the usual that came more than 3 hours
// before `unixNow` speaks of "then".
OpeningsView OpeningsViewOf(const OpeningsHeld& held, const StationOffsets& offsets,
                            const OpeningsChoices& choices, int64_t unixNow);

// "No openings yet from FN42 to JA: press Get openings", the areas as Get openings would send
// them; empty while either is no area.
std::string NoOpeningsYetCaption(const std::string& from, const std::string& to);

// "; not compared with usual: MESSAGE", what the caption adds when the comparison's request failed.
std::string NotComparedText(std::string_view message);

// The UTC hour of `unixSeconds`.
int UtcHourOf(int64_t unixSeconds);

// Milliseconds from `unixMilliseconds` to the next turn of a UTC hour.
int64_t MillisecondsToNextHour(int64_t unixMilliseconds);
