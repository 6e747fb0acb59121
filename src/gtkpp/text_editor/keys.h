// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor's own key commands on top of GtkTextView's bindings: undo, redo and the
// numbered bookmarks. It only tells which command a key press is; the editor carries it out.
#pragma once

typedef struct _GdkEventKey GdkEventKey;

namespace gtkpp {

struct EditorKeyCommand {
    enum class Kind { None, Undo, Redo, ToggleBookmark, GotoBookmark };
    Kind kind = Kind::None;
    int bookmark = -1;  // 0 to 9 for the bookmark commands
};

// Ctrl+Z undo; Ctrl+Shift+Z and Ctrl+Y redo; Ctrl+Shift+digit toggles a bookmark and Ctrl+digit
// goes to it (digits of the main keyboard row). Keys are recognised by their unshifted meaning
// in the first keyboard group, so Ctrl+Shift+0 counts as a digit although it arrives as ")" on a
// US layout; a press whose key code is unknown is read by its key value. Any press with Alt held
// is not a command.
EditorKeyCommand ClassifyEditorKey(const GdkEventKey& event);

}  // namespace gtkpp
