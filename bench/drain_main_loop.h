// SPDX-License-Identifier: GPL-3.0-or-later
// Brings the window up to date between timed steps: every pending event handled and every
// pending redraw drawn and sent to the X server.
#pragma once

#include <gtk/gtk.h>

inline void DrainMainLoop() {
    gdk_window_process_all_updates();
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    gdk_flush();
}
