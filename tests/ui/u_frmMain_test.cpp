// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in the real toolkit: its starting state, which changes
// recalculate, the mode selector and the verdict pictures.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "sources/bands.h"

namespace {

// Reads the window straight after opening. An empty Label13 and no visible picture show that
// opening runs no calculation. The stored start values are the ones the other tests compute from:
// -15 + (50 - 37) + (0 - 0) = -2 dB, which against WSPR's -27 dB gives a margin of 25 dB.
TEST_F(MainWindowTest, StartsInItsStartingState) {
    EXPECT_EQ(frm->Window.Caption(), "Linkwise");
    // The opening caption has two spaces and names the mode; after a mode pick the caption reads
    // "Required SNR: ..." without the mode, as ModeTest expects.
    EXPECT_EQ(frm->Label1.Text(), "Required SNR for  WSPR: -27dB");
    EXPECT_EQ(frm->Label5.Text(), "dBm (100.0W)");
    EXPECT_EQ(frm->Label7.Text(), "dBm (5.0W)");
    EXPECT_EQ(frm->Label13.Text(), "");
    EXPECT_EQ(VisiblePictures(), "");
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
    EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
    // SynEdit1 is the page buffer that holds the downloaded bytes; it exists but stays hidden, and
    // only SynEdit2, the spot log, is shown.
    EXPECT_FALSE(frm->SynEdit1.IsVisible());
    EXPECT_EQ(frm->leSpotterCS.Text(), "qq9zz/2");
    EXPECT_EQ(frm->leSpotterCS.Caption(), "Spotter Callsign");
    EXPECT_EQ(frm->cbLines.Text(), "100");
    EXPECT_EQ(frm->cbBand.Text(), "All");
    EXPECT_EQ(frm->ComboBox2.Text(), "Threshold levels");

    // State() is the stored input, read apart from the widgets, so a test can tell a stored value
    // from the text a field shows.
    const LinkState& state = frm->State();
    EXPECT_EQ(state.ReportedSnr, -15);
    EXPECT_EQ(state.SpotTxPower, 37);
    EXPECT_EQ(state.TxPower, 50);
    EXPECT_EQ(state.TxGain, 0);
    EXPECT_EQ(state.SpotGain, 0);
    EXPECT_EQ(state.RequiredSnr, -27);
}

// The client size is the allocation of the window's single child, not of the window with its
// frame; the same 831 x 640 comes back as both minimum and maximum in the size hints checked
// below.
TEST_F(MainWindowTest, IsAFixedWindowWithTheDesignClientArea) {
    GtkWidget* window = frm->Window.Handle();
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window)));
    GtkAllocation client;
    gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(window)), &client);
    EXPECT_EQ(client.width, 831);
    EXPECT_EQ(client.height, 640);
    // The icon is 48 x 48 with no alpha channel, unlike the verdict pictures, which all carry
    // alpha.
    GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(icon), 48);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), 48);
    EXPECT_FALSE(gdk_pixbuf_get_has_alpha(icon));
}

// Sends a delete event to the window, as a window manager would, and expects the main loop to quit
// in reply.
TEST_F(MainWindowTest, ClosingTheWindowEndsTheEventLoop) {
    // The idle callback only runs once RunMainUntilQuit spins the loop, so the event arrives while
    // the loop is live. Returning FALSE removes the source after one run.
    g_idle_add(
        [](gpointer window) -> gboolean {
            GdkEvent* event = gdk_event_new(GDK_DELETE);
            // GDK unrefs the event's window when the event is freed, so the window gets its own
            // reference here to stay balanced.
            event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
            event->any.send_event = TRUE;
            gtk_main_do_event(event);
            gdk_event_free(event);
            return FALSE;
        },
        frm->Window.Handle());
    EXPECT_TRUE(gtktest::RunMainUntilQuit(10));
}

