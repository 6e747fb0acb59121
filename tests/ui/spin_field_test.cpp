// SPDX-License-Identifier: GPL-3.0-or-later
// The spin fields driven as a user drives them: typing a value, then the wheel,
// the arrow buttons, the keys or undo. Every step starts from the value the
// change handler reads and runs the handler once.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

// One value per kind of user input; Send turns each into the matching scroll, click or key press.
enum class Event {
    WheelUp,
    WheelDown,
    ArrowUp,
    ArrowDown,
    Up,
    Down,
    PageUp,
    PageDown,
    CtrlZ,
    CtrlShiftZ,
    CtrlY
};

struct SpinCase {
    const char* name;
    // A pointer to member, so each case names one of the window's spin fields and reaches it on
    // whichever window is open.
    gtkpp::SpinEdit TfrmMain::*field;
    const char* typed;  // over the whole text, key by key
    std::vector<Event> events;
    const char* text;  // afterwards
    int handlerRuns;   // during the events
    // The expected text of Label13 after the events; it is empty where the field's handler does
    // not recalculate.
    const char* label13;
};

// Gives each case's name in gtest output instead of its bytes.
void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << c.name;
}

class SpinFieldTest : public MainWindowTest, public testing::WithParamInterface<SpinCase> {
  protected:
    GtkWidget* Field() const { return ((*frm).*GetParam().field).Handle(); }

    // Presenting the window and grabbing focus let the typed keys reach the field. Selecting all
    // makes the first key replace the whole text, and the flush lets focus and selection settle
    // before typing.
    void TypeOverTheText(const char* text) {
        gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
        gtk_widget_grab_focus(Field());
        gtk_editable_select_region(GTK_EDITABLE(Field()), 0, -1);
        gtktest::Flush();
        gtktest::TypeText(Field(), text);
    }

    // A press and release on the upper or lower half of the arrow panel.
    void ClickArrow(bool up) {
        // In GTK 2 both arrows share one panel window, with the up arrow above the down one.
        GdkWindow* panel = GTK_SPIN_BUTTON(Field())->panel;
        gint width = 0;
        gint height = 0;
        gdk_drawable_get_size(panel, &width, &height);
        // A quarter and three quarters of the height hit the middle of each arrow.
        gtktest::Click(panel, width / 2.0, up ? height / 4.0 : height * 3 / 4.0);
    }

    void Send(Event event) {
        GdkWindow* window = gtk_widget_get_window(Field());
        switch (event) {
            case Event::WheelUp:
                // (5, 5) is a point inside the field's own window.
                return gtktest::Scroll(window, GDK_SCROLL_UP, 5, 5);
            case Event::WheelDown:
                return gtktest::Scroll(window, GDK_SCROLL_DOWN, 5, 5);
            case Event::ArrowUp:
                return ClickArrow(true);
            case Event::ArrowDown:
                return ClickArrow(false);
            case Event::Up:
                return gtktest::PressKey(Field(), GDK_KEY_Up);
            case Event::Down:
                return gtktest::PressKey(Field(), GDK_KEY_Down);
            // The page keys step by ten, as the page cases show: 42 goes to 32, and 5 goes to 15.
            case Event::PageUp:
                return gtktest::PressKey(Field(), GDK_KEY_Page_Up);
            case Event::PageDown:
                return gtktest::PressKey(Field(), GDK_KEY_Page_Down);
            // Ctrl+Z undoes, and both Ctrl+Shift+Z and Ctrl+Y redo.
            case Event::CtrlZ:
                return gtktest::PressKey(Field(), GDK_KEY_z, GDK_CONTROL_MASK);
            case Event::CtrlShiftZ:
                return gtktest::PressKey(Field(), GDK_KEY_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
            case Event::CtrlY:
                return gtktest::PressKey(Field(), GDK_KEY_y, GDK_CONTROL_MASK);
        }
    }
};

TEST_P(SpinFieldTest, StepsAndUndoStartFromTheValueTheHandlerReads) {
    const SpinCase& c = GetParam();
    gtkpp::SpinEdit& field = (*frm).*c.field;
    TypeOverTheText(c.typed);
    // The typed text must stand as typed before any event, or the case would start from another
    // value.
    ASSERT_STREQ(gtk_entry_get_text(GTK_ENTRY(Field())), c.typed);

    int runs = 0;
    // The handler is wrapped only after typing, so runs counts just the runs the events cause. The
    // wrapper calls the original handler so that Label13 still updates.
    auto handler = field.OnChange;
    field.OnChange = [&] {
        ++runs;
        handler();
    };
    for (const Event event : c.events) {
        Send(event);
    }

    // For example, power typed as 42 and then two wheel notches up reads 44 with two runs, one per
    // notch. A notch up from 75, which reads as 60, changes nothing and runs the handler 0 times.
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(Field())), c.text);
    EXPECT_EQ(runs, c.handlerRuns);
    // With the start values, the label cases agree with own power minus 25: 43 gives 18 and 50
    // gives 25. Gain adds (15 gives 40) and spot gain subtracts (4 gives 21). In
    // BeyondTheTopStaysThere the label already reads 35, the result for 60, though nothing ran
    // during the event.
    EXPECT_EQ(frm->Label13.Text(), c.label13);
}

