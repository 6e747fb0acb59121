// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window: creation from the compiled-in layout, event wiring, handlers and the
// one step that shows its view.
#include "ui/u_frmOpenings.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <utility>

#include "calc/locator_area.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "sources/kept_openings.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "ui/kept_choices.h"
#include "ui/kept_openings_store.h"

namespace {

// Rows that carry this flag keep their handler running while a download waits; rows without it
// (Get openings, Measure my station and the grid's activate) are refused then and go to Refused,
// the handler given to ConnectEvents.
constexpr WhileWaiting kRunsWhileWaiting = WhileWaiting::Runs;

// Copies a fixed table of labels into strings of their own, in table order, for SetItems, which
// takes strings rather than views.
template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& table) {
    return {table.begin(), table.end()};
}

// The window's choices in the settings folder: a file of their own, one group.
constexpr const char* kChoicesFile = "openings.ini";
// RestoreChoices and KeepChoices both pass this file and group, so what one writes is what the
// other reads back.
constexpr const char* kChoicesGroup = "Band openings";

}  // namespace

// The listener is held for the window's life, so every change of the shared station redraws this
// window through ShowView.
TfrmOpenings::TfrmOpenings(StationOwner& station, DownloadService& downloads, gtkpp::Form& parent)
    : builder_(Resource("openings_window.ui")),
      station_(station),
      downloads_(downloads),
      parent_(parent),
      listening_(station.Listen([this] { ShowView(); })) {
    std::vector<std::string> spans;
    for (const OpeningsSpan& span : kOpeningsSpans) {
        spans.emplace_back(span.label);
    }
    // The lists are filled with their starting items before the kept choices are restored, so a
    // restored index has an item to land on.
    cbOpeningsDays.SetItems(spans, kOpeningsStartSpan);
    cbOpeningsDirection.SetItems(Texts(kOpeningsDirectionLabels), kOpeningsStartDirection);
    std::vector<std::string> radii;
    for (const NeighbourRadius& radius : kNeighbourRadii) {
        radii.emplace_back(radius.label);
    }
    cbNeighbourRadius.SetItems(radii, kNeighbourStartRadius);
    // Checked is only the starting state: a kept value read by RestoreChoices below replaces it.
    chkMeasuredStation.SetChecked(true);
    std::vector<std::string> periods;
    for (const WatchPeriod& period : kWatchPeriods) {
        periods.emplace_back(period.label);
    }
    cbWatchEvery.SetItems(periods, kWatchStartPeriod);
    lbOpeningsLegend.SetMarkup(OpeningsLegendMarkup());
    SetUpControls(Window, Controls());
    std::vector<std::string> bands;
    for (const Band& band : kBands) {
        bands.emplace_back(band.label);
    }
    // The grid has one row per entry of kBands, in that order, and one column per UTC hour; the
    // select and activate handlers rely on a row index being a kBands index.
    pbOpeningsGrid.SetShape(std::move(bands), kHoursPerDay, kHourMarksEvery);
    ScaleToScreen(Window, Controls());
    // The kept choices come back before ConnectEvents, so filling the fields does not run their
    // change handlers.
    RestoreChoices();
    ConnectEvents(*this, Controls(), downloads_, &TfrmOpenings::Refused);
    // The restored locator and callsign reach the shared station once here, since no change
    // handler ran for them.
    station_.Change([this](Station& mine) {
        mine.area = leFromArea.Text();
        mine.callsign = leMyCall.Text();
    });
    // A kept result for the restored areas and span is shown first; ShowView then draws the whole
    // window and WatchTheHour starts the hourly redraw.
    ShowKeptResult();
    ShowKeptMeasurement();
    ShowView();
    WatchTheHour();
}