// All three pictures share one rectangle to the right of the result. Only the picture that is
// shown tells the verdict, which is what VisiblePictures reports.
TEST_F(MainWindowTest, PicturesLieOnTopOfEachOtherRightOfTheResult) {
    for (const gtkpp::Picture* picture : {&frm->ImNei, &frm->ImKanskje, &frm->ImJa}) {
        const gtkpp::Bounds b = picture->GetBounds();
        EXPECT_EQ(b.left, 700);
        EXPECT_EQ(b.top, 8);
        EXPECT_EQ(b.width, 100);
        EXPECT_EQ(b.height, 90);
        GdkPixbuf* image = gtk_image_get_pixbuf(GTK_IMAGE(picture->Handle()));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(gdk_pixbuf_get_has_alpha(image));
    }
}

// One row per item of the mode list: its index, its name, the captions expected after picking it,
// and which picture is shown.
struct ModeCase {
    int index;
    const char* mode;
    const char* label1;
    const char* label13;
    const char* picture;
};

// gtest calls this overload to print a parameter, so a failing case is named by its mode and not
// dumped as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.mode;
}

class ModeTest : public MainWindowTest, public testing::WithParamInterface<ModeCase> {};

// With the start inputs the link gives -2 dB, so each row's margin is -2 minus the requirement.
// WSPR: -2 + 27 = 25, shown as "yes". PSK31: -2 + 7 = 5, shown as "maybe". CW: -2 + 1 = -1, shown
// as "no".
TEST_P(ModeTest, PickingAModeRecalculatesWithItsRequirement) {
    // Picking the item already selected is no change, so come from another.
    frm->ComboBox1.SetItemIndex((GetParam().index + 1) % 7);
    // (index + 1) % 7 wraps, so SSB at index 6 comes from WSPR at index 0.
    frm->ComboBox1.SetItemIndex(GetParam().index);
    gtktest::Flush();
    EXPECT_EQ(frm->Label13.Text(), GetParam().label13);
    EXPECT_EQ(VisiblePictures(), GetParam().picture);
    EXPECT_EQ(frm->ComboBox1.Text(), GetParam().mode);
    EXPECT_EQ(frm->Label1.Text(), GetParam().label1);
}

// The name lambda turns each mode into its own test name, such as WorkedExample/ModeTest.PSK31.
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, ModeTest,
    testing::Values(
        ModeCase{0, "WSPR", "Required SNR: -27dB", "Calculated SNR for WSPR: 25dB", "yes"},
        ModeCase{1, "JT65", "Required SNR: -24dB", "Calculated SNR for JT65: 22dB", "yes"},
        ModeCase{2, "Olivia", "Required SNR: -17dB", "Calculated SNR for Olivia: 15dB", "yes"},
        ModeCase{3, "PSK31", "Required SNR: -7dB", "Calculated SNR for PSK31: 5dB", "maybe"},
        ModeCase{4, "CW", "Required SNR: -1dB", "Calculated SNR for CW: -1dB", "no"},
        ModeCase{5, "RTTY", "Required SNR: 5dB", "Calculated SNR for RTTY: -7dB", "no"},
        ModeCase{6, "SSB", "Required SNR: 10dB", "Calculated SNR for SSB: -12dB", "no"}),
    [](const auto& info) { return std::string(info.param.mode); });

// Calc with nothing changed: -15 + (50 - 37) + 0 = -2 dB against -27 dB gives 25 dB.
TEST_F(MainWindowTest, CalcShowsTheResultForTheStartValues) {
    frm->Button1.Click();
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 25dB");
    EXPECT_EQ(VisiblePictures(), "yes");
}

// Only the own power (SpinEdit2) and the two gains (SpinEdit4, SpinEdit5) recalculate as soon as
// they change. The spot's SNR and power are just stored. With SpinEdit2 at 49: -15 + (49 - 37) =
// -3 dB, so the margin is 24 dB.
TEST_F(MainWindowTest, OnlyOwnPowerAndGainsRecalculateAtOnce) {
    const struct {
        gtkpp::SpinEdit TfrmMain::*field;
        int value;
        const char* label13;  // "" = no calculation ran
    } cases[] = {
        {&TfrmMain::SpinEdit1, -20, ""},
        {&TfrmMain::SpinEdit3, 30, ""},
        {&TfrmMain::SpinEdit2, 49, "Calculated SNR for WSPR: 24dB"},
        {&TfrmMain::SpinEdit4, 3, "Calculated SNR for WSPR: 28dB"},
        {&TfrmMain::SpinEdit5, 3, "Calculated SNR for WSPR: 22dB"},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, so Label13 starts empty and no value from an earlier case
        // is left behind.
        Close();
        Open();
        ((*frm).*c.field).SetValue(c.value);
        EXPECT_EQ(frm->Label13.Text(), c.label13) << "value " << c.value;
    }
}

