// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven from the keyboard: one Tab stop per control in the order
// of the layout, drop-down lists that open without a stop of their own for
// the arrow, and undo in every edit field.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"

namespace {

class KeyboardTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gtk_window_present(GTK_WINDOW(frm->Window.Handle()));
        gtktest::Flush();
    }

    // The Tab stop that holds the focus: the focused widget or the nearest widget above it that
    // is one of the window's Tab stops.
    std::string FocusedControl() const {
        const std::vector<gtkpp::Widget*> stops = frm->TabStops();
        for (GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(frm->Window.Handle())); widget;
             widget = gtk_widget_get_parent(widget)) {
            for (const gtkpp::Widget* stop : stops) {
                if (stop->Handle() == widget) {
                    return stop->Id();
                }
            }
        }
        return "(none)";
    }

    // The stops Tab can reach, in their Tab order: a hidden control takes no focus.
    std::vector<std::string> ReachableStops() const {
        std::vector<std::string> ids;
        for (const gtkpp::Widget* stop : frm->TabStops()) {
            if (stop->IsVisible()) {
                ids.push_back(stop->Id());
            }
        }
        return ids;
    }

    GtkWidget* Window() const { return frm->Window.Handle(); }

    static bool PopupShown(const gtkpp::ComboBox& combo) {
        gboolean shown = FALSE;
        g_object_get(combo.Handle(), "popup-shown", &shown, nullptr);
        return shown;
    }
};

// The Tab order is the order of the layout: a control that comes later in the layout is never
// visited before one that comes earlier.
TEST_F(KeyboardTest, TabStopsFollowTheLayoutOrder) {
    GList* children =
        gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(frm->Window.Handle()))));
    std::vector<GtkWidget*> layout;
    for (GList* child = children; child; child = child->next) {
        layout.push_back(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    std::ptrdiff_t previous = -1;
    for (const gtkpp::Widget* stop : frm->TabStops()) {
        const auto at = std::find(layout.begin(), layout.end(), stop->Handle());
        ASSERT_NE(at, layout.end()) << stop->Id() << " is no control of the layout";
        EXPECT_GT(at - layout.begin(), previous) << stop->Id() << " comes too early";
        previous = at - layout.begin();
    }
}

bool TakesFocus(GtkWidget* widget) {
    if (gtk_widget_get_can_focus(widget)) {
        return true;
    }
    // Internal children too: a drop-down list without an edit field takes the focus on its button.
    bool found = false;
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer found) {
                *static_cast<bool*>(found) = *static_cast<bool*>(found) || TakesFocus(child);
            },
            &found);
    }
    return found;
}

// A control that can hold the focus is one Tab reaches; labels and pictures are not.
TEST_F(KeyboardTest, EveryControlThatTakesTheFocusIsATabStop) {
    std::set<GtkWidget*> stops;
    for (const gtkpp::Widget* stop : frm->TabStops()) {
        stops.insert(stop->Handle());
    }
    GList* children =
        gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(frm->Window.Handle()))));
    for (GList* child = children; child; child = child->next) {
        GtkWidget* control = GTK_WIDGET(child->data);
        EXPECT_EQ(TakesFocus(control), stops.count(control) == 1) << gtk_widget_get_name(control);
    }
    g_list_free(children);
}

// Tab moves on from every control, back to the first after the last; in the spot log, whose
// Tab key types a tab as in any editor, Ctrl+Tab leaves it.
TEST_F(KeyboardTest, TabVisitsEachControlOnceInTheLayoutOrder) {
    const std::vector<std::string> stops = ReachableStops();
    ASSERT_FALSE(stops.empty());
    gtk_widget_grab_focus(frm->TabStops().front()->Handle());
    std::vector<std::string> visited = {FocusedControl()};
    for (std::size_t press = 0; press < stops.size(); ++press) {
        const bool inLog = visited.back() == frm->SynEdit2.Id();
        gtktest::PressKey(Window(), GDK_KEY_Tab, inLog ? GDK_CONTROL_MASK : 0);
        visited.push_back(FocusedControl());
    }
    std::vector<std::string> expected = stops;
    expected.push_back(stops.front());
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);  // Ctrl+Tab typed nothing into the log
}

// Ctrl+Shift+Tab leaves the spot log backwards.
TEST_F(KeyboardTest, ShiftTabWalksTheSameStopsBackwards) {
    const std::vector<std::string> stops = ReachableStops();
    ASSERT_FALSE(stops.empty());
    gtk_widget_grab_focus(frm->TabStops().front()->Handle());
    std::vector<std::string> visited;
    for (std::size_t press = 0; press < stops.size(); ++press) {
        const bool inLog = !visited.empty() && visited.back() == frm->SynEdit2.Id();
        gtktest::PressKey(Window(), GDK_KEY_ISO_Left_Tab,
                          GDK_SHIFT_MASK | (inLog ? GDK_CONTROL_MASK : 0));
        visited.push_back(FocusedControl());
    }
    std::vector<std::string> expected(stops.rbegin(), stops.rend() - 1);
    expected.push_back(stops.front());
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
}

