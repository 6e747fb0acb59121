// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmOpenings: the band openings window beside the main window. It owns its controls (the two
// areas, the span, the direction, Get openings, the grid of bands by UTC hour, the selected cell's
// text, the caption, and the map of the path with its label), asks wspr.live through the shared
// download service, judges with the shared station (its From area is the station's) and tells
// the program which band the user chose on the grid. Each result is kept in the user's cache folder
// as it arrives and shown again when the window names it; the window's choices are kept in the
// user's settings folder. Every handler ends in one view step that shows OpeningsViewOf; the
// query, the figures, the texts and the map's geometry live in sources/ and calc/. It knows no
// other window. Closing it hides it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/station_owner.h"
#include "gtkpp/builder.h"
#include "gtkpp/cell_grid.h"
#include "gtkpp/controls.h"
#include "gtkpp/desktop_notifier.h"
#include "gtkpp/drop_down_list.h"
#include "gtkpp/form.h"
#include "gtkpp/periodic_timer.h"
#include "gtkpp/timeout.h"
#include "gtkpp/world_map.h"
#include "sources/band_watch.h"
#include "ui/control_table.h"
#include "ui/download_service.h"
#include "ui/kept_choices.h"
#include "ui/openings_view.h"

class TfrmOpenings {
  public:
    // Built hidden. `station` and `downloads` are shared with the program and outlive the window;
    // `parent` is the window its dialogs go back to.
    TfrmOpenings(StationOwner& station, DownloadService& downloads, gtkpp::Form& parent);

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
    void leMyCallChange();
    void cbNeighbourRadiusChange();
    void btnMeasureStationClick();
    void chkMeasuredStationToggle();
    void chkWatchToggle();
    void cbWatchEveryChange();
    // One run of the band watch: Get openings for the window's choices, no dialog, then the
    // notification the watched cell calls for.
    void WatchRun();
    // A UTC hour turned: the current hour moves on, without a query.
    void HourTurned();

    // The band (an index of kBands) the user activated on the grid; the program sets it.
    std::function<void(std::size_t band)> OnBandChosen;

    // The watch's period for the Every list's item; tests set one of their own.
    std::function<std::chrono::milliseconds(int item)> watchPeriod = [](int item) {
        return std::chrono::milliseconds(WatchPeriodAt(item).every);
    };

    // The clock the current UTC hour is read from; tests set one of their own.
    std::function<std::chrono::system_clock::time_point()> utcNow = std::chrono::system_clock::now;

  private:
    // The window's font as a GTK style for its widgets; in place before the layout creates them.
    UiFont uiFont_{"frmOpenings"};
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
    gtkpp::Label lbOpeningsLegend{builder_, "lbOpeningsLegend"};    // what each look means
    gtkpp::Label lbOpeningsCell{builder_, "lbOpeningsCell"};        // the selected cell's text
    gtkpp::Label lbOpeningsCaption{builder_, "lbOpeningsCaption"};  // the result's or why none
    gtkpp::LabeledEdit leMyCall{builder_, "leMyCall"};              // "My callsign"
    gtkpp::Label lbNeighbourRadius{builder_, "lbNeighbourRadius"};  // "Neighbours within"
    gtkpp::DropDownList cbNeighbourRadius{builder_, "cbNeighbourRadius"};  // 50, 100, 250 km
    gtkpp::PushButton btnMeasureStation{builder_, "btnMeasureStation"};    // one measurement
    gtkpp::CheckBox chkMeasuredStation{builder_, "chkMeasuredStation"};    // the grid uses it
    gtkpp::Label lbStationOffset{builder_, "lbStationOffset"};   // the measurement for the band
    gtkpp::CheckBox chkWatch{builder_, "chkWatch"};              // "Watch the selected band"
    gtkpp::Label lbWatchEvery{builder_, "lbWatchEvery"};         // "Every"
    gtkpp::DropDownList cbWatchEvery{builder_, "cbWatchEvery"};  // the watch's period

  private:
    // One row per control of the layout, in its order: what a screen reader calls it, whether Tab
    // stops at it, and the events it raises with the handlers that answer them.
    std::vector<ControlRow<TfrmOpenings>> Controls();
    // A handler refused during a wait has nothing to put back here.
    void Refused() {}

    // The one view step: shows OpeningsViewOf for what the window holds now.
    void ShowView();
    // The result kept for the areas and span the window names, when there is one and no query
    // waits; whether it was shown.
    bool ShowKeptResult();
    // The measurement kept for the callsign, square and radius chosen, or none yet.
    void ShowKeptMeasurement();
    // After an edit of From or To: the result kept for them, the one shown when it is theirs, or
    // none yet.
    void AreasChanged();
    // Get openings for the window's choices: nothing when it showed a result; otherwise why not,
    // as a dialog (a locator the wall refuses) unless `byWatch`, when it is said in the caption.
    void GetOpenings(bool byWatch);
    // The notification the watched cell calls for after a run of the watch, sent.
    void NotifyWatchedCell();
    // One request of Get openings to wspr.live through the shared service, under its rate rule:
    // the reply, or nothing with the words of the failure in `failure`.
    std::optional<std::string> FetchFromWsprLive(HttpUrl url, std::string& failure,
                                                 gtkpp::Label& progress,
                                                 std::string_view cancelled);
    // A result in the grid, the cell selected first where its figures say unless
    // `keepSelection`; `comparisonFailure` says why a fresh result has no comparison.
    void ShowResult(KeptOpenings kept, bool saved, bool keepSelection = false,
                    std::string comparisonFailure = {});
    // Schedules HourTurned at the next turn of a UTC hour.
    void WatchTheHour();
    int64_t UnixNow() const;
    OpeningsChoices Choices() const;
    // What the caption ends in while the watch is on.
    std::string WatchEnd() const;
    // The window's choices from the settings folder, and back into it, made from one table.
    std::vector<KeptChoice> KeptChoices();
    void RestoreChoices();
    void KeepChoices();

    StationOwner& station_;
    DownloadService& downloads_;
    gtkpp::Form& parent_;
    OpeningsHeld held_;
    MeasurementHeld measured_;
    // The band watch while it is on: its memory, the band it watches, its timer, whether its last
    // run failed and a notice of its notifications.
    std::optional<BandWatch> watch_;
    std::size_t watchedBand_ = 0;
    std::unique_ptr<gtkpp::PeriodicTimer> watchTimer_;
    bool watchFailed_ = false;
    std::string watchNotice_;
    gtkpp::DesktopNotifier notifier_{"Linkwise"};
    gtkpp::Timeout hourTurn_;
    // Last, so that a change of the station never reaches a window half built or half gone.
    StationOwner::Listening listening_;
};