TEST_F(MainWindowTest, StoredInputsFeedTheNextCalculation) {
    frm->SpinEdit1.SetValue(-20);  // stored, shown only at the next calculation
    frm->SpinEdit3.SetValue(30);
    // The power caption follows SpinEdit3 at once, even though the margin waits for Calc.
    EXPECT_EQ(frm->Label7.Text(), "dBm (1000mW)");
    EXPECT_EQ(frm->Label13.Text(), "");
    frm->Button1.Click();
    // -20 + (50 - 30) + 0 = 0, WSPR needs -27.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 27dB");
}

// The caption converts dBm to power. Up to 30 dBm it shows whole milliwatts; from 31 dBm it shows
// watts with one decimal. 31 dBm is about 1259 mW, shown as "1.3W".
TEST_F(MainWindowTest, PowerCaptionsSwitchUnitsBetween30And31dBm) {
    frm->SpinEdit2.SetValue(30);
    EXPECT_EQ(frm->Label5.Text(), "dBm (1000mW)");
    frm->SpinEdit2.SetValue(31);
    EXPECT_EQ(frm->Label5.Text(), "dBm (1.3W)");
    frm->SpinEdit3.SetValue(30);
    EXPECT_EQ(frm->Label7.Text(), "dBm (1000mW)");
    frm->SpinEdit3.SetValue(31);
    EXPECT_EQ(frm->Label7.Text(), "dBm (1.3W)");
}

TEST_F(MainWindowTest, ZeroMarginShowsMaybe) {
    frm->ComboBox1.SetItemIndex(4);  // CW: margin -1 with the start values
    // One dB of own antenna gain lifts -2 dB to -1 dB, exactly CW's requirement: a margin of 0.
    frm->SpinEdit4.SetValue(1);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for CW: 0dB");
    EXPECT_EQ(VisiblePictures(), "maybe");
}

// Typed one after another into the mode field: a name of a mode in any letter case counts as
// that mode; any other text gives no verdict and keeps the last requirement stored.
TEST_F(MainWindowTest, TypedModeUsesAMatchingNameOrGivesNoVerdict) {
    // The rows run in order against one window. Each requiredSnr is what is stored after that row,
    // so an unknown name keeps the requirement of the last known one (10 after "ssb", -17 after
    // "Olivia").
    const struct {
        const char* typed;
        const char* label1;
        const char* label13;
        const char* picture;
        int requiredSnr;
    } cases[] = {
        {"ssb", "Required SNR: 10dB", "Calculated SNR for ssb: -12dB", "no", 10},
        {"FT8", "Required SNR: unknown", "Calculated SNR for FT8: unknown mode", "", 10},
        {"ssb-ish", "Required SNR: unknown", "Calculated SNR for ssb-ish: unknown mode", "", 10},
        {"Olivia", "Required SNR: -17dB", "Calculated SNR for Olivia: 15dB", "yes", -17},
        {"", "Required SNR: unknown", "Calculated SNR for : unknown mode", "", -17},
    };
    for (const auto& c : cases) {
        frm->ComboBox1.SetText(c.typed);
        // Even a typed name that matches an item, such as "Olivia", leaves no item selected; the
        // match is made on the text.
        EXPECT_EQ(frm->ComboBox1.ItemIndex(), -1);
        EXPECT_EQ(frm->Label1.Text(), c.label1) << c.typed;
        EXPECT_EQ(frm->Label13.Text(), c.label13) << c.typed;
        EXPECT_EQ(VisiblePictures(), c.picture) << c.typed;
        EXPECT_EQ(frm->State().RequiredSnr, c.requiredSnr) << c.typed;
    }
}

