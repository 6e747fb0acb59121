// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's event handlers: thin glue between the controls and the
// link calculation and spot log logic.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/margin_spread.h"
#include "calc/power_caption.h"
#include "calc/required_snr.h"
#include "gtkpp/busy_cursor.h"
#include "gtkpp/error_report.h"
#include "net/wait_progress_text.h"
#include "sources/bands.h"
#include "sources/spot_sources.h"
#include "spotlog/spot_line_pickup.h"
#include "spotlog/str_to_int.h"
#include "ui/u_frmMain.h"
#include "ui/verdict_colour.h"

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

// Sets a flag for the length of a scope, then puts back what it was.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~FlagScope() { flag_ = was_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool was_;
};

std::vector<gtkpp::BarChart::Bar> HourBars(const std::array<HourBar, kHoursPerDay>& hours) {
    std::vector<gtkpp::BarChart::Bar> bars(hours.size());
    for (std::size_t hour = 0; hour < hours.size(); ++hour) {
        const HourMargins& margins = hours[hour].margins;
        if (margins.count == 0) {
            continue;
        }
        gtkpp::BarChart::Bar& bar = bars[hour];
        bar.shown = true;
        bar.value = static_cast<double>(margins.median);
        bar.colour = VerdictColour(hours[hour].verdict);
        if (margins.p10 && margins.p90) {
            bar.low = static_cast<double>(*margins.p10);
            bar.high = static_cast<double>(*margins.p90);
        }
    }
    return bars;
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
    storedModeIndex_ = ComboBox1.ItemIndex();
    StoreStation();
    ShowStation();
}

void TfrmMain::SpinEdit1Change() {
    linkState_.ReportedSnr = SpinEdit1.Value();
}

void TfrmMain::SpinEdit2Change() {
    linkState_.TxPower = SpinEdit2.Value();
    Label5.SetText(PowerCaption(linkState_.TxPower));
    StoreStation();
    ShowStation();
}

void TfrmMain::SpinEdit3Change() {
    linkState_.SpotTxPower = SpinEdit3.Value();
    Label7.SetText(PowerCaption(linkState_.SpotTxPower));
}

void TfrmMain::SpinEdit4Change() {
    linkState_.TxGain = SpinEdit4.Value();
    StoreStation();
    ShowStation();
}

void TfrmMain::SpinEdit5Change() {
    linkState_.SpotGain = SpinEdit5.Value();
    StoreStation();
    ShowStation();
}

void TfrmMain::Button2Click() {
    HideVerdict();
    Label13.SetText("");
    SynEdit1.Clear();
    LoadSpotLog({});
    const SpotQuery query{
        SpotSourceAt(cbSource.ItemIndex()),
        {cbBand.ItemIndex(), cbLines.ItemIndex(), leSpotterCS1.Text(), leSpotterCS.Text()}};
    std::string refusal;
    const std::optional<SpotRequest> request = downloads_.Sources().Request(query, refusal);
    if (!request) {
        gtkpp::ShowErrorDialog(refusal);
        return;
    }
    SpotPage page;
    {
        // The hourglass goes on every path out of this block, exceptions
        // included; the error dialog is shown while it is still up.
        const gtkpp::BusyCursor busy;
        DownloadResult fetched = downloads_.Fetch(*request, Label13);
        switch (fetched.outcome) {
            case DownloadResult::Outcome::Failed:
                gtkpp::ShowErrorDialog(fetched.failure);
                return;
            case DownloadResult::Outcome::SocketFailed:
                // The socket layer's failures have always reached the user as the program's
                // error report.
                gtkpp::ShowErrorReport(fetched.failure);
                return;
            case DownloadResult::Outcome::GivenUp:
                Label13.SetText(kGetLogCancelledText);
                return;
            case DownloadResult::Outcome::Done:
                break;
        }
        // The page is kept once, as the page buffer's lines.
        page = ReadSpotPage(request->source, std::move(fetched.reply));
        SynEdit1.LoadLines(std::move(page.lines));
    }
    // The log was just emptied, so loading all spot lines at once gives the same text, caret and
    // (empty) undo history as appending them one by one, without a buffer insert and gutter
    // update per line.
    LoadSpotLog(page.spotLines.Strings());
    FetchHoursOfPath(query);
}

