// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor control: line list, user edits, undo, bookmarks and double click on a
// GtkTextView.
#include "gtkpp/text_editor/text_editor.h"

#include <gtk/gtk.h>

#include <stdexcept>
#include <utility>

#include "gtkpp/builder.h"
#include "gtkpp/guarded_call.h"
#include "gtkpp/text_editor/font.h"
#include "gtkpp/text_editor/gutter.h"
#include "gtkpp/text_editor/keys.h"
#include "gtkpp/text_editor/line_marks.h"
#include "gtkpp/text_editor/text.h"

namespace gtkpp {
namespace {

// Sets a flag for the length of a scope.
class FlagScope {
  public:
    // Saves the old value and restores it rather than clearing it, so a nested scope leaves the
    // flag set until the outer one ends. The destructor also restores it when an exception leaves
    // the scope, as ApplyUndoStep's does.
    explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool before_;
};

GtkTextIter IterAtOffset(GtkTextBuffer* buffer, int offset) {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_offset(buffer, &iter, offset);
    return iter;
}

GtkTextIter IterAtMark(GtkTextBuffer* buffer, GtkTextMark* mark) {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_mark(buffer, &iter, mark);
    return iter;
}

GtkTextIter EndIter(GtkTextBuffer* buffer) {
    GtkTextIter iter;
    gtk_text_buffer_get_end_iter(buffer, &iter);
    return iter;
}

// Copies a string GTK allocated for the caller and frees it with g_free; a null result becomes "".
std::string TakeText(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

}  // namespace

// The C callbacks GTK calls; each runs its work through GuardedCall.
struct TextEditor::Signals {
    // Until end-user-action, userAction_ makes CurrentSource report User, and the undo stack
    // gathers every edit GTK makes in between into one group, so one paste is one undo step.
    static void BeginUserAction(GtkTextBuffer*, gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            editor->userAction_ = true;
            editor->undo_.BeginGroup();
        });
    }

