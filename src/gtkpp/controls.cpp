// SPDX-License-Identifier: GPL-3.0-or-later
// Labels, push buttons, pictures and labelled edits over their GTK widgets.
#include "gtkpp/controls.h"

#include <gtk/gtk.h>

#include <string>

#include "gtkpp/builder.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

// A LabeledEdit's caption label is this high and sits this far above the edit, in design pixels;
// SetBounds and ScaleBy both place the label from these two values.
constexpr int kLabelHeight = 15;
constexpr int kLabelGap = 3;

// `self` is the wrapper given to g_signal_connect in its constructor; the handler runs inside
// GuardedCall and calls OnClick only when one is set.
void OnButtonClicked(GtkButton*, gpointer self) {
    GuardedCall([self] {
        auto* button = static_cast<PushButton*>(self);
        if (button->OnClick) {
            button->OnClick();
        }
    });
}

void OnCheckToggled(GtkToggleButton*, gpointer self) {
    GuardedCall([self] {
        auto* box = static_cast<CheckBox*>(self);
        if (box->OnToggle) {
            box->OnToggle();
        }
    });
}

// GTK emits "changed" for gtk_entry_set_text as well as for typing, so SetText also reaches
// OnChange.
void OnEntryChanged(GtkEditable*, gpointer self) {
    GuardedCall([self] {
        auto* edit = static_cast<LabeledEdit*>(self);
        if (edit->OnChange) {
            edit->OnChange();
        }
    });
}

}  // namespace

Label::Label(GtkWidget* label) : Widget(label) {}

Label::Label(const Builder& layout, const std::string& id) : Label(layout.Widget(id)) {}

void Label::SetText(std::string_view text) {
    // The view is copied into a std::string because GTK needs a null-terminated text and a
    // string_view need not end in one.
    gtk_label_set_text(GTK_LABEL(Handle()), std::string(text).c_str());
}

std::string Label::Text() const {
    return gtk_label_get_text(GTK_LABEL(Handle()));
}

void Label::SetMarkup(std::string_view markup) {
    gtk_label_set_markup(GTK_LABEL(Handle()), std::string(markup).c_str());
}

PushButton::PushButton(GtkWidget* button) : Widget(button) {
    g_signal_connect(button, "clicked", G_CALLBACK(OnButtonClicked), this);
}

PushButton::PushButton(const Builder& layout, const std::string& id)
    : PushButton(layout.Widget(id)) {}

std::string PushButton::Caption() const {
    // A button without label text gives null here, hence the fallback to an empty caption.
    const char* label = gtk_button_get_label(GTK_BUTTON(Handle()));
    return label ? label : "";
}

void PushButton::Click() {
    // Emits "clicked", so OnClick runs through OnButtonClicked just as for a user's click.
    gtk_button_clicked(GTK_BUTTON(Handle()));
}

CheckBox::CheckBox(GtkWidget* checkButton) : Widget(checkButton) {
    g_signal_connect(checkButton, "toggled", G_CALLBACK(OnCheckToggled), this);
}

CheckBox::CheckBox(const Builder& layout, const std::string& id) : CheckBox(layout.Widget(id)) {}

std::string CheckBox::Caption() const {
    const char* label = gtk_button_get_label(GTK_BUTTON(Handle()));
    return label ? label : "";
}

bool CheckBox::Checked() const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Handle()));
}

void CheckBox::SetChecked(bool checked) {
    // GTK emits "toggled" only when the state actually changes, so setting the current state does
    // not run OnToggle.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Handle()), checked);
}

Picture::Picture(GtkWidget* image) : Widget(image) {
    // Alignment 0, 0 pins the image to the top left of whatever space the control is given.
    gtk_misc_set_alignment(GTK_MISC(image), 0.0f, 0.0f);
}

Picture::Picture(const Builder& layout, const std::string& id) : Picture(layout.Widget(id)) {}

void Picture::SetPixbuf(GdkPixbuf* pixbuf) {
    gtk_image_set_from_pixbuf(GTK_IMAGE(Handle()), pixbuf);
}

LabeledEdit::LabeledEdit(GtkWidget* entry, GtkWidget* label)
    : Widget(entry), label_(label), undo_(entry) {
    gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
    // Typing the label's access key moves the focus to the entry.
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
    g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), this);
}

LabeledEdit::LabeledEdit(const Builder& layout, const std::string& id)
    : LabeledEdit(layout.Widget(id), layout.Widget(id + "Label")) {}

void LabeledEdit::SetText(std::string_view text) {
    gtk_entry_set_text(GTK_ENTRY(Handle()), std::string(text).c_str());
}

std::string LabeledEdit::Text() const {
    return gtk_entry_get_text(GTK_ENTRY(Handle()));
}

std::string LabeledEdit::Caption() const {
    return label_.Text();
}

void LabeledEdit::SetBounds(const Bounds& bounds) {
    Widget::SetBounds(bounds);
    // For an edit at top 100 the label goes to top 100 - 15 - 3 = 82, 15 pixels high, with the
    // edit's left and width.
    label_.SetBounds(
        {bounds.left, bounds.top - kLabelHeight - kLabelGap, bounds.width, kLabelHeight});
}

void LabeledEdit::ScaleBy(double factor) {
    // The label scales from its own design place, like every other control, so
    // its top is the scaled design top; the gap takes the rounding.
    const Bounds b = GetBounds();
    Widget::ScaleBy(factor);
    label_.SetBounds({ScalePixels(b.left, factor),
                      ScalePixels(b.top - kLabelHeight - kLabelGap, factor),
                      ScalePixels(b.width, factor), ScalePixels(kLabelHeight, factor)});
}

void LabeledEdit::SetFont(const std::string& family, double pixels) {
    Widget::SetFont(family, pixels);
    // The caption gets the same family and size, so it matches the edit.
    label_.SetFont(family, pixels);
}

}  // namespace gtkpp
