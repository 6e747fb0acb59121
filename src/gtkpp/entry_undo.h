// SPDX-License-Identifier: GPL-3.0-or-later
// EntryUndo: undo and redo for a single-line GtkEntry, which has none of its
// own. Every change of the entry's text is recorded (typing, deleting,
// pasting, and the program's own changes such as a spin field's step), the
// changes made while handling one event forming one step and typing joining
// the step it continues. Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. An
// undo or redo sets the entry's text in one change, so a change handler runs
// once per step. It does not own the entry and keeps no text of its own
// beyond the history.
#pragma once

#include "gtkpp/text_editor/undo.h"

typedef struct _GtkWidget GtkWidget;

namespace gtkpp {

class EntryUndo {
  public:
    // `entry` is a GtkEntry (or a widget derived from it, such as a spin button).
    explicit EntryUndo(GtkWidget* entry);
    ~EntryUndo();
    EntryUndo(const EntryUndo&) = delete;
    EntryUndo& operator=(const EntryUndo&) = delete;

    void Undo();
    void Redo();
    bool CanUndo() const { return stack_.CanUndo(); }
    bool CanRedo() const { return stack_.CanRedo(); }

  private:
    struct Signals;
    friend struct Signals;

    void Record(TextEdit edit);
    void CloseStep();
    void Apply(const std::vector<TextEdit>& edits, bool reverse);

    GtkWidget* entry_;
    UndoStack stack_;
    unsigned closeSource_ = 0;  // the idle callback that closes the open step
    int insertAt_ = 0;          // where the insertion under way started, in characters
    bool applying_ = false;
};

}  // namespace gtkpp
