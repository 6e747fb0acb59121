// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmMain: the main window of Linkwise. It owns the controls of the layout,
// puts them into their starting state, and holds the handlers that wire the
// controls to the link calculation and the spot log. Its power, gain and mode
// fields write into the shared station; its downloads go through the shared
// download service. The arithmetic, the query and the spot lines themselves
// live in calc/, sources/ and spotlog/; nothing here computes more than which
// text or picture to show. It knows no other window: what its Openings button
// opens is the program's business.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/link_calculation.h"
#include "calc/link_state.h"
#include "calc/margin_spread.h"
#include "calc/station_owner.h"
#include "gtkpp/bar_chart.h"
#include "gtkpp/builder.h"
#include "gtkpp/combo_box.h"
#include "gtkpp/controls.h"
#include "gtkpp/drop_down_list.h"
#include "gtkpp/form.h"
#include "gtkpp/page_buffer.h"
#include "gtkpp/spin_edit.h"
#include "gtkpp/text_editor/text_editor.h"
#include "sources/hour_chart_source.h"
#include "sources/spot_sources.h"
#include "spotlog/spot_log_judgement.h"
#include "spotlog/spot_log_lines.h"
#include "ui/control_table.h"
#include "ui/download_service.h"

class TfrmMain {
  public:
    // `station` is the station its fields write into, `downloads` how Get log fetches; both
    // outlive the window.
    TfrmMain(StationOwner& station, DownloadService& downloads);
    ~TfrmMain();

    void Show();
    const LinkState& State() const { return linkState_; }
    // The controls that take the focus, in their Tab order: the order of the control table,
    // which is the order of the layout.
    std::vector<gtkpp::Widget*> TabStops();

    // Event handlers, named after their control and event.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void SpinEdit5Change();
    void SynEdit2DblClick();
    void SynEdit2Change();
    void btnOpeningsClick();

    // What the Openings button opens; the program sets it.
    std::function<void()> OnOpenings;
    // Picks band `band` (an index of kBands) in the band list, as a user would.
    void ChooseBand(std::size_t band);

  private:
    // Installs the font the window's controls take as global GTK styles; it must be in place
    // before the layout creates them, so it comes first.
    UiFont uiFont_{"frmMain"};
    // The compiled-in layout; the controls below are built from it, so it comes next.
    gtkpp::Builder builder_;