// The log stands whatever becomes of this query, so none of its failures takes a dialog: the
// chart's caption says what the dialog would have said. Escape gives up this query alone.
void TfrmMain::FetchHoursOfPath(const SpotQuery& query) {
    std::string refusal;
    const std::optional<SpotRequest> request = downloads_.Sources().HoursRequest(query, refusal);
    if (!request) {
        if (!refusal.empty()) {
            ShowHoursFrom(HoursNotAvailable{refusal});
        }
        return;
    }
    DownloadResult fetched;
    {
        // The log is already in the window; the hourglass is up again only while its 30 days come.
        const gtkpp::BusyCursor busy;
        fetched = downloads_.Fetch(*request, Label13);
    }
    switch (fetched.outcome) {
        case DownloadResult::Outcome::Failed:
        case DownloadResult::Outcome::SocketFailed:
            ShowHoursFrom(HoursNotAvailable{fetched.failure});
            return;
        case DownloadResult::Outcome::GivenUp:
            ShowHoursFrom(HoursNotAvailable{std::string(kGetLogCancelledText)});
            return;
        case DownloadResult::Outcome::Done:
            ShowHoursFrom(HoursOfWsprLiveReply(fetched.reply));
            return;
    }
}

void TfrmMain::btnOpeningsClick() {
    if (OnOpenings) {
        OnOpenings();
    }
}

void TfrmMain::ChooseBand(std::size_t band) {
    cbBand.SetItemIndex(BandListIndexOf(band));
}

void TfrmMain::PutBackHeldValues() {
    SpinEdit1.SetValue(linkState_.ReportedSnr);
    SpinEdit2.SetValue(linkState_.TxPower);
    SpinEdit3.SetValue(linkState_.SpotTxPower);
    SpinEdit4.SetValue(linkState_.TxGain);
    SpinEdit5.SetValue(linkState_.SpotGain);
    const std::string& storedMode = station_.Get().mode;
    if (storedModeIndex_ >= 0 && ComboBox1.ItemIndex() != storedModeIndex_) {
        ComboBox1.SetItemIndex(storedModeIndex_);
    } else if (storedModeIndex_ < 0 && ComboBox1.Text() != storedMode) {
        ComboBox1.SetText(storedMode);
    }
}

void TfrmMain::StoreStation() {
    station_.Change([this](Station& station) {
        station.txPower = linkState_.TxPower;
        station.txGain = linkState_.TxGain;
        station.spotGain = linkState_.SpotGain;
        station.mode = ComboBox1.Text();
        station.threshold = RequiredSnrForMode(ComboBox1.ItemIndex(), station.mode);
    });
}

void TfrmMain::ShowStation() {
    Button1Click();
    ShowLogJudgement();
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

void TfrmMain::SynEdit2Change() {
    if (loadingSpotLog_) {
        return;
    }
    const gtkpp::TextEditor::LineEdit edit = SynEdit2.LastLineEdit();
    std::vector<std::string> lines;
    for (int line = edit.first; line < edit.first + edit.added; ++line) {
        lines.push_back(spotLogLines_.WholeLine(SynEdit2.Line(line)));
    }
    logJudgement_.Replace(edit.first, edit.removed, lines);
    ShowLogJudgement();
}

// The lines are read from `lines` here, not back from the log, which would take far longer.
// Figures of an earlier query say nothing of a new log, so the chart goes back to the log's own.
void TfrmMain::LoadSpotLog(std::vector<std::string> lines) {
    logJudgement_.Load(lines);
    {
        const FlagScope loading(loadingSpotLog_);
        SynEdit2.LoadLines(spotLogLines_.Load(std::move(lines)));
    }
    ShowHoursFrom(HoursOfLog{});
}

void TfrmMain::ShowHoursFrom(HourChartSource source) {
    hoursSource_ = std::move(source);
    ShowLogJudgement();
}

std::optional<gtkpp::Rgb> TfrmMain::SpotLogMark(int line) const {
    if (const std::optional<Verdict> verdict =
            logJudgement_.VerdictAt(line, station_.MarginOffset())) {
        return VerdictColour(*verdict);
    }
    return std::nullopt;
}

void TfrmMain::ShowLogJudgement() {
    const std::optional<int64_t> offset = station_.MarginOffset();
    // For a mode none names, the counts keep judging by the threshold last stored.
    const SpotLogJudgement::Summary summary =
        logJudgement_.Summarise(ComboBox1.Text(), MarginOffset(linkState_), offset.has_value());
    lbLogSummary.SetText(summary.spots.empty() ? "" : summary.spots + "\n" + summary.margins);
    const HourChartView chart = HourChartViewOf(hoursSource_, logJudgement_, offset);
    pbHourChart.SetBars(HourBars(chart.bars), kHourMarksEvery);
    pbHourChart.SetDescription(chart.description);
    pbHourChart.SetVisible(chart.chartShown);
    lbHourChartCaption.SetText(chart.caption);
    // The label cuts a long caption (a failure's message) to its width; the tooltip keeps it whole.
    lbHourChartCaption.SetTooltip(chart.caption);
    lbHourChartCaption.SetVisible(chart.captionShown);
    SynEdit2.RedrawGutter();
}
