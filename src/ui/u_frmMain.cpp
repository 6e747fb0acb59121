// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: creation from the compiled-in layout, starting state,
// scaling and event wiring.
#include "ui/u_frmMain.h"

#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/error_report.h"
#include "gtkpp/window_font.h"
#include "ui/control_table.h"
#include "ui/u_frmOpenings.h"

extern "C" GResource* linkwise_get_resource(void);

namespace {

constexpr const char* kResources = "/org/linkwise/Linkwise/";
constexpr const char* kLogFont = "Courier New";
constexpr double kLogFontPixels = 16;
constexpr double kBufferFontPixels = 9;
// A little smaller than the window's font, so that the caption of a million spots fits the room
// between the calculator and the verdict pictures.
constexpr double kCaptionFontPixels = 11;

std::string Resource(const char* name) {
    // Referencing the compiled-in bundle keeps the linker from dropping it.
    (void)linkwise_get_resource();
    return std::string(kResources) + name;
}

}  // namespace

// The controls' common font, at the screen's resolution: the rule for the window's widgets and
// GTK's placeholder style, both global to GTK.
TfrmMain::UiFont::UiFont() {
    const double scaled = kUiFontPixels * gtkpp::ScreenScaleFactor();
    gtkpp::SetWindowFont("frmMain", kUiFontFamily, scaled);
    gtkpp::SetPlaceholderFont(kUiFontFamily, scaled);
}

TfrmMain::TfrmMain(SpotDatabase database, HttpClientLimits limits, WsprLiveAccess wsprLive)
    : builder_(Resource("main_window.ui")),
      spotSources_(std::move(database), std::move(wsprLive)),
      limits_(limits) {
    SetUpControls();
    FormCreate();
    ScaleToScreen(Window, Controls());
    // Only now, so that no change handler runs while the window is built.
    ConnectEvents();
}

TfrmMain::~TfrmMain() = default;

std::vector<TfrmMain::Control> TfrmMain::Controls() {
    return {
        // control, accessible name, Tab stop, event and handler, font
        {&ComboBox1, "Operating mode", kTabStop, {&ComboBox1.OnChange, &TfrmMain::ComboBox1Change}},
        {&Label1, nullptr},
        {&Label2, nullptr},
        {&SpinEdit1,
         "Reported WSPR spot SNR",
         kTabStop,
         {&SpinEdit1.OnChange, &TfrmMain::SpinEdit1Change}},
        {&Label3, nullptr},
        {&SpinEdit2,
         "Transmitter power",
         kTabStop,
         {&SpinEdit2.OnChange, &TfrmMain::SpinEdit2Change}},
        {&Label4, nullptr},
        {&Label5, nullptr},
        {&Label6, nullptr},
        {&SpinEdit3,
         "WSPR spot Tx power",
         kTabStop,
         {&SpinEdit3.OnChange, &TfrmMain::SpinEdit3Change}},
        {&Label7, nullptr},
        {&Label8, nullptr},
        {&Label9, nullptr},
        {&SpinEdit4,
         "Transmitter antenna gain",
         kTabStop,
         {&SpinEdit4.OnChange, &TfrmMain::SpinEdit4Change}},
        {&SpinEdit5,
         "WSPR antenna gain",
         kTabStop,
         {&SpinEdit5.OnChange, &TfrmMain::SpinEdit5Change}},
        {&Label10, nullptr},
        {&Label11, nullptr},
        {&Button1, "Calc", kTabStop, {&Button1.OnClick, &TfrmMain::Button1Click}},
        {&Label13, nullptr},
        {&Button2, "Get log", kTabStop, {&Button2.OnClick, &TfrmMain::Button2Click}},
        {&leSpotterCS, "Spotter Callsign", kTabStop},
        {&SynEdit2,
         "Spot log",
         kTabStop,
         {&SynEdit2.OnDoubleClick, &TfrmMain::SynEdit2DblClick},
         kLogFont,
         kLogFontPixels,
         {&SynEdit2.OnLinesEdited, &TfrmMain::SynEdit2Change}},
        {&SynEdit1, "Page buffer", kTabStop, {}, kLogFont, kBufferFontPixels},
        {&leFreq, "Frequency", kTabStop},
        {&leSpottedCS, "Spotted Callsign", kTabStop},
        {&leQRA, "Spotted QRA", kTabStop},
        {&ImNei, "No: the path will not carry this mode"},
        {&ImKanskje, "Maybe: the path may carry this mode"},
        {&ImJa, "Yes: the path will carry this mode"},
        {&ComboBox2, "Threshold levels", kTabStop},
        {&cbBand, "Band", kTabStop},
        {&Label12, nullptr},
        {&cbLines, "Log lines", kTabStop},
        {&Label14, nullptr},
        {&leSpotterCS1, "Spotted Callsign", kTabStop},
        {&Label15, nullptr},
        {&cbSource, "Source", kTabStop},
        {&lbLogSummary, nullptr},
        {&pbHourChart, "Margin by UTC hour"},
        {&lbHourChartCaption, nullptr, kNoTabStop, {}, kUiFontFamily, kCaptionFontPixels},
        {&btnOpenings,
         "Band openings",
         kTabStop,
         {&btnOpenings.OnClick, &TfrmMain::btnOpeningsClick}},
    };
}

