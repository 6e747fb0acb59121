// SPDX-License-Identifier: GPL-3.0-or-later
// Integer spin field over GtkSpinButton, with the value taken from its text.
#include "gtkpp/spin_edit.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "gtkpp/builder.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

bool AllowedWhileTyping(gunichar c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

// Drops a typed character other than a digit, "+" or "-" before the entry
// sees the key, so a selection it would have replaced stays as it is. Keys
// with Ctrl or Alt (copy, cut, paste, undo) and keys that type nothing
// (Backspace, Tab, arrows) pass, and so does pasted text.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) {
        return FALSE;
    }
    const gunichar typed = gdk_keyval_to_unicode(event->keyval);
    const bool printable = typed >= 0x20 && typed != 0x7F;
    return printable && !AllowedWhileTyping(typed);
}

// Whole number in the text, or nothing for text that is not one ("", "-",
// "+-5", "12a"). A number beyond what long long holds reads as that end.
std::optional<long long> ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<long long>::min()
                                   : std::numeric_limits<long long>::max();
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return parsed;
}

// GTK reads the text itself when the field loses focus or Enter is pressed;
// it must read it by the same rules as the change handler, not turn text
// that is no number into 0.
gint OnInput(GtkSpinButton*, gdouble* value, gpointer self) {
    gint handled = FALSE;
    GuardedCall([&] {
        *value = static_cast<const SpinEdit*>(self)->Value();
        handled = TRUE;
    });
    return handled;
}

void OnChanged(GtkEditable*, gpointer self) {
    GuardedCall([self] { static_cast<SpinEdit*>(self)->HandleTextChanged(); });
}

// GTK steps from the adjustment's value, which only follows the text when
// the field is left or Enter is pressed; the wheel does not even do that.
// So every step first takes the value from the text.
gboolean OnScroll(GtkWidget*, GdkEventScroll*, gpointer self) {
    GuardedCall([self] { static_cast<SpinEdit*>(self)->SyncBeforeStep(); });
    return FALSE;
}

// A press on the arrows: the arrow panel, not the text.
gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    if (event->window == GTK_SPIN_BUTTON(widget)->panel) {
        GuardedCall([self] { static_cast<SpinEdit*>(self)->SyncBeforeStep(); });
    }
    return FALSE;
}

// Up, Down, Page Up and Page Down.
void OnChangeValue(GtkSpinButton*, GtkScrollType, gpointer self) {
    GuardedCall([self] { static_cast<SpinEdit*>(self)->SyncBeforeStep(); });
}

// A warning colour for the text: dark amber, readable on the entry's white.
constexpr GdkColor kWarningText{0, 0xB0B0, 0x4C4C, 0x0000};

}  // namespace

SpinEdit::SpinEdit(GtkWidget* spinButton) : Widget(spinButton), undo_(spinButton) {
    GtkSpinButton* spin = GTK_SPIN_BUTTON(spinButton);
    double lower = 0;
    double upper = 0;
    gtk_spin_button_get_range(spin, &lower, &upper);
    min_ = static_cast<int>(lower);
    max_ = static_cast<int>(upper);
    lastValid_ = gtk_spin_button_get_value_as_int(spin);
    gtk_spin_button_set_numeric(spin, FALSE);
    g_signal_connect(spinButton, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
    g_signal_connect(spinButton, "input", G_CALLBACK(OnInput), this);
    g_signal_connect(spinButton, "changed", G_CALLBACK(OnChanged), this);
    g_signal_connect(spinButton, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(spinButton, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(spinButton, "change-value", G_CALLBACK(OnChangeValue), this);
}

SpinEdit::SpinEdit(const Builder& layout, const std::string& id) : SpinEdit(layout.Widget(id)) {}

int SpinEdit::Value() const {
    if (const auto parsed = ParseInteger(gtk_entry_get_text(GTK_ENTRY(Handle())))) {
        return static_cast<int>(std::clamp<long long>(*parsed, min_, max_));
    }
    return lastValid_;
}

void SpinEdit::SetValue(int64_t value) {
    if (value == Value()) {
        return;
    }
    const int clamped = static_cast<int>(std::clamp<int64_t>(value, min_, max_));
    const std::string text = std::to_string(clamped);
    if (text == gtk_entry_get_text(GTK_ENTRY(Handle()))) {
        // GTK emits no change for identical text, but a user's edit that
        // clamps back to the shown value still counts as a change.
        HandleTextChanged();
        return;
    }
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Handle()), clamped);
    gtk_entry_set_text(GTK_ENTRY(Handle()), text.c_str());
}

void SpinEdit::HandleTextChanged() {
    // Every change of the text passes here, so text that is no number reads
    // as the value before it.
    const int value = Value();
    lastValid_ = value;
    if (syncing_) {
        return;
    }
    if (clampedValue_ && *clampedValue_ != value) {
        ClearClampMark();
    }
    if (OnChange) {
        OnChange();
    }
}

void SpinEdit::SyncBeforeStep() {
    const bool before = syncing_;
    syncing_ = true;
    gtk_spin_button_update(GTK_SPIN_BUTTON(Handle()));
    syncing_ = before;
}

void SpinEdit::MarkClamped(const std::string& note) {
    clampedValue_ = Value();
    gtk_widget_modify_text(Handle(), GTK_STATE_NORMAL, &kWarningText);
    SetTooltip(note);
}

void SpinEdit::ClearClampMark() {
    if (!clampedValue_) {
        return;
    }
    clampedValue_.reset();
    gtk_widget_modify_text(Handle(), GTK_STATE_NORMAL, nullptr);
    SetTooltip("");
}

}  // namespace gtkpp
