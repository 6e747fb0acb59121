// SPDX-License-Identifier: GPL-3.0-or-later
// CellGrid: a grid of coloured cells on a GtkDrawingArea of the layout, with a label before each
// row and numbers under every n-th column. A cell is empty (grey), filled with a colour, or
// hatched in one, and may carry a small triangle in its top right corner pointing up or down; one
// column may be marked and one cell is selected (outlined). It takes the
// focus: the arrow keys move the selection a cell at a time, stopping at the edges, a click selects
// a cell, and Enter or a double-click activates the selected one. The tooltip gives the text of
// the cell under the pointer, the accessible description is a text the owner gives. It knows
// nothing of what the cells mean.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtkpp/colour.h"
#include "gtkpp/widget.h"

typedef struct _GdkEventExpose GdkEventExpose;
typedef struct _cairo cairo_t;

namespace gtkpp {

// The colour of an empty cell, for the owner's legend.
inline constexpr Rgb kCellGridEmpty{0.86, 0.86, 0.86};

class Builder;

class CellGrid : public Widget {
  public:
    enum class Fill { Empty, Solid, Hatched };
    enum class Corner { None, Up, Down };
    struct Cell {
        Fill fill = Fill::Empty;
        Rgb colour;        // with Solid and Hatched
        std::string text;  // the tooltip
        Corner corner = Corner::None;
    };
    struct Place {
        int row = 0;
        int column = 0;
        bool operator==(const Place&) const = default;
    };

    explicit CellGrid(GtkWidget* drawingArea);
    CellGrid(const Builder& layout, const std::string& id);

    // One row per label, `columns` columns, columns 0, numberEvery, 2 * numberEvery ... numbered;
    // every cell empty.
    void SetShape(std::vector<std::string> rowLabels, int columns, int numberEvery);
    int Rows() const { return static_cast<int>(rowLabels_.size()); }
    int Columns() const { return columns_; }

    // The cells row by row; the cells not given are empty.
    void SetCells(std::vector<Cell> cells);
    const Cell& CellAt(Place place) const;

    // The column drawn marked; none when empty.
    void SetMarkedColumn(std::optional<int> column);
    std::optional<int> MarkedColumn() const { return markedColumn_; }

    // Selects the cell at `place`, held inside the grid; raises OnSelect when it moved.
    void Select(Place place);
    Place Selected() const { return selected_; }

    // The cell under x, y of the widget's own coordinates; none outside the cells.
    std::optional<Place> PlaceAt(double x, double y) const;
    // The centre of a cell in the widget's own coordinates, for a test's click.
    void CentreOf(Place place, double& x, double& y) const;

    // The accessible description.
    void SetDescription(const std::string& text);
    std::string Description() const;

    std::function<void()> OnSelect;    // the selected cell changed
    std::function<void()> OnActivate;  // Enter or a double-click on the selected cell

    // For GTK's signal trampolines only.
    void Draw(const GdkEventExpose& event);
    void FontChanged();
    bool KeyPress(unsigned keyval);
    void ButtonPress(bool doubleClick, double x, double y);
    std::string TooltipAt(double x, double y) const;

  private:
    struct Geometry {
        double labelWidth = 0;
        double cellWidth = 0;
        double cellHeight = 0;
    };
    // What the text takes in the widget's font: the widest row label and a line's height.
    struct TextSizes {
        int widestLabel = 0;
        int lineHeight = 0;
    };
    const TextSizes& MeasuredText() const;
    Geometry Measure() const;
    void DrawCells(cairo_t* cr, const Geometry& g) const;
    void DrawFrameAndMark(cairo_t* cr, const Geometry& g) const;
    void DrawLabelsAndNumbers(cairo_t* cr, const Geometry& g) const;
    void DrawSelection(cairo_t* cr, const Geometry& g) const;

    // Measured once per font and shape, not on every draw or hover.
    mutable std::optional<TextSizes> textSizes_;
    std::vector<std::string> rowLabels_;
    int columns_ = 1;
    int numberEvery_ = 1;
    std::vector<Cell> cells_;
    std::optional<int> markedColumn_;
    Place selected_;
};

}  // namespace gtkpp
