// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor's left gutter, drawn in the text view's left border window: from left to right a
// bookmark column, the line numbers, a change bar for lines the user edited, a separator and a
// folding column (plain text has no folds, so the column shows the owner's line marks instead, a
// coloured dot per line that has one). It draws only the lines inside the exposed area, so a long
// text costs no more than a short one. It reads the bookmarks, changed lines and line marks but
// never changes them, and it does not handle clicks.
#pragma once

#include <functional>
#include <optional>

#include "gtkpp/colour.h"
#include "gtkpp/g_object_ptr.h"

typedef struct _GtkTextView GtkTextView;
typedef struct _GdkEventExpose GdkEventExpose;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace gtkpp {

class ChangedLines;
class Bookmarks;

class EditorGutter {
  public:
    // Column widths in pixels, after scaling.
    struct Widths {
        int bookmarks = 0;
        int numbers = 0;
        int changeBar = 0;
        int separator = 0;
        int folding = 0;
        int Total() const { return bookmarks + numbers + changeBar + separator + folding; }
    };

    EditorGutter(GtkTextView* view, const ChangedLines& changed, const Bookmarks& bookmarks);
    ~EditorGutter();
    EditorGutter(const EditorGutter&) = delete;
    EditorGutter& operator=(const EditorGutter&) = delete;

    // Scales the fixed column widths, once per change of screen resolution.
    void ScaleBy(double factor);
    // Re-measures the digits after the view's font changed and resizes the gutter. A font
    // already measured is not measured again, and a view that would not be shown with its
    // window is measured only when it is realized or its widths are asked for.
    void FontChanged();
    // Widens or narrows the line numbers when the line count needs another number of digits.
    void LineCountChanged(int lineCount);
    // Asks for the gutter to be drawn again (a mark moved or a line was edited).
    void Invalidate();
    // Draws the exposed part of the gutter; `lineCount` is the editor's count (0 shows no numbers).
    void Draw(const GdkEventExpose& event, int lineCount);

    Widths GetWidths();

    // The colour of a line's mark in the folding column, asked for each line drawn; none: no mark.
    std::function<std::optional<Rgb>(int line)> FoldingMark;

  private:
    Widths CurrentWidths() const;
    void Measure();
    void Resize();
    GObjectPtr<PangoLayout> NewLayout() const;

    GtkTextView* view_;
    const ChangedLines& changed_;
    const Bookmarks& bookmarks_;
    GObjectPtr<PangoContext> context_;
    PangoFontDescription* measuredFont_ = nullptr;
    double measuredResolution_ = 0;
    bool stale_ = true;
    double scale_ = 1.0;
    int digitWidth_ = 0;
    int digits_ = 2;
};

}  // namespace gtkpp
