// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: creation from the compiled-in layout, starting state,
// scaling and event wiring.
#include "ui/u_frmMain.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/error_report.h"
#include "sources/bands.h"

namespace {

// The spot log and the page buffer are set in Courier New, at 16 and 9 pixels.
constexpr const char* kLogFont = "Courier New";
constexpr double kLogFontPixels = 16;
constexpr double kBufferFontPixels = 9;
// A little smaller than the window's font, so that the caption of a million spots fits the room
// between the calculator and the verdict pictures.
constexpr double kCaptionFontPixels = 11;
// This marks the handlers that may run while a download waits.
constexpr WhileWaiting kRunsWhileWaiting = WhileWaiting::Runs;

// The table's views are copied into owned strings for SetItems.
template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& table) {
    return {table.begin(), table.end()};
}

}  // namespace

TfrmMain::TfrmMain(StationOwner& station, DownloadService& downloads)
    : builder_(Resource("main_window.ui")), station_(station), downloads_(downloads) {
    // The lists must be filled before FormCreate reads ComboBox1's chosen mode and its text.
    FillLists();
    SetUpControls(Window, Controls());
    Window.SetIcon(gtkpp::LoadPixbuf(Resource("linkwise_icon.pixdata")).get());
    ImNei.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_no.pixdata")).get());
    ImKanskje.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_maybe.pixdata")).get());
    ImJa.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_yes.pixdata")).get());
    // Dialogs raised from here on are parented to this window.
    gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
    // The folding callback captures this, so it must not outlive the window.
    SynEdit2.SetFoldingMarks([this](int line) { return SpotLogMark(line); });
    // FormCreate reads the controls' starting values into linkState_ before any handler is
    // connected.
    FormCreate();
    ScaleToScreen(Window, Controls());
    // Only now, so that no change handler runs while the window is built.
    ConnectEvents(*this, Controls(), downloads_, &TfrmMain::PutBackHeldValues);
}

TfrmMain::~TfrmMain() = default;

// The lists' items come from the program's tables, so that a list and the code that reads its
// choice cannot disagree.
void TfrmMain::FillLists() {
    // The mode list starts at kStartModeIndex, and the threshold list at its first item.
    ComboBox1.SetItems(Texts(ModeNames), kStartModeIndex);
    ComboBox2.SetItems(Texts(kThresholdListItems), 0);
    // The all-bands entry comes first, so list index i + 1 is kBands[i], and index 0 means every
    // band.
    std::vector<std::string> bands{std::string(kAllBandsLabel)};
    for (const Band& band : kBands) {
        bands.emplace_back(band.label);
    }
    cbBand.SetItems(bands, 0);
}

// The table is rebuilt on each call and read by SetUpControls, ScaleToScreen, ConnectEvents and
// TabStops. A control added here reaches all four.
std::vector<ControlRow<TfrmMain>> TfrmMain::Controls() {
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
        // The log's edits only keep its judgement in step with the text, so they run during a
        // wait too.
        {&SynEdit2,
         "Spot log",
         kTabStop,
         {&SynEdit2.OnDoubleClick, &TfrmMain::SynEdit2DblClick},
         {&SynEdit2.OnLinesEdited, &TfrmMain::SynEdit2Change, kRunsWhileWaiting},
         kLogFont,
         kLogFontPixels},
        {&SynEdit1, "Page buffer", kTabStop, {}, {}, kLogFont, kBufferFontPixels},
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
        {&lbHourChartCaption, nullptr, kNoTabStop, {}, {}, kUiFontFamily, kCaptionFontPixels},
        {&btnOpenings,
         "Band openings",
         kTabStop,
         {&btnOpenings.OnClick, &TfrmMain::btnOpeningsClick}},
    };
}

// The Tab order is that of the Controls table's rows marked kTabStop.
std::vector<gtkpp::Widget*> TfrmMain::TabStops() {
    return TabStopsOf(Controls());
}

void TfrmMain::Show() {
    Window.Show();
}

// storedModeIndex_ remembers the mode chosen at start.
void TfrmMain::FormCreate() {
    storedModeIndex_ = ComboBox1.ItemIndex();
    // If RequiredSnrAt has no value for the chosen index, linkState_ keeps the required SNR it
    // already held.
    linkState_.RequiredSnr = RequiredSnrAt(ComboBox1.ItemIndex()).value_or(linkState_.RequiredSnr);
    Label1.SetText(RequiredSnrStartText(ComboBox1.Text(), linkState_.RequiredSnr));
    linkState_.TxPower = SpinEdit2.Value();
    linkState_.SpotTxPower = SpinEdit3.Value();
    linkState_.TxGain = SpinEdit4.Value();
    linkState_.SpotGain = SpinEdit5.Value();
    linkState_.ReportedSnr = SpinEdit1.Value();
    Label13.SetText("");
    HideVerdict();
    // After they are hidden, all three verdict pictures are moved to the same place, 700 by 8, so
    // that whichever is shown appears in one spot.
    for (gtkpp::Picture* picture : {&ImNei, &ImKanskje, &ImJa}) {
        picture->Move(700, 8);
    }
    SynEdit2.Clear();
    Label5.SetText(PowerCaption(linkState_.TxPower));
    Label7.SetText(PowerCaption(linkState_.SpotTxPower));
    // StoreStation runs last, once every field of linkState_ has its starting value.
    StoreStation();
}
