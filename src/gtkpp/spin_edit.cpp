// Integer spin field over GtkSpinButton, with the value taken from its text.
#include "gtkpp/spin_edit.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

bool IsTypedKey() {
    GdkEvent* event = gtk_get_current_event();
    if (!event) {
        return false;
    }
    const bool typed = event->type == GDK_KEY_PRESS;
    gdk_event_free(event);
    return typed;
}

bool AllowedWhileTyping(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer) {
    if (!IsTypedKey()) {
        return;
    }
    const std::string_view typed(text, length < 0 ? std::char_traits<char>::length(text) : length);
    std::string kept;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(kept), AllowedWhileTyping);
    if (kept.size() == typed.size()) {
        return;
    }
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (!kept.empty()) {
        g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnInsertText),
                                        nullptr);
        gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
        g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnInsertText),
                                          nullptr);
    }
}

void OnChanged(GtkEditable*, gpointer self) {
    GuardedCall([self] { static_cast<SpinEdit*>(self)->HandleTextChanged(); });
}

}  // namespace

SpinEdit::SpinEdit(GtkWidget* spinButton) : Widget(spinButton) {
    GtkSpinButton* spin = GTK_SPIN_BUTTON(spinButton);
    double lower = 0;
    double upper = 0;
    gtk_spin_button_get_range(spin, &lower, &upper);
    min_ = static_cast<int>(lower);
    max_ = static_cast<int>(upper);
    lastValid_ = gtk_spin_button_get_value_as_int(spin);
    gtk_spin_button_set_numeric(spin, FALSE);
    g_signal_connect(spinButton, "insert-text", G_CALLBACK(OnInsertText), nullptr);
    g_signal_connect(spinButton, "changed", G_CALLBACK(OnChanged), this);
}

int SpinEdit::Value() const {
    const std::string_view text = gtk_entry_get_text(GTK_ENTRY(Handle()));
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    long long parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return lastValid_;
    }
    if (error == std::errc::result_out_of_range) {
        parsed = digits.front() == '-' ? min_ : max_;
    }
    lastValid_ = static_cast<int>(std::clamp<long long>(parsed, min_, max_));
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
    Value();  // keeps the last valid value current
    if (OnChange) {
        OnChange();
    }
}

}  // namespace gtkpp
