// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down list without an edit field over GtkComboBox.
#include "gtkpp/drop_down_list.h"

#include <gtk/gtk.h>

#include "gtkpp/builder.h"

namespace gtkpp {

DropDownList::DropDownList(GtkWidget* combo) : Widget(combo) {}

DropDownList::DropDownList(const Builder& layout, const std::string& id)
    : DropDownList(layout.Widget(id)) {}

int DropDownList::ItemIndex() const {
    return gtk_combo_box_get_active(GTK_COMBO_BOX(Handle()));
}

void DropDownList::SetItemIndex(int index) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(Handle()), index);
}

std::vector<std::string> DropDownList::Items() const {
    std::vector<std::string> items;
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(Handle()));
    GtkTreeIter iter;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter)) {
        gchar* text = nullptr;
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        items.emplace_back(text ? text : "");
        g_free(text);
    }
    return items;
}

}  // namespace gtkpp
