// SPDX-License-Identifier: GPL-3.0-or-later
// ComboBox: a drop-down list with an edit field. Picking an item selects it;
// typing into the field leaves no item selected, even when the text equals an
// item. The field is its only Tab stop: the arrow button takes no focus, and
// the list opens with Alt+Down or the mouse. Ctrl+Z undoes an edit of the
// field. It does not interpret the items.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gtkpp/entry_undo.h"
#include "gtkpp/widget.h"

namespace gtkpp {

class Builder;

class ComboBox : public Widget {
  public:
    explicit ComboBox(GtkWidget* comboWithEntry);
    ComboBox(const Builder& layout, const std::string& id);
    ~ComboBox() override;

    // The selected item, or -1 once the user has typed into the field.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    // The texts of the list, in order: what the window's tests hold its lists to.
    std::vector<std::string> Items() const;
    // Fills the list with `items` and chooses item `chosen`.
    void SetItems(const std::vector<std::string>& items, int chosen);

    // Replaces the field's text as typing would (no item selected afterwards).
    void SetText(std::string_view text);

    // Runs when an item is picked and on every edit of the field's text.
    std::function<void()> OnChange;

    void SetAccessible(const std::string& name, const std::string& id) override;

    // For GTK's signal trampolines only.
    void KeepArrowOutOfFocus();

  private:
    GtkWidget* Entry() const;

    EntryUndo undo_;
};

}  // namespace gtkpp
