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
    gtkpp::SetWindowFont("frmMain", family, pixels * gtkpp::ScreenScaleFactor());
    return Resource("main_window.ui");
}

GtkWidget* Labelled(const gtkpp::Builder& builder, const std::string& name) {
    return builder.Widget(name + "Label");
}

GtkTextView* EditorView(const gtkpp::Builder& builder, const std::string& name) {
    return GTK_TEXT_VIEW(builder.Widget(name + "View"));
}

}  // namespace

TfrmMain::TfrmMain(SpotDatabase database, HttpClientLimits limits)
    : builder_(LayoutWithUiFont(kUiFontFamily, kUiFontPixels)),
      frmMain(builder_.Widget("frmMain"), builder_.Widget("ClientArea")),
      ComboBox1(builder_.Widget("ComboBox1")),
      Label1(builder_.Widget("Label1")),
      Label2(builder_.Widget("Label2")),
      SpinEdit1(builder_.Widget("SpinEdit1")),
      Label3(builder_.Widget("Label3")),
      SpinEdit2(builder_.Widget("SpinEdit2")),
      Label4(builder_.Widget("Label4")),
      Label5(builder_.Widget("Label5")),
      Label6(builder_.Widget("Label6")),
      SpinEdit3(builder_.Widget("SpinEdit3")),
      Label7(builder_.Widget("Label7")),
      Label8(builder_.Widget("Label8")),
      Label9(builder_.Widget("Label9")),
      SpinEdit4(builder_.Widget("SpinEdit4")),
      SpinEdit5(builder_.Widget("SpinEdit5")),
      Label10(builder_.Widget("Label10")),
      Label11(builder_.Widget("Label11")),
      Button1(builder_.Widget("Button1")),
      Label13(builder_.Widget("Label13")),
      Button2(builder_.Widget("Button2")),
      leSpotterCS(builder_.Widget("leSpotterCS"), Labelled(builder_, "leSpotterCS")),
      SynEdit2(builder_.Widget("SynEdit2"), EditorView(builder_, "SynEdit2")),
      SynEdit1(builder_.Widget("SynEdit1"), EditorView(builder_, "SynEdit1")),
      leFreq(builder_.Widget("leFreq"), Labelled(builder_, "leFreq")),
      leSpottedCS(builder_.Widget("leSpottedCS"), Labelled(builder_, "leSpottedCS")),
      leQRA(builder_.Widget("leQRA"), Labelled(builder_, "leQRA")),
      ImNei(builder_.Widget("ImNei")),
      ImKanskje(builder_.Widget("ImKanskje")),
      ImJa(builder_.Widget("ImJa")),
      ComboBox2(builder_.Widget("ComboBox2")),
      cbBand(builder_.Widget("cbBand")),
      Label12(builder_.Widget("Label12")),
      cbLines(builder_.Widget("cbLines")),
      Label14(builder_.Widget("Label14")),
      leSpotterCS1(builder_.Widget("leSpotterCS1"), Labelled(builder_, "leSpotterCS1")),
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
        frmMain.ScaleBy(factor, controls);
    }
    // Only now, so that no change handler runs while the window is built.
    ConnectEvents();
}

std::vector<TfrmMain::Control> TfrmMain::Controls() {
    return {
        {&ComboBox1, "Operating mode", "ComboBox1"},
        {&Label1, nullptr, "Label1"},
        {&Label2, nullptr, "Label2"},
        {&SpinEdit1, "Reported WSPR spot SNR", "SpinEdit1"},
        {&Label3, nullptr, "Label3"},
        {&SpinEdit2, "Transmitter power", "SpinEdit2"},
        {&Label4, nullptr, "Label4"},
        {&Label5, nullptr, "Label5"},
        {&Label6, nullptr, "Label6"},
        {&SpinEdit3, "WSPR spot Tx power", "SpinEdit3"},
        {&Label7, nullptr, "Label7"},
        {&Label8, nullptr, "Label8"},
        {&Label9, nullptr, "Label9"},
        {&SpinEdit4, "Transmitter antenna gain", "SpinEdit4"},
        {&SpinEdit5, "WSPR antenna gain", "SpinEdit5"},
        {&Label10, nullptr, "Label10"},
        {&Label11, nullptr, "Label11"},
        {&Button1, "Calc", "Button1"},
        {&Label13, nullptr, "Label13"},
        {&Button2, "Get log", "Button2"},
        {&leSpotterCS, "Spotter Callsign", "leSpotterCS"},
        {&SynEdit2, "Spot log", "SynEdit2", kLogFont, kLogFontPixels},
        {&SynEdit1, "Page buffer", "SynEdit1", kLogFont, kBufferFontPixels},
        {&leFreq, "Frequency", "leFreq"},
        {&leSpottedCS, "Spotted Callsign", "leSpottedCS"},
        {&leQRA, "Spotted QRA", "leQRA"},
        {&ImNei, "No: the path will not carry this mode", "ImNei"},
        {&ImKanskje, "Maybe: the path may carry this mode", "ImKanskje"},
        {&ImJa, "Yes: the path will carry this mode", "ImJa"},
        {&ComboBox2, "Threshold levels", "ComboBox2"},
        {&cbBand, "Band", "cbBand"},
        {&Label12, nullptr, "Label12"},
        {&cbLines, "Log lines", "cbLines"},
        {&Label14, nullptr, "Label14"},
        {&leSpotterCS1, "Spotted Callsign", "leSpotterCS1"},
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
                                      control.id);
    }

    frmMain.SetTabOrder({&ComboBox1, &SpinEdit1, &SpinEdit2, &SpinEdit3, &SpinEdit4, &SpinEdit5,
                         &Button1, &Button2, &leSpotterCS, &SynEdit2, &SynEdit1, &leFreq,
                         &leSpottedCS, &leQRA, &ComboBox2, &cbBand, &cbLines, &leSpotterCS1});

    frmMain.SetIcon(gtkpp::LoadPixbuf(Resource("linkwise_icon.pixdata")).get());
    ImNei.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_no.pixdata")).get());
    ImKanskje.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_maybe.pixdata")).get());
    ImJa.SetPixbuf(gtkpp::LoadPixbuf(Resource("verdict_yes.pixdata")).get());
    gtkpp::SetDialogParent(GTK_WINDOW(frmMain.Handle()));
}

void TfrmMain::ConnectEvents() {
    ComboBox1.OnChange = [this] { ComboBox1Change(); };
    SpinEdit1.OnChange = [this] { SpinEdit1Change(); };
    SpinEdit2.OnChange = [this] { SpinEdit2Change(); };
    SpinEdit3.OnChange = [this] { SpinEdit3Change(); };
    SpinEdit4.OnChange = [this] { SpinEdit4Change(); };
    SpinEdit5.OnChange = [this] { SpinEdit5Change(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    SynEdit2.OnDoubleClick = [this] { SynEdit2DblClick(); };
}

void TfrmMain::Show() {
    frmMain.Show();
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
