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
#include "gtkpp/user_files.h"
#include "sources/kept_openings.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "ui/kept_openings_store.h"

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
    SetUpControls(Window, Controls());
    std::vector<std::string> bands;
    for (const Band& band : kBands) {
        bands.emplace_back(band.label);
    }
    pbOpeningsGrid.SetShape(std::move(bands), kHoursPerDay, kHourMarksEvery);
    ScaleToScreen(Window, Controls());
    RestoreChoices();
    ConnectEvents(*this, Controls(), downloads_, &TfrmOpenings::Refused);
    station_.Change([this](Station& mine) { mine.area = leFromArea.Text(); });
    ShowKeptResult();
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
        {&lbOpeningsCell, nullptr},
        {&lbOpeningsCaption, nullptr},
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
    return {leFromArea.Text(), leToArea.Text(), cbOpeningsDays.ItemIndex(),
            cbOpeningsDirection.ItemIndex(), pbOpeningsGrid.Selected()};
}

void TfrmOpenings::ShowView() {
    const OpeningsView view =
        OpeningsViewOf(held_, TypedStationOffsets(station_.MarginOffset()), Choices(), UnixNow());
    pbOpeningsGrid.SetMarkedColumn(view.currentHour);
    pbOpeningsGrid.SetCells(view.cells);
    pbOpeningsGrid.SetDescription(view.description);
    lbOpeningsCell.SetText(view.cellText);
    // While a query waits, the caption tells how the wait goes.
    if (!downloads_.Waiting()) {
        lbOpeningsCaption.SetText(view.caption);
        // The label cuts a long caption (a failure's message) to its width; the tooltip keeps it
        // whole.
        lbOpeningsCaption.SetTooltip(view.caption);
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
    OpeningsQuery query{leFromArea.Text(), leToArea.Text(), cbOpeningsDays.ItemIndex()};
    try {
        query.from = CheckedLocatorArea(query.from);
        query.to = CheckedLocatorArea(query.to);
    } catch (const LocatorError& error) {
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(parent_.Handle()));
        return;
    }
    leFromArea.SetText(query.from);
    leToArea.SetText(query.to);
    std::string failure;
    const std::optional<std::string> openingsReply =
        FetchFromWsprLive(BuildOpeningsRequest(query), failure);
    if (!openingsReply) {
        held_ = OpeningsHeld::NotAvailable(failure);
        ShowView();
        return;
    }
    // The comparison with the usual is the second request; the grid stands without it.
    std::string comparisonReply;
    std::string comparisonFailure;
    if (const std::optional<HttpUrl> comparison = BuildComparisonRequest(query)) {
        comparisonReply = FetchFromWsprLive(*comparison, comparisonFailure).value_or("");
    }
    KeptOpenings kept{OpeningsResultFromWsprLiveReplies(query, *openingsReply, comparisonReply),
                      UnixNow()};
    // Kept now, not at exit: a crash or a kill later loses nothing of it.
    KeepOpenings(kept);
    ShowResult(std::move(kept), false);
    held_.comparisonFailure = std::move(comparisonFailure);
    ShowView();
}

std::optional<std::string> TfrmOpenings::FetchFromWsprLive(HttpUrl url, std::string& failure) {
    const std::optional<SpotRequest> request =
        downloads_.Sources().WsprLiveRequest(std::move(url), failure);
    if (!request) {
        return std::nullopt;
    }
    DownloadResult fetched;
    {
        const gtkpp::BusyCursor busy;
        fetched = downloads_.Fetch(*request, lbOpeningsCaption);
    }
    switch (fetched.outcome) {
        case DownloadResult::Outcome::Failed:
        case DownloadResult::Outcome::SocketFailed:
            failure = fetched.failure;
            return std::nullopt;
        case DownloadResult::Outcome::GivenUp:
            failure = kGetOpeningsCancelledText;
            return std::nullopt;
        case DownloadResult::Outcome::Done:
            break;
    }
    return std::move(fetched.reply);
}

void TfrmOpenings::ShowResult(KeptOpenings kept, bool saved) {
    held_ = OpeningsHeld::Result(std::move(kept), saved);
    const OpeningsPlace first =
        FirstOpeningsPlace(held_.kept.result, OpeningsDirectionAt(cbOpeningsDirection.ItemIndex()),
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
    const std::optional<std::string> from = LocatorArea(leFromArea.Text());
    const std::optional<std::string> to = LocatorArea(leToArea.Text());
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
    const std::optional<std::string> from = LocatorArea(leFromArea.Text());
    const std::optional<std::string> to = LocatorArea(leToArea.Text());
    const bool shownAreas = held_.kind == OpeningsHeld::Kind::Result && from && to &&
                            held_.kept.result.from == *from && held_.kept.result.to == *to;
    if (!shownAreas) {
        held_ = OpeningsHeld::NoneYet();
    }
}

void TfrmOpenings::RestoreChoices() {
    const gtkpp::Settings choices =
        gtkpp::ReadSettings(gtkpp::UserConfigFolder(), kChoicesFile, kChoicesGroup);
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
}

void TfrmOpenings::KeepChoices() {
    gtkpp::WriteSettings(gtkpp::UserConfigFolder(), kChoicesFile, kChoicesGroup,
                         {{kFromKey, leFromArea.Text()},
                          {kToKey, leToArea.Text()},
                          {kDaysKey, ChosenItem(cbOpeningsDays)},
                          {kDirectionKey, ChosenItem(cbOpeningsDirection)}});
}

void TfrmOpenings::leFromAreaChange() {
    AreasChanged();
    station_.Change([this](Station& mine) { mine.area = leFromArea.Text(); });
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

void TfrmOpenings::pbOpeningsGridSelect() {
    ShowView();
}

void TfrmOpenings::pbOpeningsGridActivate() {
    if (OnBandChosen) {
        OnBandChosen(static_cast<std::size_t>(pbOpeningsGrid.Selected().row));
    }
}