// While the mode is unknown, every calculation says so: "Calc", a change of the own power and
// the next pick-up alike.
TEST_F(MainWindowTest, EveryCalculationWithAnUnknownModeGivesNoVerdict) {
    // Calc first, so a picture is showing and the test can prove that an unknown mode hides it.
    frm->Button1.Click();
    ASSERT_EQ(VisiblePictures(), "yes");
    frm->ComboBox1.SetText("FT8");
    const std::function<void()> recalculations[] = {
        [&] { frm->Button1.Click(); },
        [&] { frm->SpinEdit2.SetValue(40); },
        [&] { frm->SpinEdit4.SetValue(3); },
        [&] { frm->SpinEdit5.SetValue(2); },
    };
    for (const auto& recalculate : recalculations) {
        recalculate();
        EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for FT8: unknown mode");
        EXPECT_EQ(VisiblePictures(), "");
    }
    // Unknown modes never overwrite the stored requirement, so WSPR's -27 from the start is still
    // held.
    EXPECT_EQ(frm->State().RequiredSnr, -27);
    // -15 + (40 - 37) + (3 - 2) = -11 dB against SSB's 10 dB.
    frm->ComboBox1.SetText("SSB");
    // Typing a known name recalculates at once, using the inputs the lambdas left behind.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for SSB: -21dB");
    EXPECT_EQ(VisiblePictures(), "no");
}

// Sets the entry text directly, as typing would. A number above the range is stored as the top,
// 60, and so is one too big for any integer type. Text that is no number ("-", "", "+-5") keeps
// the last stored value. A leading "+" is accepted.
TEST_F(MainWindowTest, SpinTextBeyondTheRangeOrNotANumber) {
    GtkEntry* entry = GTK_ENTRY(frm->SpinEdit2.Handle());
    gtk_entry_set_text(entry, "75");
    EXPECT_EQ(frm->State().TxPower, 60);
    gtk_entry_set_text(entry, "-");
    EXPECT_EQ(frm->State().TxPower, 60);
    gtk_entry_set_text(entry, "12");
    EXPECT_EQ(frm->State().TxPower, 12);
    gtk_entry_set_text(entry, "");
    EXPECT_EQ(frm->State().TxPower, 12);
    gtk_entry_set_text(entry, "99999999999999999999");
    EXPECT_EQ(frm->State().TxPower, 60);
    gtk_entry_set_text(entry, "+7");
    EXPECT_EQ(frm->State().TxPower, 7);
    gtk_entry_set_text(entry, "+-5");
    EXPECT_EQ(frm->State().TxPower, 7);
}

TEST_F(MainWindowTest, LeavingASpinFieldWithNoNumberKeepsTheLastValidValue) {
    GtkEntry* entry = GTK_ENTRY(frm->SpinEdit2.Handle());
    gtk_entry_set_text(entry, "42");
    gtk_entry_set_text(entry, "");
    // What GTK does when the field loses the focus or Enter is pressed.
    gtk_spin_button_update(GTK_SPIN_BUTTON(frm->SpinEdit2.Handle()));
    EXPECT_STREQ(gtk_entry_get_text(entry), "42");
    EXPECT_EQ(frm->State().TxPower, 42);
    gtk_entry_set_text(entry, "75");
    gtk_spin_button_update(GTK_SPIN_BUTTON(frm->SpinEdit2.Handle()));
    EXPECT_STREQ(gtk_entry_get_text(entry), "60");
    EXPECT_EQ(frm->State().TxPower, 60);
}

// One arrow step moves the value by 1 and recalculates like any other change. 51 dBm is about
// 125.9 W and raises the margin from 25 to 26.
TEST_F(MainWindowTest, SpinArrowsStepTheValueAndRecalculate) {
    GtkSpinButton* power = GTK_SPIN_BUTTON(frm->SpinEdit2.Handle());
    gtk_spin_button_spin(power, GTK_SPIN_STEP_FORWARD, 1);
    EXPECT_EQ(frm->State().TxPower, 51);
    EXPECT_EQ(frm->Label5.Text(), "dBm (125.9W)");
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 26dB");
    gtk_spin_button_spin(power, GTK_SPIN_STEP_BACKWARD, 1);
    EXPECT_EQ(frm->State().TxPower, 50);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 25dB");
}

