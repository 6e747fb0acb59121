// SPDX-License-Identifier: GPL-3.0-or-later
// DropDownList: a drop-down list without an edit field, so one of its items is always the chosen
// one. It is one Tab stop; the list opens with Space, Alt+Down or the mouse. It raises OnChange
// when another item is chosen, for whoever must follow the choice at once; others read it when
// they need it. It does not interpret the items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gtkpp/widget.h"

namespace gtkpp {

class Builder;

class DropDownList : public Widget {
  public:
    // A GtkComboBox without an entry whose model's first column holds the items' texts.
    explicit DropDownList(GtkWidget* combo);
    DropDownList(const Builder& layout, const std::string& id);

    // The chosen item.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The texts of the list, in order.
    std::vector<std::string> Items() const;
    // Fills the list with `items` and chooses item `chosen`.
    void SetItems(const std::vector<std::string>& items, int chosen);

    // Runs when another item is chosen, by the user or by SetItemIndex.
    std::function<void()> OnChange;
};

}  // namespace gtkpp
