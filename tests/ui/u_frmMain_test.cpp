// The main window in the real toolkit: its starting state, which changes
// recalculate, the mode selector and the verdict pictures.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "calc/required_snr.h"
#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, StartsInItsStartingState) {
    EXPECT_EQ(frm->frmMain.Caption(), "Linkwise");
    EXPECT_EQ(frm->Label1.Text(), "Required SNR for  WSPR: -27dB");
    EXPECT_EQ(frm->Label5.Text(), "dBm (100.0W)");
    EXPECT_EQ(frm->Label7.Text(), "dBm (5.0W)");
    EXPECT_EQ(frm->Label13.Text(), "");
    EXPECT_EQ(VisiblePictures(), "");
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
    EXPECT_EQ(frm->SynEdit1.LineCount(), 0);
    EXPECT_FALSE(frm->SynEdit1.IsVisible());
    EXPECT_EQ(frm->leSpotterCS.Text(), "qq9zz/2");
    EXPECT_EQ(frm->leSpotterCS.Caption(), "Spotter Callsign");
    EXPECT_EQ(frm->cbLines.Text(), "100");
    EXPECT_EQ(frm->cbBand.Text(), "All");
    EXPECT_EQ(frm->ComboBox2.Text(), "Threshold levels");

    const LinkState& state = frm->State();
    EXPECT_EQ(state.ReportedSnr, -15);
    EXPECT_EQ(state.SpotTxPower, 37);
    EXPECT_EQ(state.TxPower, 50);
    EXPECT_EQ(state.TxGain, 0);
    EXPECT_EQ(state.SpotGain, 0);
    EXPECT_EQ(state.RequiredSnr, -27);
}

TEST_F(MainWindowTest, IsAFixedWindowWithTheDesignClientArea) {
    GtkWidget* window = frm->frmMain.Handle();
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window)));
    GtkAllocation client;
    gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(window)), &client);
    EXPECT_EQ(client.width, 831);
    EXPECT_EQ(client.height, 640);
    GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(icon), 48);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), 48);
    EXPECT_FALSE(gdk_pixbuf_get_has_alpha(icon));
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder) {
    GList* chain = nullptr;
    ASSERT_TRUE(gtk_container_get_focus_chain(
        GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(frm->frmMain.Handle()))), &chain));
    std::vector<std::string> order;
    for (GList* item = chain; item; item = item->next) {
        order.emplace_back(gtk_widget_get_name(GTK_WIDGET(item->data)));
    }
    g_list_free(chain);
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "ComboBox1", "SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5",
                  "Button1", "Button2", "leSpotterCS", "SynEdit2", "SynEdit1", "leFreq",
                  "leSpottedCS", "leQRA", "ComboBox2", "cbBand", "cbLines", "leSpotterCS1"}));
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheEventLoop) {
    g_idle_add(
        [](gpointer window) -> gboolean {
            GdkEvent* event = gdk_event_new(GDK_DELETE);
            event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
            event->any.send_event = TRUE;
            gtk_main_do_event(event);
            gdk_event_free(event);
            return FALSE;
        },
        frm->frmMain.Handle());
    // A guard, so that a window that does not end the loop fails instead of hanging.
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        10,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            gtk_main_quit();
            return FALSE;
        },
        &timedOut);
    gtk_main();
    EXPECT_FALSE(timedOut);
    if (!timedOut) {
        g_source_remove(guard);
    }
}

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

struct ModeCase {
    int index;
    const char* label13;
    const char* picture;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << ModeNames[c.index];
}

class ModeTest : public MainWindowTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, PickingAModeRecalculatesWithItsRequirement) {
    // Picking the item already selected is no change, so come from another.
    frm->ComboBox1.SetItemIndex((GetParam().index + 1) % 7);
    frm->ComboBox1.SetItemIndex(GetParam().index);
    gtktest::Flush();
    EXPECT_EQ(frm->Label13.Text(), GetParam().label13);
    EXPECT_EQ(VisiblePictures(), GetParam().picture);
    EXPECT_EQ(frm->Label1.Text(),
              "Required SNR: " + std::to_string(RequiredSnrTable[GetParam().index]) + "dB");
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, ModeTest,
                         testing::Values(ModeCase{0, "Calculated SNR for WSPR: 25dB", "yes"},
                                         ModeCase{1, "Calculated SNR for JT65: 22dB", "yes"},
                                         ModeCase{2, "Calculated SNR for Olivia: 15dB", "yes"},
                                         ModeCase{3, "Calculated SNR for PSK31: 5dB", "maybe"},
                                         ModeCase{4, "Calculated SNR for CW: -1dB", "no"},
                                         ModeCase{5, "Calculated SNR for RTTY: -7dB", "no"},
                                         ModeCase{6, "Calculated SNR for SSB: -12dB", "no"}),
                         [](const auto& info) { return std::string(ModeNames[info.param.index]); });