TEST_F(MainWindowTest, SettingASpinValueClampsAndStillCountsAsAChange) {
    frm->SpinEdit1.SetValue(-27);
    frm->Button1.Click();
    const std::string before = frm->Label13.Text();
    int changes = 0;
    // Keeps the field's own handler and calls it from the counting one, so the field still reacts
    // as usual while changes are counted.
    auto original = frm->SpinEdit1.OnChange;
    frm->SpinEdit1.OnChange = [&] {
        ++changes;
        original();
    };
    // The request -30 differs from the held -27, so it counts as a change even though the clamp
    // lands on the same value.
    frm->SpinEdit1.SetValue(-30);  // clamps back to -27: still a change
    EXPECT_EQ(changes, 1);
    frm->SpinEdit1.SetValue(-27);  // equal: no change
    EXPECT_EQ(changes, 1);
    // A value beyond 32 bits is clamped to the top of the range, 15, rather than wrapped.
    frm->SpinEdit1.SetValue(4294967295LL);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(frm->State().ReportedSnr, 15);
    // SpinEdit1 never recalculates by itself, so the shown result is still the one from Calc.
    EXPECT_EQ(before, frm->Label13.Text());
}

// The window must be presented and the field focused for the synthetic keys to reach it. Selecting
// all first makes the "4" replace "50". With 42 dBm: -15 + (42 - 37) = -10 dB, giving a margin of
// 17.
TEST_F(MainWindowTest, TypingIntoASpinFieldDropsLettersAndRecalculatesPerKey) {
    gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
    gtk_widget_grab_focus(frm->SpinEdit2.Handle());
    gtk_editable_select_region(GTK_EDITABLE(frm->SpinEdit2.Handle()), 0, -1);
    gtktest::Flush();
    gtktest::PressKey(frm->Window.Handle(), GDK_KEY_4);
    EXPECT_EQ(frm->State().TxPower, 4);
    gtktest::PressKey(frm->Window.Handle(), GDK_KEY_a);
    gtktest::PressKey(frm->Window.Handle(), GDK_KEY_2);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(frm->SpinEdit2.Handle())), "42");
    EXPECT_EQ(frm->State().TxPower, 42);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 17dB");

    // A dropped key leaves a selection it would have replaced alone.
    gtk_editable_select_region(GTK_EDITABLE(frm->SpinEdit2.Handle()), 0, -1);
    // Had "x" been accepted it would have replaced the whole selection; dropped, it leaves "42" as
    // it was.
    gtktest::PressKey(frm->Window.Handle(), GDK_KEY_x);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(frm->SpinEdit2.Handle())), "42");
    EXPECT_EQ(frm->State().TxPower, 42);
}

// The key filter applies only to typed keys. A paste puts "ab7" into the entry, and the value
// parser then keeps the last valid number.
TEST_F(MainWindowTest, PastedTextIsNotFilteredInASpinField) {
    GtkWidget* spin = frm->SpinEdit4.Handle();
    frm->SpinEdit4.SetValue(5);
    gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
    gtk_widget_grab_focus(spin);
    gtk_editable_select_region(GTK_EDITABLE(spin), 0, -1);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "ab7", -1);
    g_signal_emit_by_name(spin, "paste-clipboard");
    // The pasted text arrives from the clipboard by way of the X server.
    EXPECT_TRUE(gtktest::RunMainUntil(
        [&] { return std::string(gtk_entry_get_text(GTK_ENTRY(spin))) == "ab7"; }));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin)), "ab7");
    EXPECT_EQ(frm->State().TxGain, 5);  // not a number: the last valid value
}

// A key to send: its keysym and the modifier mask held down with it.
struct KeyPress {
    guint keyval;
    guint state;
};

