// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window: creation from the compiled-in layout, event wiring, handlers and the
// one step that shows its view.
#include "ui/u_frmOpenings.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <utility>

#include "calc/locator_area.h"
#include "calc/path_map.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "sources/kept_openings.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "sources/wspr_live/station_query.h"
#include "store/user_files.h"
#include "text/ascii_case.h"
#include "ui/kept_openings_store.h"
#include "ui/kept_station_store.h"

namespace {

constexpr WhileWaiting kRunsWhileWaiting = WhileWaiting::Runs;

template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& table) {
    return {table.begin(), table.end()};
}

// The window's choices in the settings folder: a file of their own, one group, a key each.
constexpr const char* kChoicesFile = "openings.ini";
constexpr const char* kChoicesGroup = "Band openings";
constexpr const char* kFromKey = "From";
constexpr const char* kToKey = "To";
constexpr const char* kDaysKey = "Days";
constexpr const char* kDirectionKey = "Direction";
constexpr const char* kMyCallKey = "My callsign";
constexpr const char* kNeighboursKey = "Neighbours within";
constexpr const char* kUseMeasuredKey = "Use my measured station";
constexpr const char* kWatchEveryKey = "Watch every";
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";
// A kept area is a few characters; more is no choice of this window's.
constexpr std::size_t kLongestKeptText = 64;

// The list's item whose text is `text`, when there is one.
std::optional<int> ItemNamed(const gtkpp::DropDownList& list, const std::string& text) {
    const std::vector<std::string> items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The chosen item's text.
std::string ChosenItem(const gtkpp::DropDownList& list) {
    const std::vector<std::string> items = list.Items();
    const int index = list.ItemIndex();
    return index >= 0 && index < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(index)]
               : std::string();
}

}  // namespace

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
    cbOpeningsDays.SetItems(spans, kOpeningsStartSpan);
    cbOpeningsDirection.SetItems(Texts(kOpeningsDirectionLabels), kOpeningsStartDirection);
    std::vector<std::string> radii;
    for (const NeighbourRadius& radius : kNeighbourRadii) {
        radii.emplace_back(radius.label);
    }
    cbNeighbourRadius.SetItems(radii, kNeighbourStartRadius);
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
    pbOpeningsGrid.SetShape(std::move(bands), kHoursPerDay, kHourMarksEvery);
    ScaleToScreen(Window, Controls());
    RestoreChoices();
    ConnectEvents(*this, Controls(), downloads_, &TfrmOpenings::Refused);
    station_.Change([this](Station& mine) {
        mine.area = leFromArea.Text();
        mine.callsign = leMyCall.Text();
    });
    ShowKeptResult();
    ShowKeptMeasurement();
    ShowView();
    WatchTheHour();
}

// While a download waits, a query or a change of the main window's band is refused, as every
// handler of the main window is; showing the figures in hand is not.
std::vector<ControlRow<TfrmOpenings>> TfrmOpenings::Controls() {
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

int64_t TfrmOpenings::UnixNow() const {
    return std::chrono::duration_cast<std::chrono::seconds>(utcNow().time_since_epoch()).count();
}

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

std::string TfrmOpenings::WatchEnd() const {
    if (!watch_ || !watchTimer_) {
        return "";
    }
    const auto untilNext = watchTimer_->NextTick() - std::chrono::steady_clock::now();
    const auto nextCheck =
        utcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(untilNext);
    return (watchNotice_.empty() ? "" : "; " + watchNotice_) +
           WatchingCaptionEnd(kBands[watchedBand_].label, nextCheck);
}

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

void TfrmOpenings::btnGetOpeningsClick() {
    watchFailed_ = false;
    GetOpenings(false);
}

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
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(parent_.Handle()));
        return;
    }
    const OpeningsQuery& query = *checked;
    leFromArea.SetText(query.from.Text());
    leToArea.SetText(query.to.Text());
    std::string failure;
    const std::optional<std::string> openingsReply = FetchFromWsprLive(
        BuildOpeningsRequest(query), failure, lbOpeningsCaption, kGetOpeningsCancelledText);
    if (!openingsReply) {
        held_ = OpeningsHeld::NotAvailable(failure);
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
    ShowResult(std::move(kept), false, byWatch);
    held_.comparisonFailure = std::move(comparisonFailure);
    ShowView();
}

