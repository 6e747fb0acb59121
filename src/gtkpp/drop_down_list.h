// SPDX-License-Identifier: GPL-3.0-or-later
// DropDownList: a drop-down list without an edit field, so one of its items is always the chosen
// one. It is one Tab stop; the list opens with Space, Alt+Down or the mouse. It raises no event:
// whoever needs the choice reads it. It does not interpret the items.
#pragma once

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
};

}  // namespace gtkpp
