// SPDX-License-Identifier: GPL-3.0-or-later
// Undo history of a GtkEntry: recording its edits and applying undo steps.
#include "gtkpp/entry_undo.h"

#include <gtk/gtk.h>

#include <string>

#include "gtkpp/guarded_call.h"
#include "gtkpp/text_editor/keys.h"
#include "gtkpp/widget.h"

namespace gtkpp {
namespace {

std::size_t ByteOffset(const std::string& text, int chars) {
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(text.c_str(), chars) - text.c_str());
}

}  // namespace

struct EntryUndo::Signals {
    // Before the default handler: `position` is where the text goes.
    static void BeforeInsert(GtkEditable*, gchar*, gint, gint* position, gpointer self) {
        static_cast<EntryUndo*>(self)->insertAt_ = *position;
    }

    // After it, `position` is past what the entry kept: less than was asked for when the text
    // would have outgrown the entry's limit.
    static void AfterInsert(GtkEditable* editable, gchar*, gint, gint* position, gpointer self) {
        GuardedCall([&] {
            auto* undo = static_cast<EntryUndo*>(self);
            if (*position <= undo->insertAt_) {
                return;
            }
            gchar* inserted = gtk_editable_get_chars(editable, undo->insertAt_, *position);
            std::string text = inserted;
            g_free(inserted);
            undo->Record({TextEdit::Kind::Insert, undo->insertAt_, std::move(text)});
        });
    }

    // Before the default handler, while the text to delete is still there.
    static void DeleteText(GtkEditable* editable, gint start, gint end, gpointer self) {
        GuardedCall([&] {
            if (end < 0) {
                end = static_cast<gint>(g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(editable)), -1));
            }
            if (start >= end) {
                return;
            }
            gchar* deleted = gtk_editable_get_chars(editable, start, end);
            std::string text = deleted;
            g_free(deleted);
            static_cast<EntryUndo*>(self)->Record({TextEdit::Kind::Delete, start, std::move(text)});
        });
    }

    static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
        gboolean handled = FALSE;
        GuardedCall([&] {
            auto* undo = static_cast<EntryUndo*>(self);
            switch (ClassifyEditorKey(*event).kind) {
                case EditorKeyCommand::Kind::Undo:
                    undo->Undo();
                    handled = TRUE;
                    break;
                case EditorKeyCommand::Kind::Redo:
                    undo->Redo();
                    handled = TRUE;
                    break;
                default:
                    break;
            }
        });
        return handled;
    }

    static gboolean CloseStep(gpointer self) {
        GuardedCall([&] {
            auto* undo = static_cast<EntryUndo*>(self);
            undo->closeSource_ = 0;
            undo->CloseStep();
        });
        return FALSE;
    }
};

EntryUndo::EntryUndo(GtkWidget* entry) : entry_(entry) {
    g_object_add_weak_pointer(G_OBJECT(entry_), reinterpret_cast<gpointer*>(&entry_));
    g_signal_connect(entry_, "insert-text", G_CALLBACK(Signals::BeforeInsert), this);
    g_signal_connect_after(entry_, "insert-text", G_CALLBACK(Signals::AfterInsert), this);
    g_signal_connect(entry_, "delete-text", G_CALLBACK(Signals::DeleteText), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(Signals::KeyPress), this);
}

EntryUndo::~EntryUndo() {
    if (closeSource_ != 0) {
        g_source_remove(closeSource_);
    }
    if (entry_) {
        DisconnectHandlers(entry_, this);
        g_object_remove_weak_pointer(G_OBJECT(entry_), reinterpret_cast<gpointer*>(&entry_));
    }
}

// The edits made while one event is handled (a typed key replacing a
// selection, a spin step that first tidies the text) form one step, which
// closes before the next event is handled.
void EntryUndo::Record(TextEdit edit) {
    if (applying_) {
        return;
    }
    if (closeSource_ == 0) {
        stack_.BeginGroup();
        closeSource_ = g_idle_add_full(G_PRIORITY_HIGH, Signals::CloseStep, this, nullptr);
    }
    stack_.Record(std::move(edit));
}

void EntryUndo::CloseStep() {
    if (closeSource_ != 0) {
        g_source_remove(closeSource_);
        closeSource_ = 0;
    }
    stack_.EndGroup();
}

void EntryUndo::Undo() {
    CloseStep();
    if (gtk_editable_get_editable(GTK_EDITABLE(entry_)) && CanUndo()) {
        Apply(stack_.Undo(), true);
    }
}

void EntryUndo::Redo() {
    CloseStep();
    if (gtk_editable_get_editable(GTK_EDITABLE(entry_)) && CanRedo()) {
        Apply(stack_.Redo(), false);
    }
}

// The step is worked out on a copy of the text and set in one go, so the
// entry reports one change for it. Undoing reverts the edits last to first;
// redoing makes them again first to last. The cursor ends where the last edit
// left it. A step that does not fit the text (changed without the history
// hearing of it) leaves the text alone and drops the history, which could
// only undo into nonsense from there.
void EntryUndo::Apply(const std::vector<TextEdit>& edits, bool reverse) {
    std::string text = gtk_entry_get_text(GTK_ENTRY(entry_));
    int cursor = 0;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TextEdit& edit = reverse ? edits[edits.size() - 1 - i] : edits[i];
        const bool insert = (edit.kind == TextEdit::Kind::Insert) != reverse;
        const int count = CharCount(text);
        const int length = CharCount(edit.text);
        if ((insert ? edit.offset : edit.offset + length) > count || edit.offset < 0) {
            stack_.Clear();
            return;
        }
        const std::size_t at = ByteOffset(text, edit.offset);
        if (insert) {
            text.insert(at, edit.text);
            cursor = edit.offset + length;
        } else {
            if (text.compare(at, edit.text.size(), edit.text) != 0) {
                stack_.Clear();
                return;
            }
            text.erase(at, edit.text.size());
            cursor = edit.offset;
        }
    }
    applying_ = true;
    gtk_entry_set_text(GTK_ENTRY(entry_), text.c_str());
    applying_ = false;
    gtk_editable_set_position(GTK_EDITABLE(entry_), cursor);
}

}  // namespace gtkpp