void TfrmOpenings::chkWatchToggle() {
    watchTimer_.reset();
    watch_.reset();
    watchFailed_ = false;
    watchNotice_.clear();
    if (chkWatch.Checked()) {
        watch_.emplace();
        watchedBand_ = static_cast<std::size_t>(pbOpeningsGrid.Selected().row);
        watchTimer_ = std::make_unique<gtkpp::PeriodicTimer>(watchPeriod(cbWatchEvery.ItemIndex()),
                                                             [this] { WatchRun(); });
        WatchRun();
        return;
    }
    ShowView();
}

void TfrmOpenings::cbWatchEveryChange() {
    KeepChoices();
    if (watchTimer_) {
        watchTimer_ = std::make_unique<gtkpp::PeriodicTimer>(watchPeriod(cbWatchEvery.ItemIndex()),
                                                             [this] { WatchRun(); });
    }
    ShowView();
}

// A run due while another query waits is left to the next period; nothing here opens a dialog.
void TfrmOpenings::WatchRun() {
    if (!watch_ || downloads_.Waiting()) {
        return;
    }
    watchNotice_.clear();
    GetOpenings(true);
    if (!watchFailed_ && held_.kind == OpeningsHeld::Kind::Result) {
        NotifyWatchedCell();
    }
    ShowView();
}

void TfrmOpenings::NotifyWatchedCell() {
    const OpeningsResult& result = held_.kept->result;
    const OpeningsDirection direction = OpeningsDirectionAt(cbOpeningsDirection.ItemIndex());
    const int hour = UtcHourOf(UnixNow());
    const OpeningsCell cell =
        OpeningsCellAt(result, direction, watchedBand_, hour,
                       OffsetsOf({station_.Get(), station_.MarginOffset(), measured_},
                                 chkMeasuredStation.Checked()),
                       ComparisonTenseAt(held_.kept->arrived, UnixNow()));
    WatchedCell seen;
    seen.band = watchedBand_;
    seen.hour = hour;
    seen.direction = direction;
    seen.from = result.from.Text();
    seen.to = result.to.Text();
    seen.mode = station_.Get().mode;
    seen.verdict = WatchVerdictOf(cell);
    seen.usual = NowAgainstUsualAt(result, direction, watchedBand_, hour);
    seen.text = cell.text;
    const std::optional<WatchNotification> notification = watch_->AfterRun(seen);
    if (!notification) {
        return;
    }
    if (const std::optional<std::string> failure =
            notifier_.Send(notification->summary, notification->body)) {
        if (const std::optional<std::string> said = watch_->AfterNotificationFailed(*failure)) {
            watchNotice_ = *said;
        }
    }
}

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

void TfrmOpenings::ShowResult(KeptOpenings kept, bool saved, bool keepSelection) {
    held_ = OpeningsHeld::Result(std::move(kept), saved);
    if (keepSelection) {
        ShowView();
        return;
    }
    const OpeningsPlace first =
        FirstOpeningsPlace(held_.kept->result, OpeningsDirectionAt(cbOpeningsDirection.ItemIndex()),
                           UtcHourOf(UnixNow()));
    // Selecting raises the grid's select event, whose handler shows the view.
    const gtkpp::CellGrid::Place place{static_cast<int>(first.band), first.hour};
    if (place != pbOpeningsGrid.Selected()) {
        pbOpeningsGrid.Select(place);
    }
    ShowView();
}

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

void TfrmOpenings::RestoreChoices() {
    const Settings choices = ReadSettings(UserConfigFolder(), kChoicesFile, kChoicesGroup);
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto found = choices.find(key);
        if (found == choices.end() || found->second.size() > kLongestKeptText) {
            return std::nullopt;
        }
        return found->second;
    };
    if (const auto from = text(kFromKey)) {
        leFromArea.SetText(*from);
    }
    if (const auto to = text(kToKey)) {
        leToArea.SetText(*to);
    }
    if (const auto days = text(kDaysKey)) {
        if (const auto item = ItemNamed(cbOpeningsDays, *days)) {
            cbOpeningsDays.SetItemIndex(*item);
        }
    }
    if (const auto direction = text(kDirectionKey)) {
        if (const auto item = ItemNamed(cbOpeningsDirection, *direction)) {
            cbOpeningsDirection.SetItemIndex(*item);
        }
    }
    if (const auto callsign = text(kMyCallKey)) {
        leMyCall.SetText(*callsign);
    }
    if (const auto radius = text(kNeighboursKey)) {
        if (const auto item = ItemNamed(cbNeighbourRadius, *radius)) {
            cbNeighbourRadius.SetItemIndex(*item);
        }
    }
    if (const auto use = text(kUseMeasuredKey)) {
        chkMeasuredStation.SetChecked(*use != kNo);
    }
    if (const auto every = text(kWatchEveryKey)) {
        if (const auto item = ItemNamed(cbWatchEvery, *every)) {
            cbWatchEvery.SetItemIndex(*item);
        }
    }
}

