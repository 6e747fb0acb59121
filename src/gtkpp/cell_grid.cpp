// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the cell grid and moving its selection.
#include "gtkpp/cell_grid.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "gtkpp/builder.h"
#include "gtkpp/expose_cairo.h"
#include "gtkpp/g_object_ptr.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

constexpr Rgb kBackground{1.0, 1.0, 1.0};
constexpr Rgb kEmpty = kCellGridEmpty;
constexpr Rgb kGridLine{1.0, 1.0, 1.0};
constexpr Rgb kFrame{0.63, 0.63, 0.63};
constexpr Rgb kText{0.20, 0.20, 0.20};
constexpr Rgb kMark{0.15, 0.35, 0.85};
constexpr Rgb kSelection{0.0, 0.0, 0.0};
constexpr Rgb kCorner{0.0, 0.0, 0.0};
constexpr Rgb kCornerEdge{1.0, 1.0, 1.0};
// Pixels between the widest row label and the first column of cells.
constexpr double kLabelGap = 4;
// The horizontal distance between the diagonal lines of a hatched cell.
constexpr double kHatchStep = 4;

// CellAt returns this shared default cell for any place that has no data, so the reference it
// hands out stays valid.
const CellGrid::Cell kNoCell{};

gboolean OnExpose(GtkWidget*, GdkEventExpose* event, gpointer self) {
    GuardedCall([&] { static_cast<CellGrid*>(self)->Draw(*event); });
    return TRUE;
}

// Returns whether KeyPress used the key, so keys it leaves alone, such as Tab, go on to GTK's own
// handling.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    bool handled = false;
    GuardedCall([&] { handled = static_cast<CellGrid*>(self)->KeyPress(event->keyval); });
    return handled;
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    // Only the left button's single and double presses are taken. GTK sends GDK_BUTTON_PRESS
    // before GDK_2BUTTON_PRESS, so the first press selects the cell and the second activates it.
    if (event->button != 1 ||
        (event->type != GDK_BUTTON_PRESS && event->type != GDK_2BUTTON_PRESS)) {
        return FALSE;
    }
    // The focus is taken before the press is handled, so the selection is drawn with the thicker
    // focused line.
    gtk_widget_grab_focus(widget);
    GuardedCall([&] {
        static_cast<CellGrid*>(self)->ButtonPress(event->type == GDK_2BUTTON_PRESS, event->x,
                                                  event->y);
    });
    return TRUE;
}

gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                        gpointer self) {
    std::string text;
    GuardedCall([&] {
        auto* grid = static_cast<CellGrid*>(self);
        // A tooltip asked for from the keyboard has no pointer position, so it shows the selected
        // cell's text instead.
        if (keyboard) {
            text = grid->CellAt(grid->Selected()).text;
        } else {
            text = grid->TooltipAt(x, y);
        }
    });
    // Returning FALSE for an empty text shows no tooltip at all, rather than an empty box.
    if (text.empty()) {
        return FALSE;
    }
    gtk_tooltip_set_text(tooltip, text.c_str());
    return TRUE;
}

gboolean OnStyleSet(GtkWidget*, GtkStyle*, gpointer self) {
    // A new style can bring a new font, so the cached text sizes are dropped. Returning FALSE lets
    // other style-set handlers run too.
    GuardedCall([&] { static_cast<CellGrid*>(self)->FontChanged(); });
    return FALSE;
}

// The focus changes how the selection is drawn.
gboolean OnFocusChange(GtkWidget* widget, GdkEventFocus*, gpointer) {
    gtk_widget_queue_draw(widget);
    return FALSE;
}

