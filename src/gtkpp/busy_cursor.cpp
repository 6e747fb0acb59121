// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass over all of the program's windows while the program is busy.
#include "gtkpp/busy_cursor.h"

#include <gtk/gtk.h>

namespace gtkpp {
namespace {

// One busy period at a time: while busy, the program takes no input that could
// start another.
BusyCursor* active = nullptr;

void Sync() {
    gdk_display_sync(gdk_display_get_default());
}

// No GuardedCall here: the error report below it opens its dialogs through this file. The only
// failure is memory for one more saved cursor, where GTK itself gives up; noexcept ends the program
// the same way instead of letting the exception into GTK's C frames.
void OnMapped(GtkWidget* widget, gpointer) noexcept {
    if (active && gtk_widget_get_window(widget)) {
        active->Cover(gtk_widget_get_window(widget));
        Sync();
    }
}

}  // namespace

BusyCursor::BusyCursor() : watch_(gdk_cursor_new(GDK_WATCH)) {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data))) {
            Cover(window);
        }
    }
    g_list_free(toplevels);
    active = this;
    Sync();
}

BusyCursor::~BusyCursor() {
    active = nullptr;
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
        if (!gdk_window_is_destroyed(saved->window.get())) {
            gdk_window_set_cursor(saved->window.get(), saved->cursor);
        }
        if (saved->cursor) {
            gdk_cursor_unref(saved->cursor);
        }
    }
    saved_.clear();
    gdk_cursor_unref(watch_);
    Sync();
}

void BusyCursor::Cover(GdkWindow* window) {
    GdkCursor* own = gdk_window_get_cursor(window);
    saved_.push_back({GObjectPtr<GdkWindow>::Ref(window), own ? gdk_cursor_ref(own) : nullptr});
    gdk_window_set_cursor(window, watch_);
    for (GList* child = gdk_window_peek_children(window); child; child = child->next) {
        Cover(GDK_WINDOW(child->data));
    }
}

void BusyCursor::CoverWhenShown(GtkWidget* window) {
    if (active) {
        // After the window's own map handler, so its inner windows exist.
        g_signal_connect_after(window, "map", G_CALLBACK(OnMapped), nullptr);
    }
}

}  // namespace gtkpp