// Keys typed into a spin field, what the field then shows and what the
// clipboard then holds.
struct TypedKeysCase {
    const char* what;
    // The field to type into, and the LinkState member it is expected to write.
    gtkpp::SpinEdit TfrmMain::*field;
    int32_t LinkState::*stored;
    const char* clipboardBefore;  // null: the clipboard is not set first
    bool selectAll;               // else the caret is at the end of the text
    // Pressed in order, each as one press and release sent to the window.
    std::vector<KeyPress> keys;
    const char* text;
    int value;
    const char* clipboardAfter;  // null: not checked
};

// Start texts are "50" for SpinEdit2 and "37" for SpinEdit3. So Ctrl+C puts "50" over "old",
// Ctrl+X takes "37" before "9" is typed, and Backspace at the end of "50" leaves "5".
TEST_F(MainWindowTest, KeysTypedIntoASpinField) {
    const TypedKeysCase cases[] = {
        {"minus and digits give a negative SNR",
         &TfrmMain::SpinEdit1,
         &LinkState::ReportedSnr,
         nullptr,
         true,
         {{GDK_KEY_minus, 0}, {GDK_KEY_2, 0}, {GDK_KEY_0, 0}},
         "-20",
         -20,
         nullptr},
        {"minus and digits give a negative gain",
         &TfrmMain::SpinEdit5,
         &LinkState::SpotGain,
         nullptr,
         true,
         {{GDK_KEY_minus, 0}, {GDK_KEY_7, 0}},
         "-7",
         -7,
         nullptr},
        {"Ctrl+C copies",
         &TfrmMain::SpinEdit2,
         &LinkState::TxPower,
         "old",
         true,
         {{GDK_KEY_c, GDK_CONTROL_MASK}},
         "50",
         50,
         "50"},
        {"Ctrl+X cuts",
         &TfrmMain::SpinEdit3,
         &LinkState::SpotTxPower,
         "old",
         true,
         {{GDK_KEY_x, GDK_CONTROL_MASK}, {GDK_KEY_9, 0}},
         "9",
         9,
         "37"},
        {"Ctrl+V pastes",
         &TfrmMain::SpinEdit4,
         &LinkState::TxGain,
         "12",
         true,
         {{GDK_KEY_v, GDK_CONTROL_MASK}},
         "12",
         12,
         nullptr},
        {"Ctrl+A selects all",
         &TfrmMain::SpinEdit2,
         &LinkState::TxPower,
         nullptr,
         false,
         {{GDK_KEY_a, GDK_CONTROL_MASK}, {GDK_KEY_8, 0}},
         "8",
         8,
         nullptr},
        {"Backspace deletes",
         &TfrmMain::SpinEdit2,
         &LinkState::TxPower,
         nullptr,
         false,
         {{GDK_KEY_BackSpace, 0}},
         "5",
         5,
         nullptr},
    };
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    for (const auto& c : cases) {
        // A fresh window per case, so every field starts from its start value.
        Close();
        Open();
        GtkWidget* spin = ((*frm).*c.field).Handle();
        gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
        gtk_widget_grab_focus(spin);
        if (c.selectAll) {
            gtk_editable_select_region(GTK_EDITABLE(spin), 0, -1);
        } else {
            // Position -1 puts the caret after the last character.
            gtk_editable_set_position(GTK_EDITABLE(spin), -1);
        }
        if (c.clipboardBefore) {
            // Setting the clipboard first lets the later check prove that the keys themselves
            // wrote it.
            gtk_clipboard_set_text(clipboard, c.clipboardBefore, -1);
        }
        gtktest::Flush();
        for (const KeyPress& key : c.keys) {
            gtktest::PressKey(frm->Window.Handle(), key.keyval, key.state);
        }
        // A paste arrives from the clipboard by way of the X server.
        gtktest::RunMainUntil(
            [&] { return std::string(gtk_entry_get_text(GTK_ENTRY(spin))) == c.text; });
        // The RunMainUntil result is not checked; if the text never arrived, this line reports it.
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin)), c.text) << c.what;
        EXPECT_EQ(frm->State().*c.stored, c.value) << c.what;
        if (c.clipboardAfter) {
            // The returned text is a new allocation, freed with g_free.
            gchar* held = gtk_clipboard_wait_for_text(clipboard);
            EXPECT_STREQ(held, c.clipboardAfter) << c.what;
            g_free(held);
        }
    }
}

