// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down list without an edit field over GtkComboBox.
#include "gtkpp/drop_down_list.h"

#include <gtk/gtk.h>

#include "gtkpp/builder.h"
#include "gtkpp/combo_box_items.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

// Runs for every change of the chosen item, whether the user picked it or SetItemIndex or SetItems
// set it; OnChange is called only when one is set.
void OnChanged(GtkComboBox*, gpointer self) {
    GuardedCall([self] {
        auto* list = static_cast<DropDownList*>(self);
        if (list->OnChange) {
            list->OnChange();
        }
    });
}

}  // namespace

DropDownList::DropDownList(GtkWidget* combo) : Widget(combo) {
    g_signal_connect(combo, "changed", G_CALLBACK(OnChanged), this);
}

DropDownList::DropDownList(const Builder& layout, const std::string& id)
    : DropDownList(layout.Widget(id)) {}

int DropDownList::ItemIndex() const {
    return gtk_combo_box_get_active(GTK_COMBO_BOX(Handle()));
}

void DropDownList::SetItemIndex(int index) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Handle()), index);
}

std::vector<std::string> DropDownList::Items() const {
    // Column 0 is fixed, so the model must hold the item texts in its first column.
    return ComboBoxItems(GTK_COMBO_BOX(Handle()), 0);
}

void DropDownList::SetItems(const std::vector<std::string>& items, int chosen) {
    // The store is emptied and refilled before the index is applied; a `chosen` of -1 leaves no
    // item chosen.
    SetComboBoxItems(GTK_COMBO_BOX(Handle()), 0, items);
    SetItemIndex(chosen);
}

}  // namespace gtkpp