// While a download waits, a query or a change of the main window's band is refused, as every
// handler of the main window is; showing the figures in hand is not.
std::vector<ControlRow<TfrmOpenings>> TfrmOpenings::Controls() {
    // Rows with a null name are labels and the path map is no Tab stop; the row order is the Tab
    // order that TabStops returns.
    return {
        // control, accessible name, Tab stop, events and handlers
        {&leFromArea,
         "From (my locator)",
         kTabStop,
         {&leFromArea.OnChange, &TfrmOpenings::leFromAreaChange, kRunsWhileWaiting}},
        {&leToArea,
         "To",
         kTabStop,
         {&leToArea.OnChange, &TfrmOpenings::leToAreaChange, kRunsWhileWaiting}},
        {&lbOpeningsDays, nullptr},
        {&cbOpeningsDays,
         "Days",
         kTabStop,
         {&cbOpeningsDays.OnChange, &TfrmOpenings::cbOpeningsDaysChange, kRunsWhileWaiting}},
        {&lbOpeningsDirection, nullptr},
        {&cbOpeningsDirection,
         "Direction",
         kTabStop,
         {&cbOpeningsDirection.OnChange, &TfrmOpenings::cbOpeningsDirectionChange,
          kRunsWhileWaiting}},
        {&btnGetOpenings,
         "Get openings",
         kTabStop,
         {&btnGetOpenings.OnClick, &TfrmOpenings::btnGetOpeningsClick}},
        {&pbOpeningsGrid,
         "Band openings by UTC hour",
         kTabStop,
         {&pbOpeningsGrid.OnSelect, &TfrmOpenings::pbOpeningsGridSelect, kRunsWhileWaiting},
         {&pbOpeningsGrid.OnActivate, &TfrmOpenings::pbOpeningsGridActivate}},
        {&pbPathMap, "Path map"},
        {&lbPathMap, nullptr},
        {&lbOpeningsLegend, nullptr},
        {&lbOpeningsCell, nullptr},
        {&lbOpeningsCaption, nullptr},
        {&leMyCall,
         "My callsign",
         kTabStop,
         {&leMyCall.OnChange, &TfrmOpenings::leMyCallChange, kRunsWhileWaiting}},
        {&lbNeighbourRadius, nullptr},
        {&cbNeighbourRadius,
         "Neighbours within",
         kTabStop,
         {&cbNeighbourRadius.OnChange, &TfrmOpenings::cbNeighbourRadiusChange, kRunsWhileWaiting}},
        {&btnMeasureStation,
         "Measure my station",
         kTabStop,
         {&btnMeasureStation.OnClick, &TfrmOpenings::btnMeasureStationClick}},
        {&chkMeasuredStation,
         "Use my measured station",
         kTabStop,
         {&chkMeasuredStation.OnToggle, &TfrmOpenings::chkMeasuredStationToggle,
          kRunsWhileWaiting}},
        {&lbStationOffset, nullptr},
        {&chkWatch,
         "Watch the selected band",
         kTabStop,
         {&chkWatch.OnToggle, &TfrmOpenings::chkWatchToggle, kRunsWhileWaiting}},
        {&lbWatchEvery, nullptr},
        {&cbWatchEvery,
         "Every",
         kTabStop,
         {&cbWatchEvery.OnChange, &TfrmOpenings::cbWatchEveryChange, kRunsWhileWaiting}},
    };
}

std::vector<gtkpp::Widget*> TfrmOpenings::TabStops() {
    return TabStopsOf(Controls());
}

void TfrmOpenings::Show() {
    Window.Present();
}

// Whole seconds since the Unix epoch by utcNow; it both stamps a kept result and decides the
// current hour of the view.
int64_t TfrmOpenings::UnixNow() const {
    return std::chrono::duration_cast<std::chrono::seconds>(utcNow().time_since_epoch()).count();
}

// The areas go through Of here, which gives an empty optional for text that is not a locator area,
// so a half-typed field cannot stop the view from drawing.
OpeningsChoices TfrmOpenings::Choices() const {
    return {LocatorArea::Of(leFromArea.Text()),
            LocatorArea::Of(leToArea.Text()),
            cbOpeningsDays.ItemIndex(),
            cbOpeningsDirection.ItemIndex(),
            pbOpeningsGrid.Selected(),
            chkMeasuredStation.Checked(),
            watchFailed_,
            WatchEnd()};
}

// Everything the window shows is recomputed from held_, the station, the measurement, the
// controls' choices and the clock, so handlers only change one of these and call this.
void TfrmOpenings::ShowView() {
    const OpeningsView view = OpeningsViewOf(
        held_, {station_.Get(), station_.MarginOffset(), measured_}, Choices(), UnixNow());
    pbOpeningsGrid.SetMarkedColumn(view.currentHour);
    pbOpeningsGrid.SetCells(view.cells);
    pbOpeningsGrid.SetDescription(view.description);
    lbOpeningsCell.SetText(view.cellText);
    // While a query waits, the caption and the station's label tell how the wait goes.
    if (!downloads_.Waiting()) {
        lbOpeningsCaption.SetText(view.caption);
        // The label cuts a long caption (a failure's message) to its width; the tooltip keeps it
        // whole.
        lbOpeningsCaption.SetTooltip(view.caption);
        lbStationOffset.SetText(view.stationOffset);
    }
    lbPathMap.SetText(view.map.label);
    pbPathMap.SetDescription(view.map.label);
    pbPathMap.SetScene(view.map.scene);
}