TEST_F(MainWindowTest, CalcShowsTheResultForTheStartValues) {
    frm->Button1.Click();
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 25dB");
    EXPECT_EQ(VisiblePictures(), "yes");
}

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
        frm.reset();
        Open();
        ((*frm).*c.field).SetValue(c.value);
        EXPECT_EQ(frm->Label13.Text(), c.label13) << "value " << c.value;
    }
}

TEST_F(MainWindowTest, StoredInputsFeedTheNextCalculation) {
    frm->SpinEdit1.SetValue(-20);  // stored, shown only at the next calculation
    frm->SpinEdit3.SetValue(30);
    EXPECT_EQ(frm->Label7.Text(), "dBm (1000mW)");
    EXPECT_EQ(frm->Label13.Text(), "");
    frm->Button1.Click();
    // -20 + (50 - 30) + 0 = 0, WSPR needs -27.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 27dB");
}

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
    frm->SpinEdit4.SetValue(1);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for CW: 0dB");
    EXPECT_EQ(VisiblePictures(), "maybe");
}

TEST_F(MainWindowTest, TypedModeUsesAMatchingNameOrKeepsTheRequirement) {
    frm->ComboBox1.SetText("ssb");
    EXPECT_EQ(frm->ComboBox1.ItemIndex(), -1);
    EXPECT_EQ(frm->State().RequiredSnr, 10);
    EXPECT_EQ(frm->Label1.Text(), "Required SNR: 10dB");
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for ssb: -12dB");

    frm->ComboBox1.SetText("ssb-ish");
    EXPECT_EQ(frm->State().RequiredSnr, 10);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for ssb-ish: -12dB");
    EXPECT_EQ(VisiblePictures(), "no");
}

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
    auto original = frm->SpinEdit1.OnChange;
    frm->SpinEdit1.OnChange = [&] {
        ++changes;
        original();
    };
    frm->SpinEdit1.SetValue(-30);  // clamps back to -27: still a change
    EXPECT_EQ(changes, 1);
    frm->SpinEdit1.SetValue(-27);  // equal: no change
    EXPECT_EQ(changes, 1);
    frm->SpinEdit1.SetValue(4294967295LL);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(frm->State().ReportedSnr, 15);
    EXPECT_EQ(before, frm->Label13.Text());
}

void SendKey(GtkWidget* window, guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &count)) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        g_free(keys);
    }
    gunichar c = gdk_keyval_to_unicode(keyval);
    gchar text[8] = {};
    g_unichar_to_utf8(c, text);
    event->key.string = g_strdup(text);
    event->key.length = static_cast<gint>(strlen(text));
    gtk_main_do_event(event);
    event->key.type = GDK_KEY_RELEASE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

TEST_F(MainWindowTest, TypingIntoASpinFieldDropsLettersAndRecalculatesPerKey) {
    gtk_window_present(GTK_WINDOW(frm->frmMain.Handle()));
    gtk_widget_grab_focus(frm->SpinEdit2.Handle());
    gtk_editable_select_region(GTK_EDITABLE(frm->SpinEdit2.Handle()), 0, -1);
    gtktest::Flush();
    SendKey(frm->frmMain.Handle(), GDK_KEY_4);
    EXPECT_EQ(frm->State().TxPower, 4);
    SendKey(frm->frmMain.Handle(), GDK_KEY_a);
    SendKey(frm->frmMain.Handle(), GDK_KEY_2);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(frm->SpinEdit2.Handle())), "42");
    EXPECT_EQ(frm->State().TxPower, 42);
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 17dB");

    // A dropped key leaves a selection it would have replaced alone.
    gtk_editable_select_region(GTK_EDITABLE(frm->SpinEdit2.Handle()), 0, -1);
    SendKey(frm->frmMain.Handle(), GDK_KEY_x);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(frm->SpinEdit2.Handle())), "42");
    EXPECT_EQ(frm->State().TxPower, 42);
}

TEST_F(MainWindowTest, PastedTextIsNotFilteredInASpinField) {
    GtkWidget* spin = frm->SpinEdit4.Handle();
    gtk_window_present(GTK_WINDOW(frm->frmMain.Handle()));
    gtk_widget_grab_focus(spin);
    gtk_editable_select_region(GTK_EDITABLE(spin), 0, -1);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "ab7", -1);
    g_signal_emit_by_name(spin, "paste-clipboard");
    for (int i = 0; i < 50 && std::string(gtk_entry_get_text(GTK_ENTRY(spin))) != "ab7"; ++i) {
        gtktest::Flush();
        g_usleep(10000);
    }
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin)), "ab7");
    EXPECT_EQ(frm->State().TxGain, 0);  // not a number: the last valid value
}

}  // namespace
