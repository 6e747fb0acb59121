// SPDX-License-Identifier: GPL-3.0-or-later
// A text view in a scrolled window in a top-level window, as a layout places a text editor.
#include "support/gtk/text_view_window.h"

namespace gtktest {

TextViewWidgets NewWindowWithTextView(int left, int top) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    GtkTextView* view = GTK_TEXT_VIEW(gtk_text_view_new());
    gtk_container_add(GTK_CONTAINER(scrolled), GTK_WIDGET(view));
    gtk_fixed_put(GTK_FIXED(fixed), scrolled, left, top);
    return {window, scrolled, view};
}

}  // namespace gtktest
