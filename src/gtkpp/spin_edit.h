// SPDX-License-Identifier: GPL-3.0-or-later
// SpinEdit: an integer spin field. Its value is read from the text at every
// change, so a handler sees what the user is typing: a number beyond the range
// reads as the nearest end, text that is not a number as the last valid value.
// Every way of stepping (wheel, arrows, Up/Down, Page Up/Page Down) starts
// from that value and runs OnChange once per step. Typed characters other than
// digits, "+" and "-" are dropped; pasted text is not filtered; Ctrl+Z undoes
// an edit. It can mark its value as clamped from a value it could not hold. It
// knows nothing of what the number means.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gtkpp/entry_undo.h"
#include "gtkpp/widget.h"

namespace gtkpp {

class Builder;

class SpinEdit : public Widget {
  public:
    explicit SpinEdit(GtkWidget* spinButton);
    SpinEdit(const Builder& layout, const std::string& id);

    int Value() const;
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    // Sets the value as a user's edit would: nothing happens when it equals
    // the current value; otherwise it is brought into the range and OnChange
    // runs, also when it clamps back to the value the control had.
    void SetValue(int64_t value);

    // Shows the value in the warning colour with `note` as its tooltip, until
    // the value changes again.
    void MarkClamped(const std::string& note);
    void ClearClampMark();

    // Runs on every change of the text: typing, stepping, undo, SetValue.
    std::function<void()> OnChange;

    // For GTK's signal trampolines only.
    void HandleTextChanged();
    // Brings GTK's own idea of the value in line with the text before GTK
    // steps from it; the text is tidied without a change event, as the value
    // read from it stays the same.
    void SyncBeforeStep();

  private:
    int min_;
    int max_;
    int lastValid_;  // the value of the last text that was a number
    bool syncing_ = false;
    std::optional<int> clampedValue_;  // the value a clamp mark belongs to
    EntryUndo undo_;
};

}  // namespace gtkpp