  public:
    // The window and its controls, in the order of the layout. Each member is named after its
    // control and built from the layout's widget of that id; what a control shows or holds is
    // said beside it.
    gtkpp::Form Window{builder_, "frmMain"};  // the window itself: caption, icon, fixed size
    gtkpp::ComboBox ComboBox1{builder_, "ComboBox1"};  // operating mode, WSPR to SSB
    gtkpp::Label Label1{builder_, "Label1"};           // required SNR of the chosen mode
    gtkpp::Label Label2{builder_, "Label2"};           // "Reported WSPR spot SNR:"
    gtkpp::SpinEdit SpinEdit1{builder_, "SpinEdit1"};  // SNR the spot was reported at, dB
    gtkpp::Label Label3{builder_, "Label3"};           // "dB"
    gtkpp::SpinEdit SpinEdit2{builder_, "SpinEdit2"};  // own transmitter power, dBm
    gtkpp::Label Label4{builder_, "Label4"};           // "Transmitter power"
    gtkpp::Label Label5{builder_, "Label5"};           // power caption of SpinEdit2
    gtkpp::Label Label6{builder_, "Label6"};           // "WSPR spot Tx power"
    gtkpp::SpinEdit SpinEdit3{builder_, "SpinEdit3"};  // spot's transmitter power, dBm
    gtkpp::Label Label7{builder_, "Label7"};           // power caption of SpinEdit3
    gtkpp::Label Label8{builder_, "Label8"};           // "WSPR antenna gain"
    gtkpp::Label Label9{builder_, "Label9"};           // "Transmitter antenna gain"
    gtkpp::SpinEdit SpinEdit4{builder_, "SpinEdit4"};  // own antenna gain, dB
    gtkpp::SpinEdit SpinEdit5{builder_, "SpinEdit5"};  // spot station's antenna gain, dB
    gtkpp::Label Label10{builder_, "Label10"};         // "dB"
    gtkpp::Label Label11{builder_, "Label11"};         // "dB"
    gtkpp::PushButton Button1{builder_, "Button1"};    // "Calc": runs the calculation
    gtkpp::Label Label13{builder_, "Label13"};         // calculated SNR against the mode
    gtkpp::PushButton Button2{builder_, "Button2"};    // "Get log": queries the spot database
    gtkpp::LabeledEdit leSpotterCS{builder_, "leSpotterCS"};  // reporter callsign of the query
    gtkpp::TextEditor SynEdit2{builder_, "SynEdit2"};         // spot log, one spot per line
    gtkpp::PageBuffer SynEdit1{builder_, "SynEdit1"};         // hidden: lines of the last page
    gtkpp::LabeledEdit leFreq{builder_, "leFreq"};            // frequency of the picked spot
    gtkpp::LabeledEdit leSpottedCS{builder_, "leSpottedCS"};  // callsign of the picked spot
    gtkpp::LabeledEdit leQRA{builder_, "leQRA"};              // locator of the picked spot
    gtkpp::Picture ImNei{builder_, "ImNei"};                  // verdict picture: no
    gtkpp::Picture ImKanskje{builder_, "ImKanskje"};          // verdict picture: maybe
    gtkpp::Picture ImJa{builder_, "ImJa"};                    // verdict picture: yes
    gtkpp::ComboBox ComboBox2{builder_, "ComboBox2"};  // thresholds as text; picking does nothing
    gtkpp::ComboBox cbBand{builder_, "cbBand"};        // band of the query
    gtkpp::Label Label12{builder_, "Label12"};         // "Band"
    gtkpp::ComboBox cbLines{builder_, "cbLines"};      // number of spot lines the query asks for
    gtkpp::Label Label14{builder_, "Label14"};         // "Log lines"
    gtkpp::LabeledEdit leSpotterCS1{builder_, "leSpotterCS1"};  // spotted callsign of the query
    gtkpp::Label Label15{builder_, "Label15"};                  // "Source"
    gtkpp::DropDownList cbSource{builder_, "cbSource"};    // where Get log asks: WSPRnet, wspr.live
    gtkpp::Label lbLogSummary{builder_, "lbLogSummary"};   // the log's spots by verdict and margin
    gtkpp::BarChart pbHourChart{builder_, "pbHourChart"};  // margins per UTC hour of the day
    gtkpp::Label lbHourChartCaption{builder_, "lbHourChartCaption"};  // the chart's source
    gtkpp::PushButton btnOpenings{builder_, "btnOpenings"};  // "Openings": the openings window

    // Where the hour chart's figures come from: shows the chart at once and keeps the source, so
    // that a change of mode, own power or gain redraws it without asking again. Loading a log
    // sets the log's own figures, Get log the source's last days after it; tests set it too.
    void ShowHoursFrom(HourChartSource source);

  private:
    // One row per control of the layout, in its order: what a screen reader calls it, whether
    // Tab stops at it, the events it raises with the handlers that answer them, and its font at
    // the design resolution. Tab visits the stops in the order of the rows. The id a test finds
    // a control by is the one it has in the layout.
    std::vector<ControlRow<TfrmMain>> Controls();

    void FillLists();
    void ShowVerdict(Verdict verdict);
    void HideVerdict();
    // A control's change during a download's wait is refused: its value goes back to what the
    // handlers last stored, so LinkState and the station stay in step with the controls.
    void PutBackHeldValues();
    // The station's power, gains and mode as the fields now hold them, after a handler stored
    // them in LinkState.
    void StoreStation();
    // The window's view step after a change of the station or the log: the calculation, the
    // log's judgement and the chart.
    void ShowStation();
    void LoadSpotLog(std::vector<std::string> lines);
    // After the log of `query` is loaded: the source's 30 days of the path for the hour chart,
    // in the same wait; nothing for a source that has none.
    void FetchHoursOfPath(const SpotQuery& query);
    void ShowLogJudgement();
    std::optional<gtkpp::Rgb> SpotLogMark(int line) const;

    StationOwner& station_;
    DownloadService& downloads_;
    SpotLogLines spotLogLines_;
    SpotLogJudgement logJudgement_;  // the spot log's lines as numbers, in step with SynEdit2
    HourChartSource hoursSource_;
    bool loadingSpotLog_ = false;  // LoadSpotLog reads the lines it loads itself
    LinkState linkState_;
    // The mode list's item as ComboBox1Change last stored it (-1: typed), for the put-back.
    int storedModeIndex_ = -1;
};