// Start values: reported SNR -15, spot power 37, own power 50, gains 0, WSPR (-27 dB).
// SpinEdit1 and SpinEdit3 store their value without recalculating.
INSTANTIATE_TEST_SUITE_P(
    Fields, SpinFieldTest,
    testing::Values(
        SpinCase{"PowerWheelUp",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::WheelUp},
                 "43",
                 1,
                 "Calculated SNR for WSPR: 18dB"},
        SpinCase{"PowerWheelDown",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::WheelDown},
                 "41",
                 1,
                 "Calculated SNR for WSPR: 16dB"},
        SpinCase{"GainWheelDown",
                 &TfrmMain::SpinEdit4,
                 "15",
                 {Event::WheelDown},
                 "14",
                 1,
                 "Calculated SNR for WSPR: 39dB"},
        SpinCase{"SpotGainWheelUp",
                 &TfrmMain::SpinEdit5,
                 "3",
                 {Event::WheelUp},
                 "4",
                 1,
                 "Calculated SNR for WSPR: 21dB"},
        SpinCase{"ReportedSnrWheelUp", &TfrmMain::SpinEdit1, "-20", {Event::WheelUp}, "-19", 1, ""},
        SpinCase{"SpotPowerWheelDown", &TfrmMain::SpinEdit3, "12", {Event::WheelDown}, "11", 1, ""},
        SpinCase{"PowerArrowUp",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::ArrowUp},
                 "43",
                 1,
                 "Calculated SNR for WSPR: 18dB"},
        SpinCase{"GainArrowDown",
                 &TfrmMain::SpinEdit4,
                 "15",
                 {Event::ArrowDown},
                 "14",
                 1,
                 "Calculated SNR for WSPR: 39dB"},
        SpinCase{"PowerUpKey",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::Up},
                 "43",
                 1,
                 "Calculated SNR for WSPR: 18dB"},
        SpinCase{"GainDownKey",
                 &TfrmMain::SpinEdit4,
                 "15",
                 {Event::Down},
                 "14",
                 1,
                 "Calculated SNR for WSPR: 39dB"},
        SpinCase{"PowerPageDown",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::PageDown},
                 "32",
                 1,
                 "Calculated SNR for WSPR: 7dB"},
        SpinCase{"GainPageUp",
                 &TfrmMain::SpinEdit4,
                 "5",
                 {Event::PageUp},
                 "15",
                 1,
                 "Calculated SNR for WSPR: 40dB"},
        SpinCase{"TwoNotchesTwoRuns",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::WheelUp, Event::WheelUp},
                 "44",
                 2,
                 "Calculated SNR for WSPR: 19dB"},
        // Beyond the range reads as its end: the step starts there.
        SpinCase{"BeyondTheTopStaysThere",
                 &TfrmMain::SpinEdit2,
                 "75",
                 {Event::WheelUp},
                 "60",
                 0,
                 "Calculated SNR for WSPR: 35dB"},
        SpinCase{"BeyondTheTopStepsDownFromIt",
                 &TfrmMain::SpinEdit2,
                 "75",
                 {Event::WheelDown},
                 "59",
                 1,
                 "Calculated SNR for WSPR: 34dB"},
        // No number reads as the last valid value (50 before the text was replaced).
        SpinCase{"NoNumberStepsFromTheLastValid",
                 &TfrmMain::SpinEdit2,
                 "-",
                 {Event::WheelUp},
                 "51",
                 1,
                 "Calculated SNR for WSPR: 26dB"},
        SpinCase{"UndoTheTypedValue",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::CtrlZ},
                 "50",
                 1,
                 "Calculated SNR for WSPR: 25dB"},
        SpinCase{"RedoWithCtrlShiftZ",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::CtrlZ, Event::CtrlShiftZ},
                 "42",
                 2,
                 "Calculated SNR for WSPR: 17dB"},
        SpinCase{"RedoWithCtrlY",
                 &TfrmMain::SpinEdit4,
                 "15",
                 {Event::CtrlZ, Event::CtrlY},
                 "15",
                 2,
                 "Calculated SNR for WSPR: 40dB"},
        SpinCase{"UndoAStep",
                 &TfrmMain::SpinEdit2,
                 "42",
                 {Event::WheelUp, Event::CtrlZ},
                 "42",
                 2,
                 "Calculated SNR for WSPR: 17dB"},
        SpinCase{"UndoInAFieldThatDoesNotRecalculate",
                 &TfrmMain::SpinEdit1,
                 "-20",
                 {Event::CtrlZ},
                 "-15",
                 1,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A field typed into and left: the value it reads is kept and stepping goes on from it.
TEST_F(MainWindowTest, EverySpinFieldStepsFromItsTypedValue) {
    // The window is presented once. Each field in turn takes focus, so the field typed into before
    // is left when the next one is focused.
    gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
    for (gtkpp::SpinEdit* field :
         {&frm->SpinEdit1, &frm->SpinEdit2, &frm->SpinEdit3, &frm->SpinEdit4, &frm->SpinEdit5}) {
        GtkWidget* spin = field->Handle();
        gtk_widget_grab_focus(spin);
        gtk_editable_select_region(GTK_EDITABLE(spin), 0, -1);
        // Typing over the selected text replaces it with 7; the scroll then reads 7 and steps to
        // 8.
        gtktest::TypeText(spin, "7");
        gtktest::Scroll(gtk_widget_get_window(spin), GDK_SCROLL_UP, 5, 5);
        EXPECT_EQ(field->Value(), 8) << gtk_widget_get_name(spin);
    }
    // The window's state holds 8 for all five values, including those whose fields store their
    // value without recalculating.
    EXPECT_EQ(frm->State().ReportedSnr, 8);
    EXPECT_EQ(frm->State().TxPower, 8);
    EXPECT_EQ(frm->State().SpotTxPower, 8);
    EXPECT_EQ(frm->State().TxGain, 8);
    EXPECT_EQ(frm->State().SpotGain, 8);
}

}  // namespace
