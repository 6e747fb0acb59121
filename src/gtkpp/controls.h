// SPDX-License-Identifier: GPL-3.0-or-later
// The simple typed controls of a window: labels, push buttons, check boxes,
// pictures and edits with a label above them. Each wraps widgets that the window's layout
// created; each event is a std::function run through GuardedCall. They keep
// no state of the program's own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gtkpp/entry_undo.h"
#include "gtkpp/widget.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace gtkpp {

class Builder;

class Label : public Widget {
  public:
    explicit Label(GtkWidget* label);
    Label(const Builder& layout, const std::string& id);
    void SetText(std::string_view text);
    std::string Text() const;
    // Pango markup (colours, weights); Text() then gives the text without it.
    void SetMarkup(std::string_view markup);
};

class PushButton : public Widget {
  public:
    explicit PushButton(GtkWidget* button);
    PushButton(const Builder& layout, const std::string& id);
    std::string Caption() const;
    void Click();  // as if the user clicked it
    std::function<void()> OnClick;
};

// A check box with its caption beside it. OnToggle follows every change, by the user or by
// SetChecked.
class CheckBox : public Widget {
  public:
    explicit CheckBox(GtkWidget* checkButton);
    CheckBox(const Builder& layout, const std::string& id);
    std::string Caption() const;
    bool Checked() const;
    void SetChecked(bool checked);
    std::function<void()> OnToggle;
};

// A picture drawn at its natural size at the top left of its control.
class Picture : public Widget {
  public:
    explicit Picture(GtkWidget* image);
    Picture(const Builder& layout, const std::string& id);
    void SetPixbuf(GdkPixbuf* pixbuf);
};

// A single-line edit with its caption label 3 pixels above it, as wide as the
// edit. Setting the text changes the edit, never the label. Ctrl+Z undoes an
// edit of the text. OnChange follows every change of the text, typed or set.
class LabeledEdit : public Widget {
  public:
    LabeledEdit(GtkWidget* entry, GtkWidget* label);
    // The layout's entry `id` and its label `id`Label.
    LabeledEdit(const Builder& layout, const std::string& id);
    void SetText(std::string_view text);
    std::string Text() const;
    std::string Caption() const;
    void SetBounds(const Bounds& bounds) override;
    void ScaleBy(double factor) override;
    // The caption label shares the edit's font.
    void SetFont(const std::string& family, double pixels) override;
    std::function<void()> OnChange;

  private:
    Label label_;
    EntryUndo undo_;
};

}  // namespace gtkpp