// The corner's triangle of the cell at x, y, black edged in white so that it shows on any fill.
void DrawCorner(cairo_t* cr, CellGrid::Corner corner, double x, double y, double width,
                double height) {
    if (corner == CellGrid::Corner::None) {
        return;
    }
    // The size is half the shorter side, floored. For example, a cell 20 wide and 13 high gets a
    // triangle 6 pixels across, 2 pixels in from its top and right edges.
    const double size = std::floor(std::min(width, height) * 0.5);
    const double right = x + width - 2;
    const double top = y + 2;
    // Up puts the tip at the top with the base below; Down swaps the two, so the triangle points
    // downwards.
    const double tip = corner == CellGrid::Corner::Up ? top : top + size;
    const double base = corner == CellGrid::Corner::Up ? top + size : top;
    cairo_move_to(cr, right - size / 2, tip);
    cairo_line_to(cr, right, base);
    cairo_line_to(cr, right - size, base);
    cairo_close_path(cr);
    SetColour(cr, kCorner);
    cairo_fill_preserve(cr);
    SetColour(cr, kCornerEdge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

}  // namespace

CellGrid::CellGrid(GtkWidget* drawingArea) : Widget(drawingArea) {
    // A drawing area must be made focusable and must ask for key and button events, or these
    // handlers never receive them.
    gtk_widget_set_can_focus(drawingArea, TRUE);
    gtk_widget_add_events(drawingArea, GDK_KEY_PRESS_MASK | GDK_BUTTON_PRESS_MASK);
    gtk_widget_set_has_tooltip(drawingArea, TRUE);
    g_signal_connect(drawingArea, "expose-event", G_CALLBACK(OnExpose), this);
    g_signal_connect(drawingArea, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(drawingArea, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(drawingArea, "query-tooltip", G_CALLBACK(OnQueryTooltip), this);
    g_signal_connect(drawingArea, "focus-in-event", G_CALLBACK(OnFocusChange), this);
    g_signal_connect(drawingArea, "focus-out-event", G_CALLBACK(OnFocusChange), this);
    g_signal_connect(drawingArea, "style-set", G_CALLBACK(OnStyleSet), this);
}

CellGrid::CellGrid(const Builder& layout, const std::string& id) : CellGrid(layout.Widget(id)) {}

// Changing the shape drops the cells and the cached label widths. Select then clamps the old
// selection into the new shape, which can call OnSelect.
void CellGrid::SetShape(std::vector<std::string> rowLabels, int columns, int numberEvery) {
    rowLabels_ = std::move(rowLabels);
    textSizes_.reset();
    columns_ = std::max(1, columns);
    numberEvery_ = std::max(1, numberEvery);
    cells_.clear();
    Select(selected_);
    gtk_widget_queue_draw(Handle());
}

void CellGrid::SetCells(std::vector<Cell> cells) {
    cells_ = std::move(cells);
    gtk_widget_queue_draw(Handle());
}

const CellGrid::Cell& CellGrid::CellAt(Place place) const {
    // The index is only used after the checks pass. A place outside the shape, or past the end of
    // cells that were given too few, reads as kNoCell.
    const std::size_t index = static_cast<std::size_t>(place.row * columns_ + place.column);
    if (place.row < 0 || place.row >= Rows() || place.column < 0 || place.column >= columns_ ||
        index >= cells_.size()) {
        return kNoCell;
    }
    return cells_[index];
}

void CellGrid::SetMarkedColumn(std::optional<int> column) {
    markedColumn_ = column;
    gtk_widget_queue_draw(Handle());
}

void CellGrid::Select(Place place) {
    // Rows() - 1 is raised to 0, so clamp's upper bound never falls below its lower one. An arrow
    // pressed at an edge clamps back onto selected_ and returns without redrawing.
    place.row = std::clamp(place.row, 0, std::max(0, Rows() - 1));
    place.column = std::clamp(place.column, 0, columns_ - 1);
    if (place == selected_) {
        return;
    }
    selected_ = place;
    gtk_widget_queue_draw(Handle());
    // OnSelect runs only when the place really changed, after the redraw has been queued.
    if (OnSelect) {
        OnSelect();
    }
}

void CellGrid::SetDescription(const std::string& text) {
    SetAccessibleDescription(Handle(), text);
}

std::string CellGrid::Description() const {
    return AccessibleDescription(Handle());
}

void CellGrid::FontChanged() {
    textSizes_.reset();
    gtk_widget_queue_draw(Handle());
}

// Line height and widest label are measured once and kept until SetShape or a style change resets
// them. The layout holding "0" gives the line height.
const CellGrid::TextSizes& CellGrid::MeasuredText() const {
    if (textSizes_) {
        return *textSizes_;
    }
    const GObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(Handle(), "0"));
    TextSizes sizes;
    pango_layout_get_pixel_size(layout.get(), nullptr, &sizes.lineHeight);
    for (const std::string& label : rowLabels_) {
        int width = 0;
        pango_layout_set_text(layout.get(), label.c_str(), -1);
        pango_layout_get_pixel_size(layout.get(), &width, nullptr);
        sizes.widestLabel = std::max(sizes.widestLabel, width);
    }
    return textSizes_.emplace(sizes);
}

CellGrid::Geometry CellGrid::Measure() const {
    GtkAllocation box;
    gtk_widget_get_allocation(Handle(), &box);
    const TextSizes& text = MeasuredText();
    Geometry geometry;
    geometry.labelWidth = text.widestLabel + kLabelGap;
    // For example, a box 300 wide with labels 36 wide and 24 columns gives floor((300 - 40 - 1) /
    // 24) = 10 pixels per cell. One pixel is kept for the frame's right edge.
    geometry.cellWidth = std::floor((box.width - geometry.labelWidth - 1) / columns_);
    // The line height plus 2 pixels is kept below the grid for the column numbers. Rows is taken
    // as at least 1, so an empty grid does not divide by zero.
    geometry.cellHeight = std::floor((box.height - text.lineHeight - 2) / std::max(1, Rows()));
    return geometry;
}

std::optional<CellGrid::Place> CellGrid::PlaceAt(double x, double y) const {
    const Geometry g = Measure();
    // Points left of the cells or above them, and any point when the grid is too small to have
    // cells, give no place.
    if (x < g.labelWidth || y < 0 || g.cellWidth <= 0 || g.cellHeight <= 0) {
        return std::nullopt;
    }
    // Both offsets are non-negative here, so truncation acts as floor. Points past the last column
    // or row give no place.
    const int column = static_cast<int>((x - g.labelWidth) / g.cellWidth);
    const int row = static_cast<int>(y / g.cellHeight);
    if (column >= columns_ || row >= Rows()) {
        return std::nullopt;
    }
    return Place{row, column};
}

void CellGrid::CentreOf(Place place, double& x, double& y) const {
    const Geometry g = Measure();
    // Uses the same geometry as drawing and hit testing, so the centre matches the cell that
    // PlaceAt finds there.
    x = g.labelWidth + (place.column + 0.5) * g.cellWidth;
    y = (place.row + 0.5) * g.cellHeight;
}

std::string CellGrid::TooltipAt(double x, double y) const {
    const std::optional<Place> place = PlaceAt(x, y);
    return place ? CellAt(*place).text : "";
}

bool CellGrid::KeyPress(unsigned keyval) {
    Place place = selected_;
    // Arrows step one cell and leave the clamping to Select. Enter calls OnActivate without
    // moving, and any other key returns false.
    switch (keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            --place.column;
            break;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            ++place.column;
            break;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            --place.row;
            break;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            ++place.row;
            break;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            if (OnActivate) {
                OnActivate();
            }
            return true;
        default:
            return false;
    }
    Select(place);
    return true;
}

void CellGrid::ButtonPress(bool doubleClick, double x, double y) {
    const std::optional<Place> place = PlaceAt(x, y);
    if (!place) {
        return;
    }
    Select(*place);
    // Activation comes after Select, so OnActivate sees the clicked cell as the selection.
    if (doubleClick && OnActivate) {
        OnActivate();
    }
}

void CellGrid::Draw(const GdkEventExpose& event) {
    const ExposeCairo canvas(Handle(), event);
    const Geometry g = Measure();
    // The order matters: cells first, then frame and mark over them, then labels and numbers. The
    // selection comes last so that nothing covers it.
    DrawCells(canvas.get(), g);
    DrawFrameAndMark(canvas.get(), g);
    DrawLabelsAndNumbers(canvas.get(), g);
    DrawSelection(canvas.get(), g);
}

void CellGrid::DrawCells(cairo_t* cr, const Geometry& g) const {
    SetColour(cr, kBackground);
    cairo_rectangle(cr, g.labelWidth, 0, g.cellWidth * columns_, g.cellHeight * Rows());
    cairo_fill(cr);
    for (int row = 0; row < Rows(); ++row) {
        for (int column = 0; column < columns_; ++column) {
            const Cell& cell = CellAt({row, column});
            const double x = g.labelWidth + column * g.cellWidth;
            const double y = row * g.cellHeight;
            // Each cell is clipped to its own rectangle so that hatch lines and the corner stay
            // inside it; restore drops the clip again.
            cairo_save(cr);
            // The half-pixel inset and the one-pixel shrink leave a thin gap between neighbouring
            // cells, where the white background shows.
            cairo_rectangle(cr, x + 0.5, y + 0.5, g.cellWidth - 1, g.cellHeight - 1);
            cairo_clip_preserve(cr);
            // Solid cells take their own colour, and hatched cells start white and get lines in
            // their colour. Any other fill shows the empty colour.
            SetColour(cr, cell.fill == Fill::Solid     ? cell.colour
                          : cell.fill == Fill::Hatched ? kBackground
                                                       : kEmpty);
            cairo_fill(cr);
            if (cell.fill == Fill::Hatched) {
                SetColour(cr, cell.colour);
                cairo_set_line_width(cr, 1.5);
                // Each line rises cellHeight over cellHeight, at 45 degrees. Starting at
                // -cellHeight lets lines that begin left of the cell still cross its lower-left
                // part, and the clip trims them.
                for (double d = -g.cellHeight; d < g.cellWidth; d += kHatchStep) {
                    cairo_move_to(cr, x + d, y + g.cellHeight);
                    cairo_line_to(cr, x + d + g.cellHeight, y);
                }
                cairo_stroke(cr);
            }
            DrawCorner(cr, cell.corner, x, y, g.cellWidth, g.cellHeight);
            cairo_restore(cr);
        }
    }
}

void CellGrid::DrawFrameAndMark(cairo_t* cr, const Geometry& g) const {
    const double gridHeight = g.cellHeight * Rows();
    SetColour(cr, kFrame);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, g.labelWidth + 0.5, 0.5, g.cellWidth * columns_ - 1, gridHeight - 1);
    cairo_stroke(cr);
    // The mark is drawn only for a column inside the grid; an empty value or any other index draws
    // none.
    if (markedColumn_ && *markedColumn_ >= 0 && *markedColumn_ < columns_) {
        SetColour(cr, kMark);
        cairo_set_line_width(cr, 2.0);
        const double x = g.labelWidth + *markedColumn_ * g.cellWidth;
        cairo_rectangle(cr, x + 1, 1, g.cellWidth - 2, gridHeight - 2);
        cairo_stroke(cr);
    }
}

void CellGrid::DrawLabelsAndNumbers(cairo_t* cr, const Geometry& g) const {
    const GObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(Handle(), ""));
    const double gridHeight = g.cellHeight * Rows();
    const int lineHeight = MeasuredText().lineHeight;
    SetColour(cr, kText);
    for (int row = 0; row < Rows(); ++row) {
        pango_layout_set_text(layout.get(), rowLabels_[static_cast<std::size_t>(row)].c_str(), -1);
        // Each label is centred vertically in its row, using the cached line height.
        cairo_move_to(cr, 0, row * g.cellHeight + (g.cellHeight - lineHeight) / 2);
        pango_cairo_show_layout(cr, layout.get());
    }
    // Ticks go below the grid at columns 0, numberEvery_ and so on, floored plus 0.5 so that each
    // line is drawn sharp.
    for (int column = 0; column < columns_; column += numberEvery_) {
        const double x = std::floor(g.labelWidth + column * g.cellWidth) + 0.5;
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, x, gridHeight - 3);
        cairo_line_to(cr, x, gridHeight + 3);
        cairo_stroke(cr);
        const std::string number = std::to_string(column);
        pango_layout_set_text(layout.get(), number.c_str(), -1);
        cairo_move_to(cr, x + 1.5, gridHeight);
        pango_cairo_show_layout(cr, layout.get());
    }
}

void CellGrid::DrawSelection(cairo_t* cr, const Geometry& g) const {
    // With no rows there is no cell to frame, even though Select keeps the place at 0, 0.
    if (Rows() == 0) {
        return;
    }
    const double x = g.labelWidth + selected_.column * g.cellWidth;
    const double y = selected_.row * g.cellHeight;
    SetColour(cr, kSelection);
    // Thicker while the grid has the focus, so the keyboard's place is seen.
    cairo_set_line_width(cr, gtk_widget_has_focus(Handle()) ? 3.0 : 2.0);
    cairo_rectangle(cr, x + 1, y + 1, g.cellWidth - 2, g.cellHeight - 2);
    cairo_stroke(cr);
}

}  // namespace gtkpp
