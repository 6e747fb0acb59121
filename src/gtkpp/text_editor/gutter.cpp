// SPDX-License-Identifier: GPL-3.0-or-later
// Layout and drawing of the text editor's left gutter.
#include "gtkpp/text_editor/gutter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "gtkpp/text_editor/font.h"
#include "gtkpp/text_editor/line_marks.h"
#include "gtkpp/widget.h"

namespace gtkpp {
namespace {

// Design widths at 96 pixels per inch.
constexpr int kBookmarkWidth = 24;
constexpr int kNumberPadding = 3;  // on each side of the line numbers
constexpr int kChangeBarWidth = 4;
constexpr int kSeparatorWidth = 2;
constexpr int kFoldingWidth = 10;
constexpr int kMinDigits = 2;

constexpr Rgb kBackground{0.94, 0.94, 0.94};
constexpr Rgb kNumber{0.35, 0.35, 0.35};
constexpr Rgb kChangeBar{0.96, 0.76, 0.07};
constexpr Rgb kSeparator{0.63, 0.63, 0.63};
constexpr Rgb kBookmarkFill{0.20, 0.40, 0.72};
constexpr Rgb kBookmarkEdge{0.10, 0.22, 0.45};
constexpr Rgb kBookmarkDigit{1.0, 1.0, 1.0};
constexpr double kMarkEdgeShade = 0.45;  // the mark's rim: its colour darkened

// Each call sets the colour and fills its own rectangle; cairo_fill clears the path, so the next
// call starts from an empty path.
void FillRect(cairo_t* cr, const Rgb& colour, int x, int y, int width, int height) {
    SetColour(cr, colour);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// Counts decimal digits by dividing by ten until the rest is under ten. For example, 1234 goes
// through 123, 12 and 1 and gives 4. A count of 7, 0 or below gives 1 digit, which is raised to
// kMinDigits.
int DigitsFor(int lineCount) {
    int digits = 1;
    for (int rest = lineCount; rest >= 10; rest /= 10) {
        ++digits;
    }
    return std::max(kMinDigits, digits);
}

// A dot in the middle of a column's part of a line, with a darker rim.
void DrawLineMark(cairo_t* cr, const Rgb& colour, int left, int width, int y, int height) {
    // The radius is half the shorter side less one pixel for the rim, but never under 2. A 10 wide
    // column on a 16 high line gives 4; a 4 high line gives 1, which is raised to 2.
    const double radius = std::max(2.0, std::min(width, height) / 2.0 - 1.0);
    cairo_new_sub_path(cr);  // no line from where the last text ended
    cairo_arc(cr, left + width / 2.0, y + height / 2.0, radius, 0, 2 * G_PI);
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    // cairo_fill_preserve kept the circle, so it is stroked again with each channel multiplied by
    // kMarkEdgeShade.
    SetColour(cr,
              {colour.r * kMarkEdgeShade, colour.g * kMarkEdgeShade, colour.b * kMarkEdgeShade});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The view's current font, read from its style; Measure and Draw copy it when they need to keep or
// change it.
const PangoFontDescription* ViewFont(GtkTextView* view) {
    return gtk_widget_get_style(GTK_WIDGET(view))->font_desc;
}

// Whether the view is shown once its window is: every container between them is visible.
bool ShownWithWindow(GtkWidget* view) {
    // Walks from the view up to its toplevel, and any hidden widget on the way means the view
    // would not show. A view with no toplevel above it counts as shown once the walk runs out of
    // parents.
    for (GtkWidget* widget = view; widget && !gtk_widget_is_toplevel(widget);
         widget = gtk_widget_get_parent(widget)) {
        if (!gtk_widget_get_visible(widget)) {
            return false;
        }
    }
    return true;
}

// Compared with the resolution last measured, so that FontChanged also notices a change of screen
// while the font stays the same.
double ScreenResolution(GtkTextView* view) {
    return pango_cairo_context_get_resolution(gtk_widget_get_pango_context(GTK_WIDGET(view)));
}

// Where in the border window a line starts, and the lines the exposed area covers.
struct VisibleLine {
    // At the line's start, where the change marks and bookmarks of that line sit.
    GtkTextIter start;
    // Zero-based; Draw shows it plus one.
    int line;
    // The line's top in the left border window's coordinates, so it can be drawn there directly.
    int y;
    int height;
};

// Converts the top and bottom of the exposed band to buffer coordinates, then visits lines from
// the one under the top. A line that starts above the area but reaches into it is still visited.
template <typename Visit>
void ForEachExposedLine(GtkTextView* view, const GdkRectangle& area, Visit visit) {
    int top = 0;
    int bottom = 0;
    // Only y matters here, so x is 0 and its result is dropped.
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_LEFT, 0, area.y, nullptr, &top);
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_LEFT, 0, area.y + area.height,
                                          nullptr, &bottom);
    VisibleLine visible{};
    gtk_text_view_get_line_at_y(view, &visible.start, top, nullptr);
    // The loop ends when the next line starts at or below the bottom, or when
    // gtk_text_iter_forward_line finds no further line.
    do {
        int bufferY = 0;
        gtk_text_view_get_line_yrange(view, &visible.start, &bufferY, &visible.height);
        if (bufferY >= bottom) {
            break;
        }
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_LEFT, 0, bufferY, nullptr,
                                              &visible.y);
        visible.line = gtk_text_iter_get_line(&visible.start);
        visit(visible);
    } while (gtk_text_iter_forward_line(&visible.start));
}

// Bookmark `digit` of a line in the bookmark column, `columnWidth` wide: a square with the digit
// on it, in `markFont` at the square's size.
void DrawBookmark(cairo_t* cr, PangoLayout* mark, PangoFontDescription* markFont, int columnWidth,
                  const VisibleLine& visible, char digit) {
    // The square is two pixels less than the line's height or six less than the column's width,
    // whichever is smaller, and at least 4. For example, a 24 column on an 18 high line gives
    // min(16, 24 - 6 = 18) = 16, placed at x 4.
    const int size = std::max(4, std::min(visible.height - 2, columnWidth - 6));
    const int x = (columnWidth - size) / 2;
    const int y = visible.y + (visible.height - size) / 2;
    // The edge square is filled first and the fill is drawn one pixel inside it, which leaves a
    // one pixel rim.
    FillRect(cr, kBookmarkEdge, x, y, size, size);
    FillRect(cr, kBookmarkFill, x + 1, y + 1, size - 2, size - 2);
    // The digit is 80% of the square; an absolute size is in Pango units, so a 16 pixel square
    // gives 12.8 pixels times PANGO_SCALE.
    pango_font_description_set_absolute_size(markFont, size * 0.8 * PANGO_SCALE);
    pango_layout_set_font_description(mark, markFont);
    // The single char is not null-terminated, so its length of 1 is passed explicitly.
    pango_layout_set_text(mark, &digit, 1);
    int digitWidth = 0;
    int digitHeight = 0;
    pango_layout_get_pixel_size(mark, &digitWidth, &digitHeight);
    SetColour(cr, kBookmarkDigit);
    cairo_move_to(cr, x + (size - digitWidth) / 2, y + (size - digitHeight) / 2);
    pango_cairo_show_layout(cr, mark);
}

}  // namespace

