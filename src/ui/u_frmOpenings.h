// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmOpenings: the band openings window beside the main window. It owns its controls (the two
// areas, the span, the direction, Get openings, the grid of bands by UTC hour, the selected
// cell's text, the caption, and the map of the path with its label), asks wspr.live through the
// main window's sources and wait, judges with the main window's station and mode, and sets the
// main window's band. Each result is kept in the user's cache folder as it arrives and shown again
// when the window names it; the window's choices are kept in the user's settings folder. The
// query, the figures, the texts and the map's geometry live in sources/ and calc/; nothing here
// computes more than which cell to show how. Closing it hides it; it lives as long as the main
// window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtkpp/builder.h"
#include "gtkpp/cell_grid.h"
#include "gtkpp/controls.h"
#include "gtkpp/drop_down_list.h"
#include "gtkpp/form.h"
#include "gtkpp/world_map.h"
#include "sources/openings.h"

class TfrmMain;

class TfrmOpenings {
  public:
    // Built hidden; `main` is the window whose station, mode, band list, sources and wait it uses.
    explicit TfrmOpenings(TfrmMain& main);

    // Shows the window and brings it to the front.
    void Show();
    // The controls that take the focus, in their Tab order (the order of the control table).
    std::vector<gtkpp::Widget*> TabStops();

    // Event handlers, named after their control and event.
    void leFromAreaChange();
    void leToAreaChange();
    void cbOpeningsDaysChange();
    void btnGetOpeningsClick();
    void cbOpeningsDirectionChange();
    void pbOpeningsGridSelect();
    void pbOpeningsGridActivate();

    // The grid and the selected cell's text again, for the main window's mode, power and gains as
    // they stand now: no query.
    void Redraw();

    // The clock the current UTC hour is read from; tests set one of their own.
    std::function<std::chrono::system_clock::time_point()> utcNow = std::chrono::system_clock::now;

  private:
    // The window's font as a GTK style for its widgets; in place before the layout creates them.
    struct UiFont {
        UiFont();
    } uiFont_;
    gtkpp::Builder builder_;

  public:
    // The window and its controls, in the order of the layout.
    gtkpp::Form Window{builder_, "frmOpenings", gtkpp::Form::OnClose::Hide};
    gtkpp::LabeledEdit leFromArea{builder_, "leFromArea"};           // "From (my locator)": area A
    gtkpp::LabeledEdit leToArea{builder_, "leToArea"};               // "To": area B
    gtkpp::Label lbOpeningsDays{builder_, "lbOpeningsDays"};         // "Days"
    gtkpp::DropDownList cbOpeningsDays{builder_, "cbOpeningsDays"};  // span of the next query
    gtkpp::Label lbOpeningsDirection{builder_, "lbOpeningsDirection"};         // "Direction"
    gtkpp::DropDownList cbOpeningsDirection{builder_, "cbOpeningsDirection"};  // shown way(s)
    gtkpp::PushButton btnGetOpenings{builder_, "btnGetOpenings"};  // "Get openings": one query
    gtkpp::CellGrid pbOpeningsGrid{builder_, "pbOpeningsGrid"};    // bands by UTC hour
    gtkpp::WorldMap pbPathMap{builder_, "pbPathMap"};  // the path, day and night at the cell's hour
    gtkpp::Label lbPathMap{builder_, "lbPathMap"};     // the path's length and headings
    gtkpp::Label lbOpeningsCell{builder_, "lbOpeningsCell"};        // the selected cell's text
    gtkpp::Label lbOpeningsCaption{builder_, "lbOpeningsCaption"};  // the result's or why none

  private:
    // One row per control of the layout, in its order: what a screen reader calls it, whether Tab
    // stops at it, and the events it raises with the handlers that answer them.
    using Handler = void (TfrmOpenings::*)();
    struct Event {
        std::function<void()>* slot = nullptr;
        Handler handler = nullptr;
    };
    struct Control {
        gtkpp::Widget* widget;
        const char* accessibleName;  // null: a label speaks its own text
        bool tabStop = false;
        Event event = {};
        Event second = {};
    };
    std::vector<Control> Controls();
    void ConnectEvents();

    // A failure of Get openings: no grid, and the caption says why.
    void ShowNotAvailable(std::string_view message);
    // A result in the grid, the cell selected first where its figures say, and its caption.
    void ShowResult(OpeningsResult result, const std::string& caption);
    int CurrentUtcHour() const;

    // The map and its label for the typed areas and the selected cell's hour (the current hour
    // without a result).
    void UpdatePathMap();
    // The result kept for the areas and days the window names, when there is one.
    void ShowKeptResult();
    // The window's choices from the settings folder, and back into it.
    void RestoreChoices();
    void KeepChoices();

    TfrmMain& main_;
    std::optional<OpeningsResult> result_;
    // What the path map shows: the two typed texts and the moment. A redraw of the grid for
    // another power or mode leaves them as they are, and the map is not worked out again.
    struct PathMapShown {
        std::string from;
        std::string to;
        int64_t moment = 0;
        bool operator==(const PathMapShown&) const = default;
    };
    std::optional<PathMapShown> pathMapShown_;
};
