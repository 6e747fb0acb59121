// SPDX-License-Identifier: GPL-3.0-or-later
// TextEditor: the programmer's-editor text control of our windows, a GtkTextView in a
// GtkScrolledWindow that the window's layout created.
//
// It adds to the view a line list in the manner of a programmer's editor (the text is its lines
// joined by "\n", an empty text has no lines), crisp fixed-pitch text, a left gutter (bookmarks,
// line numbers, change bar, separator, folding column), undo and redo of the user's edits, ten
// numbered bookmarks and a double-click event. It does not own the view or the scrolled window,
// does not read or write files and does not wrap long lines.
//
// Edits count as the user's when GTK makes them inside a user action (typing, Backspace, paste,
// cut, drag and drop) and when they come from Undo/Redo; only those are undoable and get a change
// bar. Clear and LoadLines replace the text: they forget the undo history, the change bars and the
// bookmarks. AppendLine keeps all three, as it only adds after everything they refer to. Any other
// program change of the buffer forgets the undo history, whose offsets it may have shifted.
//
// Every change of the text raises OnLinesEdited with the lines it replaced, so an owner that keeps
// something per line can follow the text without reading all of it again. The owner may mark
// lines in the folding column.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtkpp/g_object_ptr.h"
#include "gtkpp/text_editor/gutter.h"
#include "gtkpp/text_editor/undo.h"
#include "gtkpp/widget.h"

typedef struct _GtkTextView GtkTextView;
typedef struct _GtkTextBuffer GtkTextBuffer;
typedef struct _GtkTextIter GtkTextIter;

namespace gtkpp {

class Builder;
class ChangedLines;
class Bookmarks;

class TextEditor : public Widget {
  public:
    // Widget's handle is the scrolled window. Holds a reference on the view and its buffer so its
    // signal handlers can be disconnected safely in whichever order the window and this go.
    TextEditor(GtkWidget* scrolledWindow, GtkTextView* view);
    // The layout's scrolled window `id` and its view `id`View.
    TextEditor(const Builder& layout, const std::string& id);
    ~TextEditor() override;

    GtkTextView* View() const { return view_.get(); }

    // Empties the text, with the change bars and bookmarks; not undoable.
    void Clear();
    // Replaces the text by `lines`; not undoable. A line that is not valid UTF-8 is read as
    // Latin-1. A line holding line breaks becomes several lines.
    void LoadLines(const std::vector<std::string>& lines);
    // Adds a line at the end, like LoadLines does for each line; not a user edit. The caret and
    // selection stay where they are.
    void AppendLine(std::string_view line);

    // 0 when empty. GTK also ends a line at "\r" and U+2029, and so does this count.
    int LineCount() const;
    // Line `index` without its line break; throws std::out_of_range outside 0..LineCount()-1.
    std::string Line(int index) const;
    // The text of the line holding the caret; "" when there are no lines.
    std::string CaretLineText() const;
    int CaretLine() const;

    // Runs after the view has handled a double click with the first button: the first press has
    // moved the caret to the clicked line and the second has selected the word under the
    // pointer. It runs when that double click's button is released, after the view has ended its
    // word selection, so a dialog it opens does not leave the view selecting. A double click in
    // the gutter moves the caret to the start of the line beside the pointer first.
    std::function<void()> OnDoubleClick;

    // Lines first .. first + removed - 1 of the text before an edit are lines first .. first +
    // added - 1 after it.
    struct LineEdit {
        int first = 0;
        int removed = 0;
        int added = 0;
        bool operator==(const LineEdit&) const = default;
    };
    // Runs after each change of the text, by the user or the program (Clear and LoadLines replace
    // all lines, AppendLine adds lines at the end); LastLineEdit says which lines it changed.
    std::function<void()> OnLinesEdited;
    LineEdit LastLineEdit() const { return lastLineEdit_; }

    // The colour of a line's mark in the gutter's folding column, asked for each line drawn;
    // none: no mark. RedrawGutter after the marks changed.
    void SetFoldingMarks(std::function<std::optional<Rgb>(int line)> markOf);
    void RedrawGutter();

    // Scales position, size and font (as Widget does) and the gutter.
    void ScaleBy(double factor) override;
    // Name and id on the text view, which holds the text; the id also on the scrolled window.
    void SetAccessible(const std::string& name, const std::string& id) override;

    // The user's commands, also bound to keys (see keys.h).
    void Undo();
    void Redo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    // Sets bookmark `number` (0 to 9) on the caret's line, or clears it when it is already there.
    void ToggleBookmark(int number);
    // Moves the caret to the start of bookmark `number`'s line and scrolls it into view; does
    // nothing when the bookmark is not set.
    void GotoBookmark(int number);
    // The line of bookmark `number`, or -1 when it is not set.
    int BookmarkLine(int number) const;

    // Whether the user edited `line` since the text was last loaded or emptied.
    bool IsLineChanged(int line) const;
    EditorGutter::Widths GutterWidths() const;

  private:
    struct Signals;
    friend struct Signals;

    // The source of the buffer change now being made.
    enum class EditSource { User, Ours, Other };
    EditSource CurrentSource() const;

    void Connect(void* instance, const char* signal, void (*handler)(), bool after);
    void ReplaceText(const std::string& text, bool holdsEmptyLine);
    void ApplyUndoStep(const std::vector<TextEdit>& edits, bool reverse);
    void AfterUserOrOtherEdit(const GtkTextIter& at, int firstLine, int lastLine);
    void PlaceCaretAtLineUnder(int gutterY);
    void LinesEdited(int first, int removed);

    GObjectPtr<GtkTextView> view_;
    GObjectPtr<GtkTextBuffer> buffer_;
    std::unique_ptr<ChangedLines> changed_;
    std::unique_ptr<Bookmarks> bookmarks_;
    std::unique_ptr<EditorGutter> gutter_;
    UndoStack undo_;
    std::vector<std::pair<void*, unsigned long>> handlers_;
    bool ours_ = false;            // Clear, LoadLines or AppendLine is changing the buffer
    bool undoing_ = false;         // Undo or Redo is changing the buffer
    bool userAction_ = false;      // GTK is inside a user action on the buffer
    bool holdsEmptyLine_ = false;  // the empty buffer stands for one empty line, not none
    bool doubleClickPending_ = false;
    int knownLineCount_ = 0;  // LineCount() after the last change
    LineEdit lastLineEdit_;
    LineEdit pendingDelete_;  // lines of a deletion about to be made
};

}  // namespace gtkpp
