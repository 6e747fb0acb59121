// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a combo box's item texts from its list model.
#include "gtkpp/combo_box_items.h"

#include <gtk/gtk.h>

namespace gtkpp {

// Walks the model from its first row until gtk_tree_model_iter_next reports no more rows, reading
// the text in `column` of each row; an empty model gives an empty vector.
std::vector<std::string> ComboBoxItems(GtkComboBox* combo, int column) {
    std::vector<std::string> items;
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    GtkTreeIter iter;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter)) {
        gchar* text = nullptr;
        gtk_tree_model_get(model, &iter, column, &text, -1);
        // A row whose cell holds no text comes back as an empty string, so the result keeps one
        // entry per row; the copy that gtk_tree_model_get handed out is freed next.
        items.emplace_back(text ? text : "");
        g_free(text);
    }
    return items;
}

void SetComboBoxItems(GtkComboBox* combo, int column, const std::vector<std::string>& items) {
    GtkListStore* store = GTK_LIST_STORE(gtk_combo_box_get_model(combo));
    // Clearing first leaves exactly `items` in the list afterwards; the model must be a
    // GtkListStore, as the cast requires.
    gtk_list_store_clear(store);
    for (const std::string& item : items) {
        GtkTreeIter iter;
        gtk_list_store_append(store, &iter);
        gtk_list_store_set(store, &iter, column, item.c_str(), -1);
    }
}

}  // namespace gtkpp
