// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets a window's layout makes for a text editor control, built in code for the
// editor's tests and benchmark: a top-level window holding a GtkFixed with a scrolled window
// around a text view. It makes no editor; the caller wraps the widgets and destroys the window.
#pragma once

#include <gtk/gtk.h>

namespace gtktest {

struct TextViewWidgets {
    GtkWidget* window;
    GtkWidget* scrolled;
    GtkTextView* view;
};

// The scrolled window sits at left, top of the fixed; nothing is shown yet.
TextViewWidgets NewWindowWithTextView(int left, int top);

}  // namespace gtktest