// digitWidth_ is still 0 here, so the first Resize gives the numbers column only its padding.
EditorGutter::EditorGutter(GtkTextView* view, const ChangedLines& changed,
                           const Bookmarks& bookmarks)
    : view_(view), changed_(changed), bookmarks_(bookmarks) {
    // The digits wait for the view's real font: a control is usually given its own font
    // right after it is made, and measuring the theme's first would be wasted.
    Resize();
}

// measuredFont_ is a copy owned by the gutter.
EditorGutter::~EditorGutter() {
    if (measuredFont_) {
        pango_font_description_free(measuredFont_);
    }
}

// Factors multiply into scale_, so 1.5 and then 2 give 3. Digit widths are measured at the
// screen's resolution and are not scaled here.
void EditorGutter::ScaleBy(double factor) {
    scale_ *= factor;
    Resize();
}

// Returns early only when nothing is pending and both font and resolution equal what was measured.
// A view that is neither realized nor would be shown stays stale until GetWidths measures it.
void EditorGutter::FontChanged() {
    if (!stale_ && pango_font_description_equal(measuredFont_, ViewFont(view_)) &&
        measuredResolution_ == ScreenResolution(view_)) {
        return;
    }
    stale_ = true;
    if (gtk_widget_get_realized(GTK_WIDGET(view_)) || ShownWithWindow(GTK_WIDGET(view_))) {
        Measure();
        Resize();
    }
}

// Uses a fresh crisp context so the measured widths match how the gutter draws. The widest of the
// ten digits sets the width of every digit slot, so any number fits its column.
void EditorGutter::Measure() {
    if (measuredFont_) {
        pango_font_description_free(measuredFont_);
    }
    measuredFont_ = pango_font_description_copy(ViewFont(view_));
    measuredResolution_ = ScreenResolution(view_);
    stale_ = false;
    context_ = NewCrispContext(GTK_WIDGET(view_));
    const GObjectPtr<PangoLayout> layout = NewLayout();
    digitWidth_ = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        pango_layout_set_text(layout.get(), &digit, 1);
        int width = 0;
        pango_layout_get_pixel_size(layout.get(), &width, nullptr);
        digitWidth_ = std::max(digitWidth_, width);
    }
}

// Resizes only when the digit count changes: going from 99 to 100 lines adds a digit, while going
// from 100 to 150 does not.
void EditorGutter::LineCountChanged(int lineCount) {
    const int digits = DigitsFor(lineCount);
    if (digits != digits_) {
        digits_ = digits;
        Resize();
    }
}

