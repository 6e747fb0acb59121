// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's event handlers: thin glue between the controls and the
// link calculation and spot log logic.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "spotlog/download_to_stream.h"
#include "spotlog/row_extraction.h"
#include "spotlog/spot_line_pickup.h"
#include "spotlog/str_to_int.h"
#include "spotlog/stream_lines.h"
#include "ui/main_loop_wait.h"
#include "ui/u_frmMain.h"

namespace {

// Sets a picked-up number as a user's edit would, and marks the field when
// its range could not hold the spot's value.
void SetPickedValue(gtkpp::SpinEdit& field, int64_t value, std::string_view unit) {
    field.SetValue(value);
    if (value < field.MinValue() || value > field.MaxValue()) {
        field.MarkClamped(ClampedValueNote(value, field.MinValue(), field.MaxValue(), unit));
    } else {
        field.ClearClampMark();
    }
}

}  // namespace

void TfrmMain::Button1Click() {
    const int32_t margin = CalculateMargin(linkState_);
    const std::string mode = ComboBox1.Text();
    // A typed mode that names none of the seven has no requirement to judge
    // the margin against.
    if (!RequiredSnrForMode(ComboBox1.ItemIndex(), mode)) {
        Label13.SetText(CalculatedSnrUnknownModeText(mode));
        HideVerdict();
        return;
    }
    Label13.SetText(CalculatedSnrText(mode, margin));
    ShowVerdict(VerdictForMargin(margin));
}

void TfrmMain::ComboBox1Change() {
    // Typed text has no item index; a mode named exactly (any letter case)
    // still counts, anything else keeps the requirement as it was.
    if (const auto required = RequiredSnrForMode(ComboBox1.ItemIndex(), ComboBox1.Text())) {
        linkState_.RequiredSnr = *required;
        Label1.SetText(RequiredSnrText(linkState_.RequiredSnr));
    } else {
        Label1.SetText(RequiredSnrUnknownText());
    }
    Button1Click();
}

void TfrmMain::SpinEdit1Change() {
    linkState_.ReportedSnr = SpinEdit1.Value();
}

void TfrmMain::SpinEdit2Change() {
    linkState_.TxPower = SpinEdit2.Value();
    Label5.SetText(PowerCaption(linkState_.TxPower));
    Button1Click();
}

void TfrmMain::SpinEdit3Change() {
    linkState_.SpotTxPower = SpinEdit3.Value();
    Label7.SetText(PowerCaption(linkState_.SpotTxPower));
}

void TfrmMain::SpinEdit4Change() {
    linkState_.TxGain = SpinEdit4.Value();
    Button1Click();
}

void TfrmMain::SpinEdit5Change() {
    linkState_.SpotGain = SpinEdit5.Value();
    Button1Click();
}

void TfrmMain::Button2Click() {
    HideVerdict();
    Label13.SetText("");
    SynEdit1.Clear();
    SynEdit2.Clear();
    const std::string url =
        BuildQueryUrl(database_, BandValueAt(cbBand.ItemIndex()), LineLimitAt(cbLines.ItemIndex()),
                      leSpotterCS1.Text(), leSpotterCS.Text());
    SpotLines spotLines;
    {
        // The hourglass goes on every path out of this block, exceptions
        // included; the error dialog is shown while it is still up.
        gtkpp::BusyCursor busy;
        std::string stream;
        std::string errorText;
        MainLoopWait wait(Window.Handle());
        if (!DownloadToStream(url, stream, errorText, limits_, &wait)) {
            gtkpp::ShowErrorDialog(errorText);
            return;
        }
        if (wait.WindowClosed()) {
            return;
        }
        // The page is kept once, as the page buffer's lines, and the spot lines come from them.
        SynEdit1.LoadLines(SplitStreamLines(std::exchange(stream, {})));
        SynEdit2.Clear();
        spotLines = ExtractSpotLines(SynEdit1.Lines());
    }
    // The log was just emptied, so loading all spot lines at once gives the
    // same text, caret and (empty) undo history as appending them one by one,
    // without a buffer insert and gutter update per line.
    SynEdit2.LoadLines(spotLogLines_.Load(spotLines.Strings()));
}

// The fields go into the window one at a time, so a number that does not
// convert stops the pick-up after the fields before it.
void TfrmMain::SynEdit2DblClick() {
    const SpotLineFields spot =
        ReadSpotLineFields(spotLogLines_.WholeLine(SynEdit2.CaretLineText()));
    leSpottedCS.SetText(spot.callsign);
    leSpotterCS1.SetText(spot.callsign);
    leFreq.SetText(spot.frequency);
    SetPickedValue(SpinEdit1, StrToInt(spot.snr), "dB");
    leQRA.SetText(spot.locator);
    SetPickedValue(SpinEdit3, StrToInt(spot.power), "dBm");
    Button1Click();
}

void TfrmMain::ShowVerdict(Verdict verdict) {
    ImNei.SetVisible(verdict == Verdict::No);
    ImKanskje.SetVisible(verdict == Verdict::Maybe);
    ImJa.SetVisible(verdict == Verdict::Yes);
}

void TfrmMain::HideVerdict() {
    ImNei.SetVisible(false);
    ImKanskje.SetVisible(false);
    ImJa.SetVisible(false);
}
