// SPDX-License-Identifier: GPL-3.0-or-later
// BarChart: a small chart of bars drawn from a zero line, on a GtkDrawingArea of the layout. A bar
// may carry a thin line from a low to a high value; bars without a value leave their place empty;
// every n-th place is numbered below the chart. Its tooltip and its accessible description are one
// text that the owner gives, saying in words what the chart shows. It takes no focus and no input
// and knows nothing of what the values mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gtkpp/colour.h"
#include "gtkpp/widget.h"

typedef struct _GdkEventExpose GdkEventExpose;

namespace gtkpp {

class Builder;

class BarChart : public Widget {
  public:
    struct Bar {
        bool shown = false;  // false: an empty place
        double value = 0;
        Rgb colour;
        std::optional<double> low;  // with `high`: the thin line across the bar
        std::optional<double> high;
    };

    explicit BarChart(GtkWidget* drawingArea);
    BarChart(const Builder& layout, const std::string& id);

    // The bars from left to right; places 0, numberEvery, 2 * numberEvery ... are numbered.
    void SetBars(std::vector<Bar> bars, int numberEvery);
    const std::vector<Bar>& Bars() const { return bars_; }

    // The tooltip and the accessible description.
    void SetDescription(const std::string& text);
    std::string Description() const;

    // For GTK's signal trampoline only.
    void Draw(const GdkEventExpose& event);

  private:
    std::vector<Bar> bars_;
    int numberEvery_ = 1;
};

}  // namespace gtkpp