    static void EndUserAction(GtkTextBuffer*, gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // The group ends before the flag drops.
            editor->undo_.EndGroup();
            editor->userAction_ = false;
        });
    }

    // Connected after the default handler: `end` points behind the inserted text.
    static void InsertedText(GtkTextBuffer* buffer, GtkTextIter* end, gchar* text, gint length,
                             gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // Edits made by Clear, LoadLines or AppendLine are handled by those methods
            // themselves.
            const EditSource source = editor->CurrentSource();
            if (source == EditSource::Ours) {
                return;
            }
            // `length` counts bytes, but offsets count characters. Inserting "héllo" (6 bytes, 5
            // characters) with `end` at offset 12 gives a start of 7.
            const int startOffset =
                gtk_text_iter_get_offset(end) - static_cast<int>(g_utf8_strlen(text, length));
            // Edits made by Undo or Redo come from the stack itself and must not be recorded
            // again. Any other program insertion shifts the recorded offsets, so the history is
            // dropped.
            if (source == EditSource::User && !editor->undoing_) {
                editor->undo_.Record({TextEdit::Kind::Insert, startOffset,
                                      std::string(text, static_cast<std::size_t>(length))});
            } else if (source == EditSource::Other) {
                editor->undo_.Clear();
            }
            const GtkTextIter start = IterAtOffset(buffer, startOffset);
            editor->AfterUserOrOtherEdit(*end, gtk_text_iter_get_line(&start),
                                         gtk_text_iter_get_line(end));
            // Text put into no lines at all makes lines; else it goes into one line.
            editor->LinesEdited(gtk_text_iter_get_line(&start),
                                editor->knownLineCount_ == 0 ? 0 : 1);
        });
    }

    // Connected before the default handler, while the text to delete is still there.
    static void DeletingRange(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end,
                              gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            const EditSource source = editor->CurrentSource();
            if (source != EditSource::Ours) {
                GtkTextIter from = *start;
                GtkTextIter to = *end;
                gtk_text_iter_order(&from, &to);
                const int first = gtk_text_iter_get_line(&from);
                editor->pendingDelete_ = {first, gtk_text_iter_get_line(&to) - first + 1, 0};
            }
            // The deleted text is read while it is still in the buffer; undoing the step inserts
            // it back at `from`'s offset.
            if (source == EditSource::User && !editor->undoing_) {
                GtkTextIter from = *start;
                GtkTextIter to = *end;
                gtk_text_iter_order(&from, &to);
                editor->undo_.Record(
                    {TextEdit::Kind::Delete, gtk_text_iter_get_offset(&from),
                     TakeText(gtk_text_buffer_get_slice(buffer, &from, &to, TRUE))});
            } else if (source == EditSource::Other) {
                editor->undo_.Clear();
            }
        });
    }

    // Connected after the default handler: both iterators point where the text was.
    static void DeletedRange(GtkTextBuffer*, GtkTextIter* start, GtkTextIter*, gpointer self) {
        // The lines around the deletion are now one line; for a user edit only that line gets a
        // change bar.
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            if (editor->CurrentSource() != EditSource::Ours) {
                const int line = gtk_text_iter_get_line(start);
                editor->AfterUserOrOtherEdit(*start, line, line);
                // With pendingDelete_ {2, 3} and the count falling from 10 to 8, LinesEdited
                // reports added 3 + 8 − 10 = 1.
                editor->LinesEdited(editor->pendingDelete_.first, editor->pendingDelete_.removed);
            }
        });
    }

    static void Changed(GtkTextBuffer*, gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // Once anything but Clear, LoadLines or AppendLine changes the buffer, an empty buffer
            // counts as no lines again.
            if (!editor->ours_) {
                editor->holdsEmptyLine_ = false;
            }
            // Runs for every change, including ours, so the gutter follows the line count.
            editor->gutter_->LineCountChanged(editor->LineCount());
            editor->gutter_->Invalidate();
        });
    }

    static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
        gboolean handled = FALSE;
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            const EditorKeyCommand command = ClassifyEditorKey(*event);
            using Kind = EditorKeyCommand::Kind;
            // For Kind::None the early return leaves `handled` FALSE, so the view handles the key
            // as usual. Every command returns TRUE so the view does not act on the key as well.
            switch (command.kind) {
                case Kind::None:
                    return;
                case Kind::Undo:
                    editor->Undo();
                    break;
                case Kind::Redo:
                    editor->Redo();
                    break;
                case Kind::ToggleBookmark:
                    editor->ToggleBookmark(command.bookmark);
                    break;
                case Kind::GotoBookmark:
                    editor->GotoBookmark(command.bookmark);
                    break;
            }
            handled = TRUE;
        });
        return handled;
    }

    static gboolean ButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            GtkTextView* view = editor->view_.get();
            const bool inEditor =
                event->window == gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT) ||
                event->window == gtk_text_view_get_window(view, GTK_TEXT_WINDOW_LEFT);
            // Recomputed on every press, so any later single press cancels a pending double click.
            editor->doubleClickPending_ =
                event->type == GDK_2BUTTON_PRESS && event->button == 1 && inEditor;
            // The view leaves the caret alone on a click in the gutter; the double click must
            // still act on the line under the pointer, not on wherever the caret stood.
            if (editor->doubleClickPending_ &&
                event->window == gtk_text_view_get_window(view, GTK_TEXT_WINDOW_LEFT)) {
                editor->PlaceCaretAtLineUnder(static_cast<int>(event->y));
            }
        });
        // Always FALSE, so the view still moves the caret and selects the word.
        return FALSE;
    }

    // The view's own release handling ends the word selection that the double press began; the
    // event runs after it, so the view is no longer selecting when the event opens a dialog.
    static gboolean ButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self) {
        gboolean handled = FALSE;
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // Other releases go to the view untouched.
            if (!editor->doubleClickPending_ || event->button != 1) {
                return;
            }
            editor->doubleClickPending_ = false;
            handled = TRUE;
            // Returning TRUE stops the signal before the view's class handler runs, so that
            // handler is called here directly, before OnDoubleClick, to end the word selection
            // first.
            GTK_WIDGET_GET_CLASS(widget)->button_release_event(widget, event);
            if (editor->OnDoubleClick) {
                editor->OnDoubleClick();
            }
        });
        return handled;
    }

    static gboolean Expose(GtkWidget*, GdkEventExpose* event, gpointer self) {
        gboolean handled = FALSE;
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // Only the left window is the gutter. Returning TRUE there keeps the view from drawing
            // over it; other windows return FALSE and the view draws them.
            if (event->window ==
                gtk_text_view_get_window(editor->view_.get(), GTK_TEXT_WINDOW_LEFT)) {
                editor->gutter_->Draw(*event, editor->LineCount());
                handled = TRUE;
            }
        });
        return handled;
    }

    // The view makes new Pango contexts when it is realized and when its style changes.
    static void Restyled(GtkWidget*, gpointer self) {
        GuardedCall([&] {
            auto* editor = static_cast<TextEditor*>(self);
            // The new Pango contexts need the crisp settings again, and the gutter must measure
            // with the new font.
            MakeTextViewCrisp(editor->view_.get());
            editor->gutter_->FontChanged();
        });
    }

    // Adapts style-set's extra GtkStyle argument to Restyled.
    static void StyleSet(GtkWidget* widget, GtkStyle*, gpointer self) { Restyled(widget, self); }
};