void EditorGutter::Invalidate() {
    // A null window means there is nothing to redraw yet.
    GdkWindow* window = gtk_text_view_get_window(view_, GTK_TEXT_WINDOW_LEFT);
    if (window) {
        gdk_window_invalidate_rect(window, nullptr, FALSE);
    }
}

// Measures first when a font change is pending, so the widths never come from an outdated font.
EditorGutter::Widths EditorGutter::GetWidths() {
    if (stale_) {
        Measure();
        Resize();
    }
    return CurrentWidths();
}

EditorGutter::Widths EditorGutter::CurrentWidths() const {
    Widths widths;
    widths.bookmarks = ScalePixels(kBookmarkWidth, scale_);
    // digits_ slots of the widest digit, plus the scaled padding on each side.
    widths.numbers = digits_ * digitWidth_ + 2 * ScalePixels(kNumberPadding, scale_);
    widths.changeBar = ScalePixels(kChangeBarWidth, scale_);
    widths.separator = ScalePixels(kSeparatorWidth, scale_);
    widths.folding = ScalePixels(kFoldingWidth, scale_);
    return widths;
}

void EditorGutter::Resize() {
    const int total = CurrentWidths().Total();
    if (gtk_text_view_get_border_window_size(view_, GTK_TEXT_WINDOW_LEFT) != total) {
        gtk_text_view_set_border_window_size(view_, GTK_TEXT_WINDOW_LEFT, total);
    }
    // The view's left margin gets the scaled separator width each time the gutter resizes.
    gtk_text_view_set_left_margin(view_, ScalePixels(kSeparatorWidth, scale_));
    Invalidate();
}

// Depends on context_, which only Measure sets; Draw calls GetWidths first, which measures while
// stale_ is still true from construction.
GObjectPtr<PangoLayout> EditorGutter::NewLayout() const {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), ViewFont(view_));
    return layout;
}

void EditorGutter::Draw(const GdkEventExpose& event, int lineCount) {
    const Widths widths = GetWidths();
    // Numbers are right-aligned one padding short of the change bar.
    const int numbersRight =
        widths.bookmarks + widths.numbers - ScalePixels(kNumberPadding, scale_);
    const int changeBarLeft = widths.bookmarks + widths.numbers;
    const int separatorLeft = changeBarLeft + widths.changeBar;
    const int foldingLeft = separatorLeft + widths.separator;

    cairo_t* cr = gdk_cairo_create(event.window);
    // Clips to the exposed region, so only damaged parts are painted.
    gdk_cairo_region(cr, event.region);
    cairo_clip(cr);
    const GdkRectangle& area = event.area;
    FillRect(cr, kBackground, area.x, area.y, area.width, area.height);
    // The background and separator are painted even for an empty text.
    FillRect(cr, kSeparator, separatorLeft, area.y, widths.separator, area.height);
    if (lineCount == 0) {
        cairo_destroy(cr);
        return;
    }

    const GObjectPtr<PangoLayout> numberLayout = NewLayout();
    const GObjectPtr<PangoLayout> markLayout = NewLayout();
    PangoLayout* number = numberLayout.get();
    PangoLayout* mark = markLayout.get();
    // A bold copy of the view's font for the bookmark digits; its size is set per square in
    // DrawBookmark, and it is freed at the end of Draw.
    PangoFontDescription* markFont = pango_font_description_copy(ViewFont(view_));
    pango_font_description_set_weight(markFont, PANGO_WEIGHT_BOLD);
    // Fetched once per draw rather than per line; the array index is the bookmark number, and -1
    // marks an unset one.
    const auto bookmarkLines = bookmarks_.Lines();

    ForEachExposedLine(view_, area, [&](const VisibleLine& visible) {
        const std::string text = std::to_string(visible.line + 1);
        pango_layout_set_text(number, text.c_str(), static_cast<int>(text.size()));
        int textWidth = 0;
        pango_layout_get_pixel_size(number, &textWidth, nullptr);
        SetColour(cr, kNumber);
        cairo_move_to(cr, numbersRight - textWidth, visible.y);
        pango_cairo_show_layout(cr, number);

        if (changed_.IsChangedAt(visible.start)) {
            FillRect(cr, kChangeBar, changeBarLeft, visible.y, widths.changeBar, visible.height);
        }
        if (FoldingMark) {
            if (const std::optional<Rgb> colour = FoldingMark(visible.line)) {
                DrawLineMark(cr, *colour, foldingLeft, widths.folding, visible.y, visible.height);
            }
        }

        // std::find takes the first match, so when two bookmarks share a line the lower number is
        // the one shown.
        const auto found = std::find(bookmarkLines.begin(), bookmarkLines.end(), visible.line);
        if (found != bookmarkLines.end()) {
            DrawBookmark(cr, mark, markFont, widths.bookmarks, visible,
                         static_cast<char>('0' + (found - bookmarkLines.begin())));
        }
    });

    pango_font_description_free(markFont);
    cairo_destroy(cr);
}

}  // namespace gtkpp