void TfrmOpenings::KeepChoices() {
    WriteSettings(UserConfigFolder(), kChoicesFile, kChoicesGroup,
                  {{kFromKey, leFromArea.Text()},
                   {kToKey, leToArea.Text()},
                   {kDaysKey, ChosenItem(cbOpeningsDays)},
                   {kDirectionKey, ChosenItem(cbOpeningsDirection)},
                   {kMyCallKey, leMyCall.Text()},
                   {kNeighboursKey, ChosenItem(cbNeighbourRadius)},
                   {kUseMeasuredKey, chkMeasuredStation.Checked() ? kYes : kNo},
                   {kWatchEveryKey, ChosenItem(cbWatchEvery)}});
}

void TfrmOpenings::leFromAreaChange() {
    AreasChanged();
    station_.Change([this](Station& mine) { mine.area = leFromArea.Text(); });
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::leMyCallChange() {
    KeepChoices();
    station_.Change([this](Station& mine) { mine.callsign = leMyCall.Text(); });
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::cbNeighbourRadiusChange() {
    KeepChoices();
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::chkMeasuredStationToggle() {
    KeepChoices();
    ShowView();
}

void TfrmOpenings::ShowKeptMeasurement() {
    measured_ = {};
    const std::optional<LocatorArea> square = LocatorArea::Of(leFromArea.Text());
    const std::string callsign = AsciiUpper(leMyCall.Text());
    if (!square || callsign.empty()) {
        return;
    }
    if (std::optional<KeptStation> kept = KeptStationFor(
            callsign, square->Text(), NeighbourRadiusAt(cbNeighbourRadius.ItemIndex()).km)) {
        measured_.kind = MeasurementHeld::Kind::Measured;
        measured_.kept = std::move(*kept);
        measured_.saved = true;
    }
}

// Refusals and failures end in the station's label, not in a dialog, but for a callsign or a
// locator the walls refuse, which take the same dialog as Get log's and Get openings'.
void TfrmOpenings::btnMeasureStationClick() {
    std::optional<StationQuery> query;
    std::string_view refusal;
    try {
        StationQueryCheck check =
            CheckStationQuery(leMyCall.Text(), leFromArea.Text(),
                              NeighbourRadiusAt(cbNeighbourRadius.ItemIndex()).km);
        query = std::move(check.query);
        refusal = check.refusal;
    } catch (const std::runtime_error& error) {
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(parent_.Handle()));
        return;
    }
    if (!query) {
        measured_ = MeasurementHeld::Said(std::string(refusal));
        ShowView();
        return;
    }
    std::string failure;
    const std::optional<std::string> reply = FetchFromWsprLive(
        BuildStationRequest(*query), failure, lbStationOffset, kMeasuringCancelledText);
    if (!reply) {
        measured_ = MeasurementHeld::Said(StationNotMeasuredText(failure));
        ShowView();
        return;
    }
    measured_.kind = MeasurementHeld::Kind::Measured;
    measured_.kept = {StationMeasurementFromWsprLiveReply(*query, *reply), UnixNow()};
    measured_.saved = false;
    // Kept now, as a result of Get openings is.
    KeepStation(measured_.kept);
    ShowView();
}

void TfrmOpenings::leToAreaChange() {
    AreasChanged();
    ShowView();
}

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
    if (watch_) {
        watchedBand_ = static_cast<std::size_t>(pbOpeningsGrid.Selected().row);
    }
    ShowView();
}

void TfrmOpenings::pbOpeningsGridActivate() {
    if (OnBandChosen) {
        OnBandChosen(static_cast<std::size_t>(pbOpeningsGrid.Selected().row));
    }
}