// A one-shot timer up to the next hour; HourTurned re-arms it, so the grid's marked column follows
// the hour with no polling.
void TfrmOpenings::WatchTheHour() {
    const int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(utcNow().time_since_epoch()).count();
    hourTurn_.Start(std::chrono::milliseconds(MillisecondsToNextHour(nowMs)),
                    [this] { HourTurned(); });
}

void TfrmOpenings::HourTurned() {
    ShowView();
    WatchTheHour();
}

// A query by hand clears any failure the watch left, even before it is known whether this query
// succeeds.
void TfrmOpenings::btnGetOpeningsClick() {
    watchFailed_ = false;
    GetOpenings(false);
}

// `byWatch` decides where a failure goes: for a watch into the grid's caption, since nobody asked;
// for the button into a dialog for a bad area, or into the caption for a failed download.
void TfrmOpenings::GetOpenings(bool byWatch) {
    std::optional<OpeningsQuery> checked;
    try {
        checked = OpeningsQuery{LocatorArea::Checked(leFromArea.Text()),
                                LocatorArea::Checked(leToArea.Text()), cbOpeningsDays.ItemIndex()};
    } catch (const LocatorError& error) {
        if (byWatch) {
            held_ = OpeningsHeld::NotAvailable(error.what());
            watchFailed_ = true;
            ShowView();
            return;
        }
        // The dialog is parented to this window for this one message, then the dialog parent goes
        // back to the main window for every later dialog.
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(parent_.Handle()));
        return;
    }
    const OpeningsQuery& query = *checked;
    // The fields take the areas as the checked query holds them.
    leFromArea.SetText(query.from.Text());
    leToArea.SetText(query.to.Text());
    std::string failure;
    const std::optional<std::string> openingsReply = FetchFromWsprLive(
        BuildOpeningsRequest(query), failure, lbOpeningsCaption, kGetOpeningsCancelledText);
    if (!openingsReply) {
        held_ = OpeningsHeld::NotAvailable(failure);
        // A failed query by hand leaves the watch's failure cleared.
        watchFailed_ = byWatch;
        ShowView();
        return;
    }
    // The comparison with the usual is the second request; the grid stands without it.
    std::string comparisonReply;
    std::string comparisonFailure;
    if (const std::optional<HttpUrl> comparison = BuildComparisonRequest(query)) {
        comparisonReply = FetchFromWsprLive(*comparison, comparisonFailure, lbOpeningsCaption,
                                            kGetOpeningsCancelledText)
                              .value_or("");
    }
    KeptOpenings kept{OpeningsResultFromWsprLiveReplies(query, *openingsReply, comparisonReply),
                      UnixNow()};
    // Kept now, not at exit: a crash or a kill later loses nothing of it.
    KeepOpenings(kept);
    watchFailed_ = false;
    // The watch leaves the selection where the user put it: it is the watched band.
    ShowResult(std::move(kept), false, byWatch, std::move(comparisonFailure));
}

// Returns the reply, or an empty optional with `failure` set: by WsprLiveRequest on a refusal, by
// the download's failure, or to `cancelled` when the user gives up; none of these shows a dialog.
std::optional<std::string> TfrmOpenings::FetchFromWsprLive(HttpUrl url, std::string& failure,
                                                           gtkpp::Label& progress,
                                                           std::string_view cancelled) {
    const std::optional<SpotRequest> request =
        downloads_.Sources().WsprLiveRequest(std::move(url), failure);
    if (!request) {
        return std::nullopt;
    }
    DownloadResult fetched;
    {
        // The busy cursor is up only for the download itself and goes on every way out of the
        // block.
        const gtkpp::BusyCursor busy;
        fetched = downloads_.Fetch(*request, progress);
    }
    switch (fetched.outcome) {
        case DownloadResult::Outcome::Failed:
        case DownloadResult::Outcome::SocketFailed:
            failure = fetched.failure;
            return std::nullopt;
        case DownloadResult::Outcome::GivenUp:
            failure = cancelled;
            return std::nullopt;
        case DownloadResult::Outcome::Done:
            break;
    }
    return std::move(fetched.reply);
}

