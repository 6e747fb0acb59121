// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesised input for code that drives real GTK widgets (the GUI tests and
// the benchmarks): key presses, scroll notches, mouse clicks and moves delivered as X
// would deliver them, and running the main loop until pending work is done.
// It holds no state and checks nothing; the callers do.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace gtktest {

// Runs pending GTK events (redraws, idle work) until none are left.
void Flush();

// Presses and releases the key that gives `keyval`, in the window of `widget`
// (which sends it to its focused widget), with the modifiers in `state`. The
// event carries the key code of `keyval` and the value that code has under
// `state`, so Shift+0 arrives as ")" on a US layout; Shift is added where the
// key value needs it. Flushes afterwards.
void PressKey(GtkWidget* widget, guint keyval, guint state = 0);

// Types `text` (ASCII; "\n" presses Return) key by key into the focused widget.
void TypeText(GtkWidget* widget, std::string_view text);

// Delivers one button event of `type` with `button` at x, y of `window`.
void SendButton(GdkWindow* window, GdkEventType type, double x, double y, guint button = 1);

// A press and a release of button 1 at x, y of `window`; flushes afterwards.
void Click(GdkWindow* window, double x, double y);

// The events of a real double click with button 1 at x, y of `window` (press,
// release, press, double press, release).
void DoubleClick(GdkWindow* window, double x, double y);

// One notch of the mouse wheel at x, y of `window`; flushes afterwards.
void Scroll(GdkWindow* window, GdkScrollDirection direction, double x, double y);

// A move of the pointer to x, y of `window` with the buttons and modifiers
// in `state` held (GDK_BUTTON1_MASK for a drag).
void SendMotion(GdkWindow* window, double x, double y, guint state = 0);

}  // namespace gtktest
