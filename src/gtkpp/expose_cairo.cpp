// SPDX-License-Identifier: GPL-3.0-or-later
// The cairo context of an expose event, placed at the drawing area, and a drawn control's words.
#include "gtkpp/expose_cairo.h"

#include <gtk/gtk.h>

namespace gtkpp {

ExposeCairo::ExposeCairo(GtkWidget* widget, const GdkEventExpose& event)
    : cr_(gdk_cairo_create(event.window)) {
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    width_ = box.width;
    height_ = box.height;
    gdk_cairo_region(cr_, event.region);
    cairo_clip(cr_);
    // A drawing area without a window of its own draws in its parent's, at its allocation.
    if (!gtk_widget_get_has_window(widget)) {
        cairo_translate(cr_, box.x, box.y);
    }
}

ExposeCairo::~ExposeCairo() {
    cairo_destroy(cr_);
}

void SetAccessibleDescription(GtkWidget* widget, const std::string& text) {
    atk_object_set_description(gtk_widget_get_accessible(widget), text.c_str());
}

std::string AccessibleDescription(GtkWidget* widget) {
    const char* text = atk_object_get_description(gtk_widget_get_accessible(widget));
    return text ? text : "";
}

}  // namespace gtkpp
