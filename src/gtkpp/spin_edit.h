// SpinEdit: an integer spin field. Its value is read from the text at every
// change, so a handler sees what the user is typing: a number beyond the range
// reads as the nearest end, text that is not a number as the last valid value.
// Typed characters other than digits, "+" and "-" are dropped; pasted text is
// not filtered. It knows nothing of what the number means.
#pragma once

#include <cstdint>
#include <functional>

#include "gtkpp/widget.h"

namespace gtkpp {

class SpinEdit : public Widget {
  public:
    explicit SpinEdit(GtkWidget* spinButton);

    int Value() const;
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    // Sets the value as a user's edit would: nothing happens when it equals
    // the current value; otherwise it is brought into the range and OnChange
    // runs, also when it clamps back to the value the control had.
    void SetValue(int64_t value);

    // Runs on every change of the text: typing, the arrows, SetValue.
    std::function<void()> OnChange;

    // For GTK's signal trampolines only.
    void HandleTextChanged();

  private:
    int min_;
    int max_;
    mutable int lastValid_;
};

}  // namespace gtkpp
