// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down list with an edit field over GtkComboBox (has-entry).
#include "gtkpp/combo_box.h"

#include <gtk/gtk.h>

#include "gtkpp/builder.h"
#include "gtkpp/combo_box_items.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

// Connected to the entry, not the combo box: GTK reports a pick through the
// entry's text change as well, but an edit after the first typed character
// changes nothing on the combo box itself.
void OnEntryChanged(GtkEditable*, gpointer self) {
    GuardedCall([self] {
        auto* combo = static_cast<ComboBox*>(self);
        if (combo->OnChange) {
            combo->OnChange();
        }
    });
}

// The combo box makes its arrow button anew when its style changes.
void OnStyleSet(GtkWidget*, GtkStyle*, gpointer self) {
    GuardedCall([self] { static_cast<ComboBox*>(self)->KeepArrowOutOfFocus(); });
}

void TakeNoFocusUnlessEntry(GtkWidget* child, gpointer entry) {
    if (child != entry && GTK_IS_BUTTON(child)) {
        gtk_widget_set_can_focus(child, FALSE);
    }
}

}  // namespace

ComboBox::ComboBox(GtkWidget* comboWithEntry)
    : Widget(comboWithEntry), undo_(gtk_bin_get_child(GTK_BIN(comboWithEntry))) {
    GtkEntry* entry = GTK_ENTRY(Entry());
    // Let the control's own width decide, not the entry's default of
    // twenty-odd characters.
    gtk_entry_set_width_chars(entry, 1);
    g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), this);
    g_signal_connect_after(comboWithEntry, "style-set", G_CALLBACK(OnStyleSet), this);
    KeepArrowOutOfFocus();
}

ComboBox::ComboBox(const Builder& layout, const std::string& id) : ComboBox(layout.Widget(id)) {}

void ComboBox::KeepArrowOutOfFocus() {
    gtk_container_forall(GTK_CONTAINER(Handle()), TakeNoFocusUnlessEntry, Entry());
}

ComboBox::~ComboBox() {
    if (Handle()) {
        DisconnectHandlers(Entry(), this);
    }
}

GtkWidget* ComboBox::Entry() const {
    return gtk_bin_get_child(GTK_BIN(Handle()));
}

int ComboBox::ItemIndex() const {
    return gtk_combo_box_get_active(GTK_COMBO_BOX(Handle()));
}

void ComboBox::SetItemIndex(int index) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Handle()), index);
}

std::string ComboBox::Text() const {
    return gtk_entry_get_text(GTK_ENTRY(Entry()));
}

std::vector<std::string> ComboBox::Items() const {
    GtkComboBox* combo = GTK_COMBO_BOX(Handle());
    return ComboBoxItems(combo, gtk_combo_box_get_entry_text_column(combo));
}

void ComboBox::SetItems(const std::vector<std::string>& items, int chosen) {
    GtkComboBox* combo = GTK_COMBO_BOX(Handle());
    SetComboBoxItems(combo, gtk_combo_box_get_entry_text_column(combo), items);
    SetItemIndex(chosen);
}

void ComboBox::SetText(std::string_view text) {
    gtk_entry_set_text(GTK_ENTRY(Entry()), std::string(text).c_str());
}

void ComboBox::SetAccessible(const std::string& name, const std::string& id) {
    Widget::SetAccessible(name, id);
    AtkObject* entry = gtk_widget_get_accessible(Entry());
    atk_object_set_name(entry, name.c_str());
    atk_object_set_accessible_id(entry, (id + ".entry").c_str());
}

}  // namespace gtkpp
