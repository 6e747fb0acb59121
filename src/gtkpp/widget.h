// SPDX-License-Identifier: GPL-3.0-or-later
// Widget: the base of our typed controls. It wraps a GtkWidget that the
// window's widget tree owns, places it in the window's GtkFixed, sets its font
// in pixels and names it for assistive technology. It owns no GTK object and
// connects no events; the typed controls do that.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace gtkpp {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Widget {
  public:
    explicit Widget(GtkWidget* widget);
    // Disconnects the handlers this control connected on its widget, so none
    // runs on a control that is gone.
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    GtkWidget* Handle() const { return widget_; }
    // The id the window's layout gives the widget; empty for one made in code.
    std::string Id() const;

    void SetVisible(bool visible);
    bool IsVisible() const;

    // The text shown when the pointer rests on the widget; empty for none.
    void SetTooltip(const std::string& text);
    std::string Tooltip() const;

    // Position in the parent GtkFixed and requested size; -1 in width or
    // height means "as large as the content needs".
    virtual void SetBounds(const Bounds& bounds);
    virtual Bounds GetBounds() const;
    void Move(int left, int top);

    // Font family and absolute pixel size, applied to the widget and the
    // widgets inside it (a combo box's entry, a spin field's text).
    virtual void SetFont(const std::string& family, double pixels);
    // Records the font the widget inherits from its window (see SetWindowFont)
    // without setting one of its own; scaling then leaves the font to the window.
    void UseWindowFont(const std::string& family, double pixels);
    double FontPixels() const { return fontPixels_; }

    // Scales position, size and font once, for a screen whose resolution
    // differs from the 96 pixels per inch the layout was designed at.
    virtual void ScaleBy(double factor);

    // The name a screen reader speaks and the id a test or script finds the
    // control by.
    virtual void SetAccessible(const std::string& name, const std::string& id);

  private:
    GtkWidget* widget_;
    std::string fontFamily_ = "Sans";
    double fontPixels_ = 0;
    bool fontFromWindow_ = false;
};

// Gives `widget` the name a screen reader speaks (none when empty), and `id` as its accessible id
// and widget name: what a control does for itself, and for the inner widget that holds its text.
void SetWidgetAccessible(GtkWidget* widget, const std::string& name, const std::string& id);

// Disconnects every handler on `widget` whose user data is `owner`.
void DisconnectHandlers(GtkWidget* widget, void* owner);

// Rounds a scaled design value to whole pixels; -1 ("natural size") stays -1.
int ScalePixels(int value, double factor);

}  // namespace gtkpp
