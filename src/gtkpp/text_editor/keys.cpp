// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising the text editor's key commands.
#include "gtkpp/text_editor/keys.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace gtkpp {
namespace {

// The key's value without Shift or Caps Lock, in the first group (a Latin layout is not assumed
// for the others).
guint BaseKeyval(const GdkEventKey& event) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_default();
    if (event.hardware_keycode != 0 &&
        gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode,
                                            static_cast<GdkModifierType>(0), 0, &keyval, nullptr,
                                            nullptr, nullptr)) {
        return gdk_keyval_to_lower(keyval);
    }
    return gdk_keyval_to_lower(event.keyval);
}

int DigitOf(guint keyval) {
    if (keyval >= GDK_0 && keyval <= GDK_9) {
        return static_cast<int>(keyval - GDK_0);
    }
    return -1;
}

}  // namespace

EditorKeyCommand ClassifyEditorKey(const GdkEventKey& event) {
    using Kind = EditorKeyCommand::Kind;
    const bool control = (event.state & GDK_CONTROL_MASK) != 0;
    const bool shift = (event.state & GDK_SHIFT_MASK) != 0;
    const bool alt = (event.state & GDK_MOD1_MASK) != 0;
    if (!control || alt) {
        return {};
    }
    const guint keyval = BaseKeyval(event);
    int digit = DigitOf(keyval);
    if (digit < 0) {
        digit = DigitOf(event.keyval);
    }
    if (digit >= 0) {
        return {shift ? Kind::ToggleBookmark : Kind::GotoBookmark, digit};
    }
    if (keyval == GDK_z) {
        return {shift ? Kind::Redo : Kind::Undo, -1};
    }
    if (keyval == GDK_y && !shift) {
        return {Kind::Redo, -1};
    }
    return {};
}

}  // namespace gtkpp
