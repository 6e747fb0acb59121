// SPDX-License-Identifier: GPL-3.0-or-later
// BusyCursor: the hourglass over the whole program for as long as it lives:
// over every top-level window and every window inside them (an entry's text
// area, a text view), and over a dialog opened meanwhile. Each window gets its
// own cursor back afterwards. It does not hold input off: keeping input from the
// controls while busy (blocking the main loop, or waiting in it and dropping
// input) is the caller's business.
#pragma once

#include <vector>

#include "gtkpp/g_object_ptr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDrawable GdkWindow;
typedef struct _GdkCursor GdkCursor;

namespace gtkpp {

class BusyCursor {
  public:
    // Shows the hourglass and makes sure the X server has it before the
    // caller goes on, whether it then blocks the main loop or waits in it.
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // A window opened while the program is busy (a dialog) gets the hourglass
    // as soon as it is on screen, when anything is busy; otherwise nothing.
    static void CoverWhenShown(GtkWidget* window);

    // For GTK's signal trampolines only.
    void Cover(GdkWindow* window);

  private:
    struct Saved {
        GObjectPtr<GdkWindow> window;
        GdkCursor* cursor;  // null: the window had its parent's cursor (a cursor is no GObject)
    };
    GdkCursor* watch_;
    std::vector<Saved> saved_;
};

}  // namespace gtkpp
