// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window: creation from the compiled-in layout, event wiring and handlers.
#include "ui/u_frmOpenings.h"

#include <gtk/gtk.h>

#include <ctime>
#include <string>
#include <utility>

#include "calc/locator_area.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "gtkpp/window_font.h"
#include "net/http_errors.h"
#include "sources/kept_openings.h"
#include "sources/wspr_live/openings_query.h"
#include "store/user_files.h"
#include "ui/control_table.h"
#include "ui/kept_openings_store.h"
#include "ui/path_map.h"
#include "ui/u_frmMain.h"
#include "ui/verdict_colour.h"

namespace {

constexpr bool kTabStop = true;
constexpr int kHourMarksEvery = 6;
// "Not known" is hatched in grey: spots were heard, but they do not make a verdict.
constexpr gtkpp::Rgb kNotKnownHatch{0.45, 0.45, 0.45};

gtkpp::CellGrid::Cell GridCell(OpeningsCell cell) {
    switch (cell.state) {
        case CellState::NoSpots:
            return {gtkpp::CellGrid::Fill::Empty, {}, std::move(cell.text)};
        case CellState::NotKnown:
            return {gtkpp::CellGrid::Fill::Hatched, kNotKnownHatch, std::move(cell.text)};
        case CellState::Judged:
            break;
    }
    return {gtkpp::CellGrid::Fill::Solid, VerdictColour(cell.verdict), std::move(cell.text)};
}

std::string Resource(const char* name) {
    return std::string("/org/linkwise/Linkwise/") + name;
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

int64_t UnixSeconds(std::chrono::system_clock::time_point moment) {
    return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

}  // namespace

TfrmOpenings::UiFont::UiFont() {
    gtkpp::SetWindowFont("frmOpenings", TfrmMain::kUiFontFamily,
                         TfrmMain::kUiFontPixels * gtkpp::ScreenScaleFactor());
}

TfrmOpenings::TfrmOpenings(TfrmMain& main) : builder_(Resource("openings_window.ui")), main_(main) {
    for (const Control& control : Controls()) {
        control.widget->UseWindowFont(TfrmMain::kUiFontFamily, TfrmMain::kUiFontPixels);
    }
    NameControls(Controls());
    Window.SetTabOrder(TabStops());
    std::vector<std::string> bands;
    for (const Band& band : kBands) {
        bands.emplace_back(band.label);
    }
    pbOpeningsGrid.SetShape(std::move(bands), kHoursPerDay, kHourMarksEvery);
    pbOpeningsGrid.SetMarkedColumn(CurrentUtcHour());
    ScaleToScreen(Window, Controls());
    RestoreChoices();
    ConnectEvents();
    ShowKeptResult();
    UpdatePathMap();
}

std::vector<TfrmOpenings::Control> TfrmOpenings::Controls() {
    return {
        // control, accessible name, Tab stop, events and handlers
        {&leFromArea,
         "From (my locator)",
         kTabStop,
         {&leFromArea.OnChange, &TfrmOpenings::leFromAreaChange}},
        {&leToArea, "To", kTabStop, {&leToArea.OnChange, &TfrmOpenings::leToAreaChange}},
        {&lbOpeningsDays, nullptr},
        {&cbOpeningsDays,
         "Days",
         kTabStop,
         {&cbOpeningsDays.OnChange, &TfrmOpenings::cbOpeningsDaysChange}},
        {&lbOpeningsDirection, nullptr},
        {&cbOpeningsDirection,
         "Direction",
         kTabStop,
         {&cbOpeningsDirection.OnChange, &TfrmOpenings::cbOpeningsDirectionChange}},
        {&btnGetOpenings,
         "Get openings",
         kTabStop,
         {&btnGetOpenings.OnClick, &TfrmOpenings::btnGetOpeningsClick}},
        {&pbOpeningsGrid,
         "Band openings by UTC hour",
         kTabStop,
         {&pbOpeningsGrid.OnSelect, &TfrmOpenings::pbOpeningsGridSelect},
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

// While either window waits for a download, a query or a change of the main window's band is
// refused, as every handler of the main window is; showing the figures in hand is not.
void TfrmOpenings::ConnectEvents() {
    for (const Control& control : Controls()) {
        for (const Event& event : {control.event, control.second}) {
            if (!event.slot) {
                continue;
            }
            const bool refusedWhileWaiting = event.handler == &TfrmOpenings::btnGetOpeningsClick ||
                                             event.handler == &TfrmOpenings::pbOpeningsGridActivate;
            *event.slot = [this, handler = event.handler, refusedWhileWaiting] {
                if (refusedWhileWaiting && main_.waiting_) {
                    return;
                }
                (this->*handler)();
            };
        }
    }
}

void TfrmOpenings::Show() {
    Window.Present();
}

int TfrmOpenings::CurrentUtcHour() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(utcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_hour;
}

void TfrmOpenings::btnGetOpeningsClick() {
    OpeningsQuery query{leFromArea.Text(), leToArea.Text(), cbOpeningsDays.ItemIndex()};
    try {
        query.from = CheckedLocatorArea(query.from);
        query.to = CheckedLocatorArea(query.to);
    } catch (const LocatorError& error) {
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(main_.Window.Handle()));
        return;
    }
    leFromArea.SetText(query.from);
    leToArea.SetText(query.to);
    std::string refusal;
    const std::optional<SpotRequest> request =
        main_.spotSources_.WsprLiveRequest(BuildOpeningsRequest(query), refusal);
    if (!request) {
        ShowNotAvailable(refusal);
        return;
    }
    std::string reply;
    std::string errorText;
    DownloadOutcome outcome = DownloadOutcome::Failed;
    {
        const gtkpp::BusyCursor busy;
        try {
            outcome = main_.DownloadWaiting(*request, reply, errorText, lbOpeningsCaption);
        } catch (const SocketError& error) {
            errorText = error.what();
        }
    }
    switch (outcome) {
        case DownloadOutcome::Failed:
            ShowNotAvailable(errorText);
            return;
        case DownloadOutcome::GivenUp:
            ShowNotAvailable(kGetOpeningsCancelledText);
            return;
        case DownloadOutcome::Done:
            break;
    }
    OpeningsResult result{query.from, query.to, query.span,
                          OpeningsFiguresFromWsprLiveReply(reply)};
    // Kept now, not at exit: a crash or a kill later loses nothing of it.
    KeepOpenings({result, UnixSeconds(utcNow())});
    const std::string caption = OpeningsCaption(result);
    ShowResult(std::move(result), caption);
}

void TfrmOpenings::ShowResult(OpeningsResult result, const std::string& caption) {
    result_ = std::move(result);
    lbOpeningsCaption.SetText(caption);
    lbOpeningsCaption.SetTooltip(caption);
    const OpeningsPlace first = FirstOpeningsPlace(
        *result_, OpeningsDirectionAt(cbOpeningsDirection.ItemIndex()), CurrentUtcHour());
    pbOpeningsGrid.Select({static_cast<int>(first.band), first.hour});
    Redraw();
}

void TfrmOpenings::ShowKeptResult() {
    // The caption tells how the wait goes until the query's own result replaces the grid.
    if (main_.waiting_) {
        return;
    }
    const std::optional<std::string> from = LocatorArea(leFromArea.Text());
    const std::optional<std::string> to = LocatorArea(leToArea.Text());
    if (!from || !to) {
        return;
    }
    std::optional<KeptOpenings> kept = KeptOpeningsFor(*from, *to, cbOpeningsDays.ItemIndex());
    if (kept) {
        const std::string caption = SavedOpeningsCaption(*kept);
        ShowResult(std::move(kept->result), caption);
    }
}

void TfrmOpenings::UpdatePathMap() {
    const int hour = result_ ? pbOpeningsGrid.Selected().column : CurrentUtcHour();
    PathMapShown shown{leFromArea.Text(), leToArea.Text(),
                       HalfPastHourToday(UnixSeconds(utcNow()), hour)};
    if (shown == pathMapShown_) {
        return;
    }
    PathMapView view = PathMapFor(shown.from, shown.to, shown.moment);
    pathMapShown_ = std::move(shown);
    lbPathMap.SetText(view.label);
    pbPathMap.SetDescription(view.label);
    pbPathMap.SetScene(std::move(view.scene));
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
}

void TfrmOpenings::KeepChoices() {
    WriteSettings(UserConfigFolder(), kChoicesFile, kChoicesGroup,
                  {{kFromKey, leFromArea.Text()},
                   {kToKey, leToArea.Text()},
                   {kDaysKey, ChosenItem(cbOpeningsDays)},
                   {kDirectionKey, ChosenItem(cbOpeningsDirection)}});
}

void TfrmOpenings::leFromAreaChange() {
    KeepChoices();
    ShowKeptResult();
    UpdatePathMap();
}

void TfrmOpenings::leToAreaChange() {
    KeepChoices();
    ShowKeptResult();
    UpdatePathMap();
}

void TfrmOpenings::cbOpeningsDaysChange() {
    KeepChoices();
    ShowKeptResult();
    UpdatePathMap();
}

void TfrmOpenings::ShowNotAvailable(std::string_view message) {
    result_.reset();
    const std::string caption = OpeningsNotAvailableCaption(message);
    lbOpeningsCaption.SetText(caption);
    // The label cuts a long message to its width; the tooltip keeps it whole.
    lbOpeningsCaption.SetTooltip(caption);
    Redraw();
}

void TfrmOpenings::cbOpeningsDirectionChange() {
    KeepChoices();
    Redraw();
}

void TfrmOpenings::pbOpeningsGridSelect() {
    const gtkpp::CellGrid::Place place = pbOpeningsGrid.Selected();
    lbOpeningsCell.SetText(pbOpeningsGrid.CellAt(place).text);
    UpdatePathMap();
}

void TfrmOpenings::pbOpeningsGridActivate() {
    main_.cbBand.SetItemIndex(
        BandListIndexOf(static_cast<std::size_t>(pbOpeningsGrid.Selected().row)));
}

void TfrmOpenings::Redraw() {
    pbOpeningsGrid.SetMarkedColumn(CurrentUtcHour());
    if (!result_) {
        pbOpeningsGrid.SetCells({});
        pbOpeningsGrid.SetDescription("");
        lbOpeningsCell.SetText("");
        return;
    }
    const std::optional<int64_t> offset = main_.LogMarginOffset();
    const OpeningsDirection direction = OpeningsDirectionAt(cbOpeningsDirection.ItemIndex());
    std::vector<gtkpp::CellGrid::Cell> cells;
    cells.reserve(kBands.size() * kHoursPerDay);
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            cells.push_back(GridCell(OpeningsCellAt(*result_, direction, band, hour, offset)));
        }
    }
    pbOpeningsGrid.SetCells(std::move(cells));
    pbOpeningsGrid.SetDescription(OpeningsDescription(*result_, direction, offset));
    pbOpeningsGridSelect();
}
