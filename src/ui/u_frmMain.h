// TfrmMain: the main window of Linkwise. It owns the controls of the layout,
// puts them into their starting state, and holds the handlers that wire the
// controls to the link calculation and the spot log. The arithmetic, the
// query and the spot lines themselves live in calc/ and spotlog/; nothing
// here computes more than which text or picture to show.
#pragma once

#include <vector>

#include "calc/link_calculation.h"
#include "calc/link_state.h"
#include "gtkpp/builder.h"
#include "gtkpp/combo_box.h"
#include "gtkpp/controls.h"
#include "gtkpp/form.h"
#include "gtkpp/page_buffer.h"
#include "gtkpp/spin_edit.h"
#include "gtkpp/text_editor.h"
#include "spotlog/http_client.h"
#include "spotlog/query_url.h"
#include "spotlog/spot_log_lines.h"

class TfrmMain {
  public:
    // `database` is where "Get log" asks for spots; the program always uses
    // the default, tests point it at a server of their own.
    explicit TfrmMain(SpotDatabase database = {}, HttpClientLimits limits = {});

    void Show();
    const LinkState& State() const { return linkState_; }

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

  private:
    gtkpp::Builder builder_;

  public:
    // The controls, in the order of the layout.
    gtkpp::Form frmMain;
    gtkpp::ComboBox ComboBox1;
    gtkpp::Label Label1;
    gtkpp::Label Label2;
    gtkpp::SpinEdit SpinEdit1;
    gtkpp::Label Label3;
    gtkpp::SpinEdit SpinEdit2;
    gtkpp::Label Label4;
    gtkpp::Label Label5;
    gtkpp::Label Label6;
    gtkpp::SpinEdit SpinEdit3;
    gtkpp::Label Label7;
    gtkpp::Label Label8;
    gtkpp::Label Label9;
    gtkpp::SpinEdit SpinEdit4;
    gtkpp::SpinEdit SpinEdit5;
    gtkpp::Label Label10;
    gtkpp::Label Label11;
    gtkpp::PushButton Button1;
    gtkpp::Label Label13;
    gtkpp::PushButton Button2;
    gtkpp::LabeledEdit leSpotterCS;
    gtkpp::TextEditor SynEdit2;
    gtkpp::PageBuffer SynEdit1;
    gtkpp::LabeledEdit leFreq;
    gtkpp::LabeledEdit leSpottedCS;
    gtkpp::LabeledEdit leQRA;
    gtkpp::Picture ImNei;
    gtkpp::Picture ImKanskje;
    gtkpp::Picture ImJa;
    gtkpp::ComboBox ComboBox2;
    gtkpp::ComboBox cbBand;
    gtkpp::Label Label12;
    gtkpp::ComboBox cbLines;
    gtkpp::Label Label14;
    gtkpp::LabeledEdit leSpotterCS1;

  private:
    // Every control of the layout, in its order, with what a screen reader
    // calls it, the id it is found by and its font at the design resolution.
    static constexpr const char* kUiFontFamily = "Sans";
    static constexpr double kUiFontPixels = 12;
    struct Control {
        gtkpp::Widget* widget;
        const char* accessibleName;  // null: a label speaks its own text
        const char* id;
        const char* fontFamily = kUiFontFamily;
        double fontPixels = kUiFontPixels;
    };
    std::vector<Control> Controls();

    void SetUpControls();
    void ConnectEvents();
    void ShowVerdict(Verdict verdict);
    void HideVerdict();

    SpotDatabase database_;
    HttpClientLimits limits_;
    SpotLogLines spotLogLines_;
    LinkState linkState_;
};
