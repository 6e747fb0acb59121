// The main window's event handlers: thin glue between the controls and the
// link calculation and spot log logic.
#include <string>

#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "spotlog/download_to_stream.h"
#include "spotlog/row_extraction.h"
#include "spotlog/spot_line_pickup.h"
#include "spotlog/stream_lines.h"
#include "ui/main_loop_wait.h"
#include "ui/u_frmMain.h"

namespace {

// Writes a picked-up spot into the window; the spin fields go through the
// same change handling as a user's edit.
class WindowSpotSink : public SpotLineSink {
  public:
    explicit WindowSpotSink(TfrmMain& form) : form_(form) {}
    void SetSpottedCallsign(const std::string& call) override {
        form_.leSpottedCS.SetText(call);
        form_.leSpotterCS1.SetText(call);
    }
    void SetFrequency(const std::string& frequency) override { form_.leFreq.SetText(frequency); }
    void SetReportedSnr(int64_t snr) override { form_.SpinEdit1.SetValue(snr); }
    void SetLocator(const std::string& locator) override { form_.leQRA.SetText(locator); }
    void SetSpotTxPower(int64_t dbm) override { form_.SpinEdit3.SetValue(dbm); }

  private:
    TfrmMain& form_;
};

}  // namespace

void TfrmMain::Button1Click() {
    const int32_t margin = CalculateMargin(linkState_);
    Label13.SetText(CalculatedSnrText(ComboBox1.Text(), margin));
    ShowVerdict(VerdictForMargin(margin));
}

void TfrmMain::ComboBox1Change() {
    const int index = ComboBox1.ItemIndex();
    // Typed text has no item index; a mode named exactly (any letter case)
    // still counts, anything else keeps the requirement as it was.
    const auto required = index >= 0 ? RequiredSnrAt(index) : RequiredSnrForName(ComboBox1.Text());
    if (required) {
        linkState_.RequiredSnr = *required;
    }
    Label1.SetText(RequiredSnrText(linkState_.RequiredSnr));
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
    {
        // The hourglass goes on every path out of this block, exceptions
        // included; the error dialog is shown while it is still up.
        gtkpp::BusyCursor busy;
        std::string stream;
        std::string errorText;
        MainLoopWait wait(frmMain.Handle());
        if (!DownloadToStream(url, stream, errorText, limits_, &wait)) {
            gtkpp::ShowErrorDialog(errorText);
            return;
        }
        if (wait.WindowClosed()) {
            return;
        }
        SynEdit1.LoadLines(SplitStreamLines(stream));
        SynEdit2.Clear();
    }
    // The log was just emptied, so loading all spot lines at once gives the
    // same text, caret and (empty) undo history as appending them one by one,
    // without a buffer insert and gutter update per line.
    SynEdit2.LoadLines(spotLogLines_.Load(ExtractSpotLines(SynEdit1.Lines())));
}

void TfrmMain::SynEdit2DblClick() {
    WindowSpotSink sink(*this);
    PickUpSpotLine(spotLogLines_.WholeLine(SynEdit2.CaretLineText()), sink);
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