// ±1000 lies outside every range, so each field must store and show its own minimum, then its
// maximum.
TEST_F(MainWindowTest, EverySpinFieldKeepsToItsRange) {
    const struct {
        const char* name;
        gtkpp::SpinEdit TfrmMain::*field;
        int32_t LinkState::*stored;
        int min;
        int max;
    } cases[] = {
        {"SpinEdit1", &TfrmMain::SpinEdit1, &LinkState::ReportedSnr, -27, 15},
        {"SpinEdit2", &TfrmMain::SpinEdit2, &LinkState::TxPower, 0, 60},
        {"SpinEdit3", &TfrmMain::SpinEdit3, &LinkState::SpotTxPower, 0, 50},
        {"SpinEdit4", &TfrmMain::SpinEdit4, &LinkState::TxGain, -10, 20},
        {"SpinEdit5", &TfrmMain::SpinEdit5, &LinkState::SpotGain, -10, 20},
    };
    for (const auto& c : cases) {
        gtkpp::SpinEdit& spin = (*frm).*c.field;
        spin.SetValue(-1000);
        EXPECT_EQ(frm->State().*c.stored, c.min) << c.name;
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin.Handle())), std::to_string(c.min).c_str());
        spin.SetValue(1000);
        EXPECT_EQ(frm->State().*c.stored, c.max) << c.name;
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin.Handle())), std::to_string(c.max).c_str());
    }
}

TEST_F(MainWindowTest, ListsAndFixedTextsAreThoseOfTheLayout) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(frm->ComboBox1.Items(),
              (Items{"WSPR", "JT65", "Olivia", "PSK31", "CW", "RTTY", "SSB"}));
    EXPECT_EQ(frm->ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(frm->ComboBox2.Items(),
              (Items{"Threshold levels", "WSPR - 27dB", "JT65 -24 dB", "Olivia -17 dB",
                     "PSK31 -7 dB", "CW -1 dB", "RTTY +5 dB", "SSB +10 dB"}));
    EXPECT_EQ(frm->ComboBox2.ItemIndex(), 0);
    // The band list is the layout's, and must say what the band table holds, row for row.
    Items bands{std::string(kAllBandsLabel)};
    // The expected band list is built from the band table, so a row added to kBands must also
    // appear in the layout's list.
    for (const Band& band : kBands) {
        bands.emplace_back(band.label);
    }
    EXPECT_EQ(frm->cbBand.Items(), bands);
    EXPECT_EQ(frm->cbBand.ItemIndex(), 0);
    EXPECT_EQ(frm->cbLines.Items(), (Items{"25", "50", "75", "100", "150", "200", "250", "500"}));
    // Index 3 is "100", the text the window starts with.
    EXPECT_EQ(frm->cbLines.ItemIndex(), 3);
    EXPECT_EQ(frm->cbSource.Items(), (Items{"WSPRnet", "wspr.live"}));
    EXPECT_EQ(frm->cbSource.ItemIndex(), 0);

    const struct {
        const gtkpp::Label* label;
        const char* text;
    } labels[] = {
        {&frm->Label2, "Reported WSPR spot SNR:"},
        {&frm->Label3, "dB"},
        {&frm->Label4, "Transmitter power"},
        {&frm->Label6, "WSPR spot Tx power"},
        {&frm->Label8, "WSPR antenna gain"},
        {&frm->Label9, "Transmitter antenna gain"},
        {&frm->Label10, "dB"},
        {&frm->Label11, "dB"},
        {&frm->Label12, "Band"},
        {&frm->Label14, "Log lines"},
        {&frm->Label15, "Source"},
    };
    for (const auto& l : labels) {
        // The widget name tells which label failed.
        EXPECT_EQ(l.label->Text(), l.text) << gtk_widget_get_name(l.label->Handle());
    }
    EXPECT_EQ(frm->Button1.Caption(), "Calc");
    EXPECT_EQ(frm->Button2.Caption(), "Get log");

    const struct {
        const gtkpp::LabeledEdit* edit;
        const char* caption;
        const char* text;
    } edits[] = {
        {&frm->leSpotterCS, "Spotter Callsign", "qq9zz/2"},
        {&frm->leSpotterCS1, "Spotted Callsign", ""},
        {&frm->leFreq, "Frequency", ""},
        {&frm->leSpottedCS, "Spotted Callsign", ""},
        {&frm->leQRA, "Spotted QRA", ""},
    };
    for (const auto& e : edits) {
        EXPECT_EQ(e.edit->Caption(), e.caption) << gtk_widget_get_name(e.edit->Handle());
        EXPECT_EQ(e.edit->Text(), e.text) << gtk_widget_get_name(e.edit->Handle());
    }
}