// The scrolled window is named `id` and the view `id` followed by "View".
TextEditor::TextEditor(const Builder& layout, const std::string& id)
    : TextEditor(layout.Widget(id), GTK_TEXT_VIEW(layout.Widget(id + "View"))) {}

// Members are built in declaration order, so changed_ and bookmarks_ exist before gutter_ is given
// references to them.
TextEditor::TextEditor(GtkWidget* scrolledWindow, GtkTextView* view)
    : Widget(scrolledWindow),
      view_(GObjectPtr<GtkTextView>::Ref(view)),
      buffer_(GObjectPtr<GtkTextBuffer>::Ref(gtk_text_view_get_buffer(view))),
      changed_(std::make_unique<ChangedLines>(buffer_.get())),
      bookmarks_(std::make_unique<Bookmarks>(buffer_.get())),
      gutter_(std::make_unique<EditorGutter>(view_.get(), *changed_, *bookmarks_)) {
    MakeTextViewCrisp(view_.get());
    using Callback = void (*)();
    // GObject takes every handler as a plain function pointer; GTK calls each one with the
    // signature of its signal.
    Connect(buffer_.get(), "begin-user-action",
            reinterpret_cast<Callback>(Signals::BeginUserAction), false);
    Connect(buffer_.get(), "end-user-action", reinterpret_cast<Callback>(Signals::EndUserAction),
            false);
    // Both delete-range handlers are needed: DeletingRange runs before the default handler and can
    // still read the text, and DeletedRange runs after it and sees the result.
    Connect(buffer_.get(), "insert-text", reinterpret_cast<Callback>(Signals::InsertedText), true);
    Connect(buffer_.get(), "delete-range", reinterpret_cast<Callback>(Signals::DeletingRange),
            false);
    Connect(buffer_.get(), "delete-range", reinterpret_cast<Callback>(Signals::DeletedRange), true);
    Connect(buffer_.get(), "changed", reinterpret_cast<Callback>(Signals::Changed), false);
    Connect(view_.get(), "key-press-event", reinterpret_cast<Callback>(Signals::KeyPress), false);
    Connect(view_.get(), "button-press-event", reinterpret_cast<Callback>(Signals::ButtonPress),
            false);
    Connect(view_.get(), "button-release-event", reinterpret_cast<Callback>(Signals::ButtonRelease),
            false);
    Connect(view_.get(), "expose-event", reinterpret_cast<Callback>(Signals::Expose), false);
    Connect(view_.get(), "realize", reinterpret_cast<Callback>(Signals::Restyled), true);
    Connect(view_.get(), "style-set", reinterpret_cast<Callback>(Signals::StyleSet), true);
}

