// SPDX-License-Identifier: GPL-3.0-or-later
// The item texts of a GtkComboBox's list, with or without an edit field: read, and set once by the
// window that fills its lists from the program's tables. It chooses no item.
#pragma once

#include <string>
#include <vector>

typedef struct _GtkComboBox GtkComboBox;

namespace gtkpp {

// The texts of the list's `column`, in the list's order.
std::vector<std::string> ComboBoxItems(GtkComboBox* combo, int column);

// Replaces the list's items (a GtkListStore whose `column` holds texts) by `items`.
void SetComboBoxItems(GtkComboBox* combo, int column, const std::vector<std::string>& items);

}  // namespace gtkpp