// `saved` tells the view the result came from the kept store; with `keepSelection` the grid's
// selected cell stays where it was.
void TfrmOpenings::ShowResult(KeptOpenings kept, bool saved, bool keepSelection,
                              std::string comparisonFailure) {
    held_ = OpeningsHeld::Result(std::move(kept), saved);
    held_.comparisonFailure = std::move(comparisonFailure);
    if (keepSelection) {
        ShowView();
        return;
    }
    const OpeningsPlace first =
        FirstOpeningsPlace(held_.kept->result, OpeningsDirectionAt(cbOpeningsDirection.ItemIndex()),
                           UtcHourOf(UnixNow()));
    // Selecting raises the grid's select event, whose handler shows the view.
    const gtkpp::CellGrid::Place place{static_cast<int>(first.band), first.hour};
    // When the first place is already selected no select event comes, so the ShowView below still
    // draws the new result.
    if (place != pbOpeningsGrid.Selected()) {
        pbOpeningsGrid.Select(place);
    }
    ShowView();
}

// Returns true only when a kept result was shown; false while a query waits, when either area does
// not parse, or when nothing is kept for these areas and span.
bool TfrmOpenings::ShowKeptResult() {
    // The caption tells how the wait goes until the query's own result replaces the grid.
    if (downloads_.Waiting()) {
        return false;
    }
    const std::optional<LocatorArea> from = LocatorArea::Of(leFromArea.Text());
    const std::optional<LocatorArea> to = LocatorArea::Of(leToArea.Text());
    if (!from || !to) {
        return false;
    }
    std::optional<KeptOpenings> kept = KeptOpeningsFor(*from, *to, cbOpeningsDays.ItemIndex());
    if (!kept) {
        return false;
    }
    ShowResult(std::move(*kept), true);
    return true;
}

// The window never shows one pair's grid under another pair's names: other areas without a kept
// result have none yet.
void TfrmOpenings::AreasChanged() {
    // Example: the grid holds a result for areas A to B and To becomes C with nothing kept for A
    // to C; that result no longer matches, so held_ goes back to none yet.
    KeepChoices();
    if (ShowKeptResult() || downloads_.Waiting()) {
        return;
    }
    const std::optional<LocatorArea> from = LocatorArea::Of(leFromArea.Text());
    const std::optional<LocatorArea> to = LocatorArea::Of(leToArea.Text());
    const bool shownAreas = held_.kind == OpeningsHeld::Kind::Result && from && to &&
                            held_.kept->result.from == *from && held_.kept->result.to == *to;
    if (!shownAreas) {
        held_ = OpeningsHeld::NoneYet();
    }
}

// The watch itself is no choice kept: the program never starts asking by itself.
std::vector<KeptChoice> TfrmOpenings::KeptChoices() {
    // Each entry is a key under the group and the one control that holds its value: an edit, a
    // combo box or a check box, with nullptr in the other places.
    return {
        {"From", &leFromArea},
        {"To", &leToArea},
        {"Days", nullptr, &cbOpeningsDays},
        {"Direction", nullptr, &cbOpeningsDirection},
        {"My callsign", &leMyCall},
        {"Neighbours within", nullptr, &cbNeighbourRadius},
        {"Use my measured station", nullptr, nullptr, &chkMeasuredStation},
        {"Watch every", nullptr, &cbWatchEvery},
    };
}

// The :: calls the free function of the same name, not this member.
void TfrmOpenings::RestoreChoices() {
    ::RestoreChoices(KeptChoices(), kChoicesFile, kChoicesGroup);
}

void TfrmOpenings::KeepChoices() {
    ::KeepChoices(KeptChoices(), kChoicesFile, kChoicesGroup);
}

// The From locator is also the station's area, so the kept measurement for that area is looked up
// again.
void TfrmOpenings::leFromAreaChange() {
    AreasChanged();
    station_.Change([this](Station& mine) { mine.area = leFromArea.Text(); });
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::leToAreaChange() {
    AreasChanged();
    ShowView();
}

// A kept result for the new span replaces the grid; without one, what the grid held stays.
void TfrmOpenings::cbOpeningsDaysChange() {
    KeepChoices();
    ShowKeptResult();
    ShowView();
}

void TfrmOpenings::cbOpeningsDirectionChange() {
    KeepChoices();
    ShowView();
}

// Selecting another band moves the watch to it.
void TfrmOpenings::pbOpeningsGridSelect() {
    // Only while watching does the selected row become the watched band; the row index is a kBands
    // index.
    if (watch_) {
        watchedBand_ = static_cast<std::size_t>(pbOpeningsGrid.Selected().row);
    }
    ShowView();
}

// Activating a cell passes its band to OnBandChosen; with nothing set, activating does nothing.
void TfrmOpenings::pbOpeningsGridActivate() {
    if (OnBandChosen) {
        OnBandChosen(static_cast<std::size_t>(pbOpeningsGrid.Selected().row));
    }
}