// The held references can keep the view and buffer alive after this object, and any handler left
// connected would be called with a dangling `this`.
TextEditor::~TextEditor() {
    // A destroyed view has already dropped its handlers.
    for (const auto& [instance, id] : handlers_) {
        if (g_signal_handler_is_connected(instance, id)) {
            g_signal_handler_disconnect(instance, id);
        }
    }
    // Gutter first, as it was built from references to the other two. All three go while buffer_
    // still holds the buffer they were made with.
    gutter_.reset();
    bookmarks_.reset();
    changed_.reset();
}

// Each handler gets `this` as user data with no destroy notify. The instance and id are kept for
// the destructor.
void TextEditor::Connect(void* instance, const char* signal, void (*handler)(), bool after) {
    const gulong id =
        g_signal_connect_data(instance, signal, handler, this, nullptr,
                              after ? G_CONNECT_AFTER : static_cast<GConnectFlags>(0));
    handlers_.emplace_back(instance, id);
}

TextEditor::EditSource TextEditor::CurrentSource() const {
    // Ours outranks the other flags, so a program change made during a user action or an undo is
    // still ours.
    if (ours_) {
        return EditSource::Ours;
    }
    if (undoing_ || userAction_) {
        return EditSource::User;
    }
    return EditSource::Other;
}

void TextEditor::AfterUserOrOtherEdit(const GtkTextIter& at, int firstLine, int lastLine) {
    // Marks that the edit pushed into the middle of a line are first put back at its start; only
    // then are user-edited lines marked.
    changed_->SnapToLineStart(at);
    bookmarks_->SnapToLineStart(at);
    if (CurrentSource() == EditSource::User) {
        changed_->Mark(firstLine, lastLine);
    }
    gutter_->Invalidate();
}

void TextEditor::LinesEdited(int first, int removed) {
    const int count = LineCount();
    // added = removed + new count − old count. Replacing 5 lines by 3 calls LinesEdited(0, 5) and
    // gives {0, 5, 3}. Appending one line to 4 gives {4, 0, 1}.
    lastLineEdit_ = {first, removed, removed + count - knownLineCount_};
    knownLineCount_ = count;
    if (OnLinesEdited) {
        OnLinesEdited();
    }
}

void TextEditor::SetFoldingMarks(std::function<std::optional<Rgb>(int line)> markOf) {
    // Redraws at once so the new marks show.
    gutter_->FoldingMark = std::move(markOf);
    gutter_->Invalidate();
}

void TextEditor::RedrawGutter() {
    gutter_->Invalidate();
}

void TextEditor::Clear() {
    // Without the empty-line flag an empty buffer counts as no lines.
    ReplaceText(std::string(), false);
}

void TextEditor::LoadLines(const std::vector<std::string>& lines) {
    const std::string text = JoinEditorLines(lines);
    // A single empty line joins to "", and the flag makes that one line instead of none. Two empty
    // lines join to "\n", which GTK counts as two lines.
    ReplaceText(text, lines.size() == 1 && text.empty());
}

void TextEditor::ReplaceText(const std::string& text, bool holdsEmptyLine) {
    {
        // With ours_ set, the handlers skip undo, change bars and mark snapping, and Changed
        // leaves holdsEmptyLine_ alone. Marks and history go because their lines and offsets no
        // longer mean anything.
        FlagScope scope(ours_);
        changed_->Clear();
        bookmarks_->Clear();
        undo_.Clear();
        gtk_text_buffer_set_text(buffer_.get(), text.data(), static_cast<gint>(text.size()));
        // Set only after set_text, so the Changed signal during set_text saw the previous flag.
        // That is why the gutter is told the line count again after the scope.
        holdsEmptyLine_ = holdsEmptyLine;
        GtkTextIter start;
        gtk_text_buffer_get_start_iter(buffer_.get(), &start);
        gtk_text_buffer_place_cursor(buffer_.get(), &start);
    }
    gtk_text_view_scroll_mark_onscreen(view_.get(), gtk_text_buffer_get_insert(buffer_.get()));
    gutter_->LineCountChanged(LineCount());
    gutter_->Invalidate();
    LinesEdited(0, knownLineCount_);
}

