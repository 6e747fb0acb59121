// SPDX-License-Identifier: GPL-3.0-or-later
// Placement, font, visibility and accessibility of a wrapped GtkWidget.
#include "gtkpp/widget.h"

#include <gtk/gtk.h>

#include <cmath>

namespace gtkpp {
namespace {

// Recurses through gtk_container_forall, which also reaches a container's internal children, so a
// combo box's entry gets the font too.
void ApplyFont(GtkWidget* widget, gpointer description) {
    gtk_widget_modify_font(widget, static_cast<PangoFontDescription*>(description));
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), ApplyFont, description);
    }
}

}  // namespace

// The pointer turns null when GTK frees the widget, so a control that
// outlives its widget does not touch freed memory.
Widget::Widget(GtkWidget* widget) : widget_(widget) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
}

// Runs only while GTK has not freed the widget: the handlers are disconnected and the weak pointer
// removed, so GTK does not later write null into this destroyed object.
Widget::~Widget() {
    if (widget_) {
        DisconnectHandlers(widget_, this);
        g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    }
}

// Matches on user data alone, so it removes handlers of every signal that were connected with
// `owner` as their data.
void DisconnectHandlers(GtkWidget* widget, void* owner) {
    if (widget) {
        g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             owner);
    }
}

std::string Widget::Id() const {
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(widget_));
    return id ? id : "";
}

void Widget::SetTooltip(const std::string& text) {
    gtk_widget_set_tooltip_text(widget_, text.empty() ? nullptr : text.c_str());
}

// The text is copied into the std::string before g_free releases it; no tooltip gives an empty
// string.
std::string Widget::Tooltip() const {
    gchar* text = gtk_widget_get_tooltip_text(widget_);
    std::string tooltip = text ? text : "";
    g_free(text);
    return tooltip;
}

void Widget::SetVisible(bool visible) {
    if (visible) {
        gtk_widget_show(widget_);
    } else {
        gtk_widget_hide(widget_);
    }
}

bool Widget::IsVisible() const {
    return gtk_widget_get_visible(widget_);
}

void Widget::SetBounds(const Bounds& bounds) {
    Move(bounds.left, bounds.top);
    gtk_widget_set_size_request(widget_, bounds.width, bounds.height);
}

// left and top stay 0 unless the parent is a GtkFixed. width and height are the requested size,
// not the allocated one, so they read -1 where none was requested.
Bounds Widget::GetBounds() const {
    Bounds bounds;
    GtkWidget* parent = gtk_widget_get_parent(widget_);
    if (parent && GTK_IS_FIXED(parent)) {
        gtk_container_child_get(GTK_CONTAINER(parent), widget_, "x", &bounds.left, "y", &bounds.top,
                                nullptr);
    }
    gtk_widget_get_size_request(widget_, &bounds.width, &bounds.height);
    return bounds;
}

// Does nothing when the widget is not a child of a GtkFixed.
void Widget::Move(int left, int top) {
    GtkWidget* parent = gtk_widget_get_parent(widget_);
    if (parent && GTK_IS_FIXED(parent)) {
        gtk_fixed_move(GTK_FIXED(parent), widget_, left, top);
    }
}

// The absolute size is given in Pango units: 12.5 pixels become 12.5 * PANGO_SCALE = 12800.
void Widget::SetFont(const std::string& family, double pixels) {
    fontFamily_ = family;
    fontPixels_ = pixels;
    fontFromWindow_ = false;
    PangoFontDescription* description = pango_font_description_from_string(family.c_str());
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    ApplyFont(widget_, description);
    pango_font_description_free(description);
}

void Widget::UseWindowFont(const std::string& family, double pixels) {
    fontFamily_ = family;
    fontPixels_ = pixels;
    fontFromWindow_ = true;
}

// With factor 1.25, left 10 becomes 13 (12.5 rounded away from zero), width -1 stays -1, and a
// 12-pixel font of the widget's own becomes 15. A window font is only recorded, since the window's
// rule sets it. A fontPixels_ of 0 means no font was ever given, so none is set.
void Widget::ScaleBy(double factor) {
    const Bounds b = GetBounds();
    SetBounds({ScalePixels(b.left, factor), ScalePixels(b.top, factor),
               ScalePixels(b.width, factor), ScalePixels(b.height, factor)});
    if (fontFromWindow_) {
        fontPixels_ *= factor;
    } else if (fontPixels_ > 0) {
        SetFont(fontFamily_, fontPixels_ * factor);
    }
}

void Widget::SetAccessible(const std::string& name, const std::string& id) {
    SetWidgetAccessible(widget_, name, id);
}

// The name is left unchanged when empty; the id goes both to the accessible object and to the
// widget name.
void SetWidgetAccessible(GtkWidget* widget, const std::string& name, const std::string& id) {
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (!name.empty()) {
        atk_object_set_name(accessible, name.c_str());
    }
    atk_object_set_accessible_id(accessible, id.c_str());
    gtk_widget_set_name(widget, id.c_str());
}

// Every negative value is returned unscaled, not only -1.
int ScalePixels(int value, double factor) {
    if (value < 0) {
        return value;
    }
    return static_cast<int>(std::lround(value * factor));
}

}  // namespace gtkpp