// The arrow button takes no Tab stop, but the list still opens from the
// keyboard and with the mouse.
TEST_F(KeyboardTest, DropDownListsOpenWithAltDownAndTheMouse) {
    for (gtkpp::ComboBox* combo : {&frm->ComboBox1, &frm->ComboBox2, &frm->cbBand, &frm->cbLines}) {
        const std::string name = gtk_widget_get_name(combo->Handle());
        gtk_widget_grab_focus(gtk_bin_get_child(GTK_BIN(combo->Handle())));
        gtktest::PressKey(Window(), GDK_KEY_Down, GDK_MOD1_MASK);
        EXPECT_TRUE(PopupShown(*combo)) << name << " with Alt+Down";
        gtk_combo_box_popdown(GTK_COMBO_BOX(combo->Handle()));
        gtktest::Flush();

        GtkWidget* arrow = nullptr;
        gtk_container_forall(
            GTK_CONTAINER(combo->Handle()),
            [](GtkWidget* child, gpointer found) {
                if (GTK_IS_BUTTON(child)) {
                    *static_cast<GtkWidget**>(found) = child;
                }
            },
            &arrow);
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_FALSE(gtk_widget_get_can_focus(arrow)) << name;
        GtkAllocation area;
        gtk_widget_get_allocation(arrow, &area);
        gtktest::SendButton(GTK_BUTTON(arrow)->event_window, GDK_BUTTON_PRESS, area.width / 2.0,
                            area.height / 2.0);
        gtktest::Flush();
        EXPECT_TRUE(PopupShown(*combo)) << name << " with the mouse";
        gtk_combo_box_popdown(GTK_COMBO_BOX(combo->Handle()));
        gtktest::Flush();
    }
}

// The list without an edit field opens from its one Tab stop with Alt+Down and with Space.
TEST_F(KeyboardTest, TheSourceListOpensFromTheKeyboard) {
    GtkComboBox* combo = GTK_COMBO_BOX(frm->cbSource.Handle());
    for (const auto& [key, state] : {std::pair<guint, guint>{GDK_KEY_Down, GDK_MOD1_MASK},
                                     std::pair<guint, guint>{GDK_KEY_space, 0}}) {
        gtk_widget_grab_focus(frm->cbSource.Handle());
        ASSERT_EQ(FocusedControl(), "cbSource");
        gtktest::PressKey(Window(), key, state);
        gboolean shown = FALSE;
        g_object_get(combo, "popup-shown", &shown, nullptr);
        EXPECT_TRUE(shown) << key;
        gtk_combo_box_popdown(combo);
        gtktest::Flush();
    }
}

// Each edit field: text typed over its whole content, then one undo or redo
// key (redo after an undo).
TEST_F(KeyboardTest, CtrlZUndoesTheTypedEditOfEveryEditField) {
    struct Field {
        const char* name;
        GtkWidget* entry;
        const char* start;
    };
    const Field fields[] = {
        {"ComboBox1", gtk_bin_get_child(GTK_BIN(frm->ComboBox1.Handle())), "WSPR"},
        {"leSpotterCS", frm->leSpotterCS.Handle(), "qq9zz/2"},
        {"leSpotterCS1", frm->leSpotterCS1.Handle(), ""},
        {"leFreq", frm->leFreq.Handle(), ""},
        {"leSpottedCS", frm->leSpottedCS.Handle(), ""},
        {"leQRA", frm->leQRA.Handle(), ""},
    };
    for (const Field& field : fields) {
        gtk_widget_grab_focus(field.entry);
        gtk_editable_select_region(GTK_EDITABLE(field.entry), 0, -1);
        gtktest::TypeText(field.entry, "JO59");
        ASSERT_STREQ(gtk_entry_get_text(GTK_ENTRY(field.entry)), "JO59") << field.name;
        const struct {
            guint key;
            guint state;
            const char* text;
        } steps[] = {
            {GDK_KEY_z, GDK_CONTROL_MASK, field.start},
            {GDK_KEY_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, "JO59"},
            {GDK_KEY_z, GDK_CONTROL_MASK, field.start},
            {GDK_KEY_y, GDK_CONTROL_MASK, "JO59"},
        };
        for (const auto& step : steps) {
            gtktest::PressKey(field.entry, step.key, step.state);
            EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(field.entry)), step.text) << field.name;
        }
    }
}

// Undo in the mode field is an edit like any other: the mode handler runs
// and the window follows the mode the text names again.
TEST_F(KeyboardTest, UndoingATypedModeRestoresItsVerdict) {
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(frm->ComboBox1.Handle()));
    gtk_widget_grab_focus(entry);
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    gtktest::TypeText(entry, "FT8");
    EXPECT_EQ(frm->Label1.Text(), "Required SNR: unknown");
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for FT8: unknown mode");
    gtktest::PressKey(entry, GDK_KEY_z, GDK_CONTROL_MASK);
    EXPECT_EQ(frm->ComboBox1.Text(), "WSPR");
    EXPECT_EQ(frm->Label1.Text(), "Required SNR: -27dB");
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 25dB");
    EXPECT_EQ(VisiblePictures(), "yes");
}

}  // namespace