void TfrmMain::SetUpControls() {
    for (const Control& control : Controls()) {
        if (std::string_view(control.fontFamily) == kUiFontFamily &&
            control.fontPixels == kUiFontPixels) {
            control.widget->UseWindowFont(control.fontFamily, control.fontPixels);
        } else {
            control.widget->SetFont(control.fontFamily, control.fontPixels);
        }
    }
    NameControls(Controls());
    Window.SetTabOrder(TabStops());

    Window.SetIcon(gtkpp::LoadPixbuf(Resource("linkwise_icon.pixdata")).get());
    ImNei.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_no.pixdata")).get());
    ImKanskje.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_maybe.pixdata")).get());
    ImJa.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_yes.pixdata")).get());
    gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
    SynEdit2.SetFoldingMarks([this](int line) { return SpotLogMark(line); });
}

std::vector<gtkpp::Widget*> TfrmMain::TabStops() {
    return TabStopsOf(Controls());
}

void TfrmMain::ConnectEvents() {
    for (const Control& control : Controls()) {
        for (const Event& event : {control.event, control.edit}) {
            if (!event.slot) {
                continue;
            }
            // The log's edit event only keeps its judgement in step with the text, so it runs
            // during a wait too; every other handler is refused then.
            const bool refusedWhileWaiting = event.slot != control.edit.slot;
            *event.slot = [this, handler = event.handler, refusedWhileWaiting] {
                if (refusedWhileWaiting && waiting_) {
                    PutBackHeldValues();
                    return;
                }
                (this->*handler)();
            };
        }
    }
}

void TfrmMain::Show() {
    Window.Show();
}

void TfrmMain::FormCreate() {
    linkState_.RequiredSnr = RequiredSnrAt(ComboBox1.ItemIndex()).value_or(linkState_.RequiredSnr);
    Label1.SetText(RequiredSnrStartText(ComboBox1.Text(), linkState_.RequiredSnr));
    linkState_.TxPower = SpinEdit2.Value();
    linkState_.SpotTxPower = SpinEdit3.Value();
    linkState_.TxGain = SpinEdit4.Value();
    linkState_.SpotGain = SpinEdit5.Value();
    linkState_.ReportedSnr = SpinEdit1.Value();
    Label13.SetText("");
    HideVerdict();
    for (gtkpp::Picture* picture : {&ImNei, &ImKanskje, &ImJa}) {
        picture->Move(700, 8);
    }
    SynEdit2.Clear();
    Label5.SetText(PowerCaption(linkState_.TxPower));
    Label7.SetText(PowerCaption(linkState_.SpotTxPower));
}
