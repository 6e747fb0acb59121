// SPDX-License-Identifier: GPL-3.0-or-later
// Key, button and scroll events made the way the X server would send them.
#include "support/gtk/gtk_events.h"

#include <gdk/gdkkeysyms.h>

#include <cstring>

namespace gtktest {
namespace {

// Button, scroll and motion events share these fields under their own names.
template <typename PointerEvent>
void PlacePointer(PointerEvent& event, GdkWindow* window, double x, double y) {
    // The event takes its own reference to the window, which gdk_event_free in Deliver releases.
    event.window = GDK_WINDOW(g_object_ref(window));
    event.send_event = TRUE;
    event.time = GDK_CURRENT_TIME;
    event.x = x;
    event.y = y;
    event.device = gdk_device_get_core_pointer();
    gint originX = 0;
    gint originY = 0;
    // Root coordinates are the window's origin on the screen plus the point inside the window.
    gdk_window_get_origin(window, &originX, &originY);
    event.x_root = originX + x;
    event.y_root = originY + y;
}

// Hands the event straight to GTK's handling, bypassing the event queue, so it is handled before
// this returns. Freeing it also drops the window reference and a key event's string.
void Deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

void Flush() {
    // Waits until the X server has handled every request, so the events it sends back are queued
    // before the loop drains them without blocking.
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

void PressKey(GtkWidget* widget, guint keyval, guint state) {
    GdkKeymap* keymap = gdk_keymap_get_default();
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 keycode = 0;
    gint group = 0;
    // Only the first key the keymap gives is used. Level 1 is the shifted level, so Shift is
    // added: ")" on a US layout is the "0" key at level 1.
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0) {
        keycode = static_cast<guint16>(keys[0].keycode);
        group = keys[0].group;
        if (keys[0].level == 1) {
            state |= GDK_SHIFT_MASK;
        }
    }
    g_free(keys);
    guint delivered = keyval;
    // When no key gives `keyval`, the code stays 0 and the keyval is sent as it was given.
    if (keycode != 0) {
        gdk_keymap_translate_keyboard_state(keymap, keycode, static_cast<GdkModifierType>(state),
                                            group, &delivered, nullptr, nullptr, nullptr);
    }
    // Zero-filled, so the text stays terminated; eight bytes hold any UTF-8 character. With
    // Control held the event carries no text.
    gchar text[8] = {};
    if (!(state & GDK_CONTROL_MASK)) {
        g_unichar_to_utf8(gdk_keyval_to_unicode(delivered), text);
    }
    // Sent to the toplevel's window, which passes keys on to its focus widget.
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = delivered;
        event->key.hardware_keycode = keycode;
        event->key.group = static_cast<guint8>(group);
        // The event needs its own copy, since freeing the event frees this string.
        event->key.string = g_strdup(text);
        event->key.length = static_cast<gint>(std::strlen(text));
        Deliver(event);
    }
    Flush();
}

void TypeText(GtkWidget* widget, std::string_view text) {
    for (const char c : text) {
        // "\n" is mapped to Return by hand; every other character goes through its Unicode key
        // value.
        PressKey(widget,
                 c == '\n' ? GDK_KEY_Return : gdk_unicode_to_keyval(static_cast<guint32>(c)));
    }
}

// Does not flush, so callers can build a sequence of events first.
void SendButton(GdkWindow* window, GdkEventType type, double x, double y, guint button) {
    GdkEvent* event = gdk_event_new(type);
    PlacePointer(event->button, window, x, y);
    event->button.button = button;
    Deliver(event);
}

void Click(GdkWindow* window, double x, double y) {
    SendButton(window, GDK_BUTTON_PRESS, x, y);
    SendButton(window, GDK_BUTTON_RELEASE, x, y);
    Flush();
}

void DoubleClick(GdkWindow* window, double x, double y) {
    // GDK_2BUTTON_PRESS follows the second press, as GDK reports a double click. Unlike Click,
    // this does not flush afterwards.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS,
                              GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        SendButton(window, type, x, y);
    }
}

void Scroll(GdkWindow* window, GdkScrollDirection direction, double x, double y) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    PlacePointer(event->scroll, window, x, y);
    // Carries only a direction, with no smooth-scroll deltas.
    event->scroll.direction = direction;
    Deliver(event);
    Flush();
}

// Does not flush, so the moves of a drag can be sent one after another.
void SendMotion(GdkWindow* window, double x, double y, guint state) {
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    PlacePointer(event->motion, window, x, y);
    event->motion.state = state;
    Deliver(event);
}

}  // namespace gtktest