void TextEditor::AppendLine(std::string_view line) {
    std::string text = EditorText(line);
    // An empty buffer holding one empty line already has a line, so a break is put in front:
    // LoadLines of one empty line followed by AppendLine("x") gives "\nx", two lines.
    const bool first = LineCount() == 0;
    if (!first) {
        text.insert(text.begin(), '\n');
    }
    GtkTextIter end = EndIter(buffer_.get());
    // Inserting invalidates iterators, so the old end is kept as an offset and rebuilt after the
    // insert.
    const int oldEndOffset = gtk_text_iter_get_offset(&end);
    {
        FlagScope scope(ours_);
        gtk_text_buffer_insert(buffer_.get(), &end, text.data(), static_cast<gint>(text.size()));
        // Appending "" to no lines makes one empty line. Once the buffer has text the flag does
        // not matter.
        holdsEmptyLine_ = first && text.empty();

        // Marks at the old end have right gravity and went along with the new text; put them
        // back so the caret, a selection, bookmarks and change bars keep their lines.
        const GtkTextIter newEnd = EndIter(buffer_.get());
        const GtkTextIter oldEnd = IterAtOffset(buffer_.get(), oldEndOffset);
        GtkTextIter caret = IterAtMark(buffer_.get(), gtk_text_buffer_get_insert(buffer_.get()));
        GtkTextIter bound =
            IterAtMark(buffer_.get(), gtk_text_buffer_get_selection_bound(buffer_.get()));
        // The caret or bound can be at the new end only if it stood at the old end. One call to
        // select_range moves whichever of the two did, back to the old end, and keeps the other
        // where it was.
        const bool caretMoved = gtk_text_iter_equal(&caret, &newEnd);
        const bool boundMoved = gtk_text_iter_equal(&bound, &newEnd);
        if (caretMoved || boundMoved) {
            gtk_text_buffer_select_range(buffer_.get(), caretMoved ? &oldEnd : &caret,
                                         boundMoved ? &oldEnd : &bound);
        }
        changed_->MoveMarksAt(newEnd, oldEnd);
        bookmarks_->MoveMarksAt(newEnd, oldEnd);
    }
    gutter_->LineCountChanged(LineCount());
    LinesEdited(knownLineCount_, 0);
}

int TextEditor::LineCount() const {
    // GTK reports at least one line even for an empty buffer, so emptiness is decided here. "a\n"
    // counts as two lines.
    if (gtk_text_buffer_get_char_count(buffer_.get()) == 0) {
        return holdsEmptyLine_ ? 1 : 0;
    }
    return gtk_text_buffer_get_line_count(buffer_.get());
}

std::string TextEditor::Line(int index) const {
    if (index < 0 || index >= LineCount()) {
        throw std::out_of_range("line index " + std::to_string(index) + " out of range");
    }
    GtkTextIter start;
    gtk_text_buffer_get_iter_at_line(buffer_.get(), &start, index);
    GtkTextIter end = start;
    // forward_to_line_end on an iterator already at a line's end moves on to the next line's end,
    // so an empty line must not be moved.
    if (!gtk_text_iter_ends_line(&end)) {
        gtk_text_iter_forward_to_line_end(&end);
    }
    return TakeText(gtk_text_buffer_get_text(buffer_.get(), &start, &end, TRUE));
}

int TextEditor::CaretLine() const {
    const GtkTextIter caret = IterAtMark(buffer_.get(), gtk_text_buffer_get_insert(buffer_.get()));
    return gtk_text_iter_get_line(&caret);
}

std::string TextEditor::CaretLineText() const {
    // With no lines CaretLine is still 0, and Line(0) would throw.
    if (LineCount() == 0) {
        return std::string();
    }
    return Line(CaretLine());
}

void TextEditor::ScaleBy(double factor) {
    Widget::ScaleBy(factor);
    gutter_->ScaleBy(factor);
}

void TextEditor::SetAccessible(const std::string& name, const std::string& id) {
    // The scrolled window gets only the id; the name goes to the view.
    Widget::SetAccessible(std::string(), id);
    SetWidgetAccessible(GTK_WIDGET(view_.get()), name, id);
}