// The window's hints to the window manager: the Motif hints name the functions
// and title-bar decorations it may offer, the size hints fix the size.
std::vector<long> WindowProperty(GdkWindow* window, const char* name) {
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    std::vector<long> values;
    // The 1024 asks for more than either hint holds. If the property is missing, the result is
    // empty and the callers' size asserts fail.
    if (gdk_property_get(window, gdk_atom_intern(name, FALSE), GDK_NONE, 0, 1024, FALSE, &type,
                         &format, &length, &data)) {
        // Format-32 properties arrive as an array of C longs.
        const long* longs = reinterpret_cast<const long*>(data);
        // GDK gives the length in bytes, each 32-bit item held in a long, so the count is length /
        // sizeof(long).
        values.assign(longs, longs + length / static_cast<gint>(sizeof(long)));
        g_free(data);
    }
    return values;
}

TEST_F(MainWindowTest, WindowManagerIsAskedForNoMaximiseAndNoResize) {
    GdkWindow* window = gtk_widget_get_window(frm->Window.Handle());
    const std::vector<long> motif = WindowProperty(window, "_MOTIF_WM_HINTS");
    // Three longs: the flags word, then functions at index 1 and decorations at index 2, the
    // indices the Hint values name.
    ASSERT_GE(motif.size(), 3u);
    constexpr long kFunctionsGiven = 1;
    constexpr long kDecorationsGiven = 2;
    ASSERT_EQ(motif[0] & (kFunctionsGiven | kDecorationsGiven),
              kFunctionsGiven | kDecorationsGiven);
    // With the "all" bit set, the other bits name what is taken away.
    const auto offered = [](long hints, long bit) {
        // Bit 1 in either field is "all". With it set, each other bit removes that item; without
        // it, each bit grants one.
        return (hints & 1) ? (hints & bit) == 0 : (hints & bit) != 0;
    };
    enum Hint { Function = 1, Decoration = 2 };
    const struct {
        const char* what;
        Hint hint;
        long bit;
        bool offered;
    } cases[] = {
        {"resizing", Function, 2, false},
        {"moving", Function, 4, true},
        {"minimising", Function, 8, true},
        {"maximising", Function, 16, false},
        {"closing", Function, 32, true},
        {"border", Decoration, 2, true},
        {"resize handles", Decoration, 4, false},
        {"title", Decoration, 8, true},
        {"system menu", Decoration, 16, true},
        {"minimise button", Decoration, 32, true},
        {"maximise button", Decoration, 64, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offered(motif[c.hint], c.bit), c.offered) << c.what;
    }

    // WM_NORMAL_HINTS: flags, four unused fields, then the minimum and maximum size.
    const std::vector<long> size = WindowProperty(window, "WM_NORMAL_HINTS");
    ASSERT_GE(size.size(), 9u);
    constexpr long kMinSizeGiven = 16;
    constexpr long kMaxSizeGiven = 32;
    // 16 and 32 are the flags saying that a minimum and a maximum size are given.
    EXPECT_EQ(size[0] & (kMinSizeGiven | kMaxSizeGiven), kMinSizeGiven | kMaxSizeGiven);
    // Minimum and maximum are both 831 x 640, the client size checked above, so the window manager
    // gets no room to resize.
    EXPECT_EQ(size[5], 831);
    EXPECT_EQ(size[6], 640);
    EXPECT_EQ(size[7], 831);
    EXPECT_EQ(size[8], 640);
}

}  // namespace
