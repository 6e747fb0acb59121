// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: creation from the compiled-in layout, starting state,
// scaling and event wiring.
#include "ui/u_frmMain.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/error_report.h"
#include "gtkpp/window_font.h"

extern "C" GResource* linkwise_get_resource(void);

namespace {

constexpr const char* kResources = "/org/linkwise/Linkwise/";
constexpr const char* kLogFont = "Courier New";
constexpr double kLogFontPixels = 16;
constexpr double kBufferFontPixels = 9;

std::string Resource(const char* name) {
    // Referencing the compiled-in bundle keeps the linker from dropping it.
    (void)linkwise_get_resource();
    return std::string(kResources) + name;
}

// The controls' common font has to be in place, at the screen's resolution,
// before the layout creates them.
std::string LayoutWithUiFont(const char* family, double pixels) {
    const double scaled = pixels * gtkpp::ScreenScaleFactor();
    gtkpp::SetWindowFont("frmMain", family, scaled);
    gtkpp::SetPlaceholderFont(family, scaled);
    return Resource("main_window.ui");
}

}  // namespace

TfrmMain::TfrmMain(SpotDatabase database, HttpClientLimits limits)
    : builder_(LayoutWithUiFont(kUiFontFamily, kUiFontPixels)),
      database_(std::move(database)),
      limits_(limits) {
    SetUpControls();
    FormCreate();
    const double factor = gtkpp::ScreenScaleFactor();
    if (factor != 1.0) {
        std::vector<gtkpp::Widget*> controls;
        for (const Control& control : Controls()) {
            controls.push_back(control.widget);
        }
        Window.ScaleBy(factor, controls);
    }
    // Only now, so that no change handler runs while the window is built.
    ConnectEvents();
}

std::vector<TfrmMain::Control> TfrmMain::Controls() {
    return {
        // control, accessible name, Tab stop, event and handler, font
        {&ComboBox1, "Operating mode", 0, {&ComboBox1.OnChange, &TfrmMain::ComboBox1Change}},
        {&Label1, nullptr},
        {&Label2, nullptr},
        {&SpinEdit1,
         "Reported WSPR spot SNR",
         1,
         {&SpinEdit1.OnChange, &TfrmMain::SpinEdit1Change}},
        {&Label3, nullptr},
        {&SpinEdit2, "Transmitter power", 2, {&SpinEdit2.OnChange, &TfrmMain::SpinEdit2Change}},
        {&Label4, nullptr},
        {&Label5, nullptr},
        {&Label6, nullptr},
        {&SpinEdit3, "WSPR spot Tx power", 3, {&SpinEdit3.OnChange, &TfrmMain::SpinEdit3Change}},
        {&Label7, nullptr},
        {&Label8, nullptr},
        {&Label9, nullptr},
        {&SpinEdit4,
         "Transmitter antenna gain",
         4,
         {&SpinEdit4.OnChange, &TfrmMain::SpinEdit4Change}},
        {&SpinEdit5, "WSPR antenna gain", 5, {&SpinEdit5.OnChange, &TfrmMain::SpinEdit5Change}},
        {&Label10, nullptr},
        {&Label11, nullptr},
        {&Button1, "Calc", 6, {&Button1.OnClick, &TfrmMain::Button1Click}},
        {&Label13, nullptr},
        {&Button2, "Get log", 7, {&Button2.OnClick, &TfrmMain::Button2Click}},
        {&leSpotterCS, "Spotter Callsign", 8},
        {&SynEdit2,
         "Spot log",
         9,
         {&SynEdit2.OnDoubleClick, &TfrmMain::SynEdit2DblClick},
         kLogFont,
         kLogFontPixels},
        {&SynEdit1, "Page buffer", 10, {}, kLogFont, kBufferFontPixels},
        {&leFreq, "Frequency", 11},
        {&leSpottedCS, "Spotted Callsign", 12},
        {&leQRA, "Spotted QRA", 13},
        {&ImNei, "No: the path will not carry this mode"},
        {&ImKanskje, "Maybe: the path may carry this mode"},
        {&ImJa, "Yes: the path will carry this mode"},
        {&ComboBox2, "Threshold levels", 14},
        {&cbBand, "Band", 15},
        {&Label12, nullptr},
        {&cbLines, "Log lines", 16},
        {&Label14, nullptr},
        {&leSpotterCS1, "Spotted Callsign", 17},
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
        control.widget->SetAccessible(control.accessibleName ? control.accessibleName : "",
                                      control.widget->Id());
    }
    SetTabOrder();

    Window.SetIcon(gtkpp::LoadPixbuf(Resource("linkwise_icon.pixdata")).get());
    ImNei.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_no.pixdata")).get());
    ImKanskje.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_maybe.pixdata")).get());
    ImJa.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_yes.pixdata")).get());
    gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
}

void TfrmMain::SetTabOrder() {
    std::vector<Control> stops = Controls();
    std::erase_if(stops, [](const Control& control) { return control.tabStop == kNoTabStop; });
    std::ranges::sort(stops, {}, &Control::tabStop);
    std::vector<gtkpp::Widget*> order;
    for (const Control& control : stops) {
        order.push_back(control.widget);
    }
    Window.SetTabOrder(order);
}

void TfrmMain::ConnectEvents() {
    for (const Control& control : Controls()) {
        if (control.event.slot) {
            *control.event.slot = [this, handler = control.event.handler] {
                if (waiting_) {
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