void TextEditor::Undo() {
    // Does nothing on a read-only view or an empty history. A mismatch found by ApplyUndoStep
    // propagates as std::logic_error.
    if (gtk_text_view_get_editable(view_.get()) && CanUndo()) {
        ApplyUndoStep(undo_.Undo(), true);
    }
}

void TextEditor::Redo() {
    if (gtk_text_view_get_editable(view_.get()) && CanRedo()) {
        ApplyUndoStep(undo_.Redo(), false);
    }
}

// Reverting a step undoes its edits last to first, each the other way round; redoing makes them
// again first to last. The caret ends where the last edit left it.
void TextEditor::ApplyUndoStep(const std::vector<TextEdit>& edits, bool reverse) {
    // undoing_ makes these edits count as the user's, so they get change bars and mark snapping,
    // but the insert and delete handlers do not record them.
    FlagScope scope(undoing_);
    GtkTextIter caret;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TextEdit& edit = reverse ? edits[edits.size() - 1 - i] : edits[i];
        // Undoing an insertion deletes and undoing a deletion inserts; redoing repeats the
        // recorded kind.
        const bool insert = (edit.kind == TextEdit::Kind::Insert) != reverse;
        const int count = gtk_text_buffer_get_char_count(buffer_.get());
        const int length = CharCount(edit.text);
        // An insertion needs its offset inside the text and a deletion needs its end inside it. A
        // deletion also needs the text still there to equal the recorded text. Otherwise the
        // history cannot be trusted to match the buffer and is dropped.
        const int limit = insert ? edit.offset : edit.offset + length;
        GtkTextIter start = IterAtOffset(buffer_.get(), edit.offset);
        GtkTextIter end = IterAtOffset(buffer_.get(), edit.offset + length);
        if (limit > count || (!insert && TakeText(gtk_text_buffer_get_slice(
                                             buffer_.get(), &start, &end, TRUE)) != edit.text)) {
            undo_.Clear();
            throw std::logic_error("The undo history does not match the text");
        }
        if (insert) {
            gtk_text_buffer_insert(buffer_.get(), &start, edit.text.data(),
                                   static_cast<gint>(edit.text.size()));
        } else {
            gtk_text_buffer_delete(buffer_.get(), &start, &end);
        }
        // GTK moves `start` behind inserted text, or to where deleted text was, so the caret ends
        // after the last edit.
        caret = start;
    }
    gtk_text_buffer_place_cursor(buffer_.get(), &caret);
    gtk_text_view_scroll_mark_onscreen(view_.get(), gtk_text_buffer_get_insert(buffer_.get()));
}

void TextEditor::PlaceCaretAtLineUnder(int gutterY) {
    int bufferY = 0;
    // The click's y is in gutter window coordinates; the text uses buffer coordinates, and x does
    // not matter for finding the line.
    gtk_text_view_window_to_buffer_coords(view_.get(), GTK_TEXT_WINDOW_LEFT, 0, gutterY, nullptr,
                                          &bufferY);
    GtkTextIter line;
    gtk_text_view_get_line_at_y(view_.get(), &line, bufferY, nullptr);
    gtk_text_buffer_place_cursor(buffer_.get(), &line);
}

void TextEditor::ToggleBookmark(int number) {
    bookmarks_->Toggle(number, CaretLine());
    // Redraws so the bookmark column shows the change.
    gutter_->Invalidate();
}

void TextEditor::GotoBookmark(int number) {
    const int line = bookmarks_->Line(number);
    // -1 means the bookmark is not set.
    if (line < 0) {
        return;
    }
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_line(buffer_.get(), &iter, line);
    gtk_text_buffer_place_cursor(buffer_.get(), &iter);
    gtk_text_view_scroll_mark_onscreen(view_.get(), gtk_text_buffer_get_insert(buffer_.get()));
}

int TextEditor::BookmarkLine(int number) const {
    return bookmarks_->Line(number);
}

bool TextEditor::IsLineChanged(int line) const {
    return changed_->IsChanged(line);
}

EditorGutter::Widths TextEditor::GutterWidths() const {
    return gutter_->GetWidths();
}

}  // namespace gtkpp
