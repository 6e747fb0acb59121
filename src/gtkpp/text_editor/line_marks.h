// SPDX-License-Identifier: GPL-3.0-or-later
// Marks that belong to lines of a text buffer rather than to characters: the editor's change bar
// (lines the user edited) and its ten numbered bookmarks. Each is a GtkTextMark at the start of
// its line, so it follows the line when text is inserted or deleted above it. The owner reports
// every edit (SnapToLineStart) so that marks an edit pushed into the middle of a line go back to
// its start. They do not draw anything and do not decide which edits count as the user's.
#pragma once

#include <array>
#include <unordered_set>

typedef struct _GtkTextBuffer GtkTextBuffer;
typedef struct _GtkTextMark GtkTextMark;
typedef struct _GtkTextIter GtkTextIter;

namespace gtkpp {

// Lines the user edited since the text was last loaded or emptied; at most one mark per line.
class ChangedLines {
  public:
    explicit ChangedLines(GtkTextBuffer* buffer) : buffer_(buffer) {}
    ~ChangedLines();
    ChangedLines(const ChangedLines&) = delete;
    ChangedLines& operator=(const ChangedLines&) = delete;

    // Marks the lines first to last, both included.
    void Mark(int first, int last);
    bool IsChanged(int line) const;
    // Same question for an iterator already at the start of a line, as the gutter has one.
    bool IsChangedAt(const GtkTextIter& lineStart) const;
    void Clear();
    // After an edit at `at`: marks sitting there move to the start of its line, one per line.
    void SnapToLineStart(const GtkTextIter& at);
    // Moves the marks sitting at `from` (e.g. the end, before text is appended there) to `to`.
    void MoveMarksAt(const GtkTextIter& from, const GtkTextIter& to);

  private:
    bool IsOurs(GtkTextMark* mark) const { return marks_.count(mark) != 0; }
    void Delete(GtkTextMark* mark);

    GtkTextBuffer* buffer_;
    std::unordered_set<GtkTextMark*> marks_;
};

// Bookmarks 0 to 9, each on one line or unset.
class Bookmarks {
  public:
    static constexpr int kCount = 10;

    explicit Bookmarks(GtkTextBuffer* buffer) : buffer_(buffer) {}
    ~Bookmarks();
    Bookmarks(const Bookmarks&) = delete;
    Bookmarks& operator=(const Bookmarks&) = delete;

    // Sets bookmark `number` on `line`, moving it there from another line; clears it when it is
    // already on `line`.
    void Toggle(int number, int line);
    // The line of bookmark `number`, or -1 when it is not set.
    int Line(int number) const;
    std::array<int, kCount> Lines() const;
    void Clear();
    void SnapToLineStart(const GtkTextIter& at);
    void MoveMarksAt(const GtkTextIter& from, const GtkTextIter& to);

  private:
    GtkTextBuffer* buffer_;
    std::array<GtkTextMark*, kCount> marks_{};
};

}  // namespace gtkpp
