// SPDX-License-Identifier: GPL-3.0-or-later
// The item texts of a GtkComboBox's list, with or without an edit field. It reads the list only.
#pragma once

#include <string>
#include <vector>

typedef struct _GtkComboBox GtkComboBox;

namespace gtkpp {

// The texts of the list's `column`, in the list's order.
std::vector<std::string> ComboBoxItems(GtkComboBox* combo, int column);

}  // namespace gtkpp
