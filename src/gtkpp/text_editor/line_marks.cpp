// SPDX-License-Identifier: GPL-3.0-or-later
// Line-bound marks of the text editor: change bar lines and bookmarks.
#include "gtkpp/text_editor/line_marks.h"

#include <gtk/gtk.h>

#include <stdexcept>
#include <vector>

namespace gtkpp {
namespace {

// Right gravity: text typed at the very start of a line pushes the mark along with the line's
// own text, so a line broken at its start keeps its mark on the part that moved down.
GtkTextMark* NewMarkAtLine(GtkTextBuffer* buffer, int line) {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_line(buffer, &iter, line);
    // Passing FALSE as left_gravity gives the right gravity described above; the mark has no name,
    // so only the returned pointer reaches it.
    return gtk_text_buffer_create_mark(buffer, nullptr, &iter, FALSE);
}

GtkTextIter LineStartOf(const GtkTextIter& at) {
    GtkTextIter start = at;
    gtk_text_iter_set_line_offset(&start, 0);
    return start;
}

// Copies the marks out of the list GTK returns and frees the list itself; the marks stay owned by
// the buffer.
std::vector<GtkTextMark*> MarksAt(const GtkTextIter& at) {
    GSList* list = gtk_text_iter_get_marks(&at);
    std::vector<GtkTextMark*> marks;
    for (GSList* item = list; item; item = item->next) {
        marks.push_back(static_cast<GtkTextMark*>(item->data));
    }
    g_slist_free(list);
    return marks;
}

void CheckNumber(int number) {
    if (number < 0 || number >= Bookmarks::kCount) {
        throw std::out_of_range("bookmark number out of range");
    }
}

}  // namespace

ChangedLines::~ChangedLines() {
    Clear();
}

// Puts one mark at the start of each line from first to last, skipping lines that already have
// one. The loop stops at the buffer's last line if last runs past it.
void ChangedLines::Mark(int first, int last) {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_line(buffer_, &iter, first);
    for (int line = first; line <= last; ++line) {
        if (!IsChangedAt(iter)) {
            marks_.insert(gtk_text_buffer_create_mark(buffer_, nullptr, &iter, FALSE));
        }
        if (!gtk_text_iter_forward_line(&iter)) {
            break;
        }
    }
}

bool ChangedLines::IsChanged(int line) const {
    // A line outside the buffer is reported as unchanged rather than being looked up.
    if (line < 0 || line >= gtk_text_buffer_get_line_count(buffer_)) {
        return false;
    }
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_line(buffer_, &iter, line);
    return IsChangedAt(iter);
}

bool ChangedLines::IsChangedAt(const GtkTextIter& lineStart) const {
    // With no marks of its own there is nothing to find, so the buffer's marks are not fetched.
    if (marks_.empty()) {
        return false;
    }
    for (GtkTextMark* mark : MarksAt(lineStart)) {
        if (IsOurs(mark)) {
            return true;
        }
    }
    return false;
}

void ChangedLines::Clear() {
    for (GtkTextMark* mark : marks_) {
        gtk_text_buffer_delete_mark(buffer_, mark);
    }
    marks_.clear();
}

// After an edit leaves marks mid-line, the first of them at `at` moves to the line's start and the
// rest are deleted. The first is deleted too when the start already has a mark, so each line keeps
// at most one.
void ChangedLines::SnapToLineStart(const GtkTextIter& at) {
    if (marks_.empty()) {
        return;
    }
    const GtkTextIter start = LineStartOf(at);
    // When `at` is the line start itself, the marks there are the line's own, so the first is kept
    // rather than counted as a duplicate.
    bool lineHasMark = !gtk_text_iter_equal(&start, &at) && IsChangedAt(start);
    for (GtkTextMark* mark : MarksAt(at)) {
        if (!IsOurs(mark)) {
            continue;
        }
        if (lineHasMark) {
            Delete(mark);
        } else {
            gtk_text_buffer_move_mark(buffer_, mark, &start);
            lineHasMark = true;
        }
    }
}

void ChangedLines::MoveMarksAt(const GtkTextIter& from, const GtkTextIter& to) {
    for (GtkTextMark* mark : MarksAt(from)) {
        if (IsOurs(mark)) {
            gtk_text_buffer_move_mark(buffer_, mark, &to);
        }
    }
}

void ChangedLines::Delete(GtkTextMark* mark) {
    // Removed from the set before GTK deletes it, so marks_ never holds a deleted mark.
    marks_.erase(mark);
    gtk_text_buffer_delete_mark(buffer_, mark);
}

Bookmarks::~Bookmarks() {
    Clear();
}

// A number has at most one mark. Toggling on the line it is already on removes it; on another line
// the mark is moved there.
void Bookmarks::Toggle(int number, int line) {
    CheckNumber(number);
    GtkTextMark*& mark = marks_[static_cast<std::size_t>(number)];
    if (mark && Line(number) == line) {
        gtk_text_buffer_delete_mark(buffer_, mark);
        mark = nullptr;
        return;
    }
    if (mark) {
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(buffer_, &iter, line);
        gtk_text_buffer_move_mark(buffer_, mark, &iter);
    } else {
        mark = NewMarkAtLine(buffer_, line);
    }
}

int Bookmarks::Line(int number) const {
    CheckNumber(number);
    GtkTextMark* mark = marks_[static_cast<std::size_t>(number)];
    if (!mark) {
        return -1;
    }
    GtkTextIter iter;
    // The line is read through the mark, so it follows edits above it.
    gtk_text_buffer_get_iter_at_mark(buffer_, &iter, mark);
    return gtk_text_iter_get_line(&iter);
}

std::array<int, Bookmarks::kCount> Bookmarks::Lines() const {
    std::array<int, kCount> lines{};
    for (int number = 0; number < kCount; ++number) {
        lines[static_cast<std::size_t>(number)] = Line(number);
    }
    return lines;
}

void Bookmarks::Clear() {
    for (GtkTextMark*& mark : marks_) {
        if (mark) {
            gtk_text_buffer_delete_mark(buffer_, mark);
            mark = nullptr;
        }
    }
}

void Bookmarks::SnapToLineStart(const GtkTextIter& at) {
    // A position already at a line's start needs no snapping.
    if (gtk_text_iter_starts_line(&at)) {
        return;
    }
    const GtkTextIter start = LineStartOf(at);
    MoveMarksAt(at, start);
}

void Bookmarks::MoveMarksAt(const GtkTextIter& from, const GtkTextIter& to) {
    for (GtkTextMark* mark : marks_) {
        if (!mark) {
            continue;
        }
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_mark(buffer_, &iter, mark);
        // Each set bookmark is compared by its buffer position, since bookmarks are not found
        // through the iterator's own mark list.
        if (gtk_text_iter_equal(&iter, &from)) {
            gtk_text_buffer_move_mark(buffer_, mark, &to);
        }
    }
}

}  // namespace gtkpp
