// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the bar chart and giving it its words.
#include "gtkpp/bar_chart.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gtkpp/builder.h"
#include "gtkpp/expose_cairo.h"
#include "gtkpp/g_object_ptr.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

constexpr Rgb kBackground{1.0, 1.0, 1.0};
constexpr Rgb kFrame{0.63, 0.63, 0.63};
constexpr Rgb kZeroLine{0.20, 0.20, 0.20};
constexpr Rgb kSpreadLine{0.10, 0.10, 0.10};
constexpr Rgb kNumber{0.35, 0.35, 0.35};
// A chart of small values still spans this much, so that a bar of 1 does not fill it.
constexpr double kLeastSpan = 12;

// Draw runs inside GuardedCall, and TRUE tells GTK that the exposure has been drawn here.
gboolean OnExpose(GtkWidget*, GdkEventExpose* event, gpointer self) {
    GuardedCall([&] { static_cast<BarChart*>(self)->Draw(*event); });
    return TRUE;
}

// Where a value lies on the chart: the values' range, at least kLeastSpan, over the plot's height.
struct Scale {
    double top = 0;
    double bottom = 0;
    double inner = 0;  // the plot's height within its frame
    // Maps top to y 1 and bottom to 1 + inner, inside the one-pixel frame. For example, with top
    // 12, bottom 0 and inner 98, the value 6 lands at 1 + 6 / 12 * 98 = 50.
    double YOf(double value) const { return 1 + (top - value) / (top - bottom) * inner; }
};

Scale ScaleOf(const std::vector<BarChart::Bar>& bars, double plotHeight) {
    // Both ends start at 0, so the zero line always lies within the range, even when every value
    // is positive or every value is negative.
    Scale scale;
    for (const BarChart::Bar& bar : bars) {
        if (bar.shown) {
            // Only shown bars count. Low and high widen the range only when they are present; a
            // bar without them counts by its value alone.
            scale.top = std::max({scale.top, bar.value, bar.high.value_or(bar.value)});
            scale.bottom = std::min({scale.bottom, bar.value, bar.low.value_or(bar.value)});
        }
    }
    // Values 3 and 5 give top 5 and bottom 0, a span of 5, so top becomes 12. Values -3 and -5
    // give top 0 and bottom -5, so bottom becomes -12. Values -2 and 3 give top -2 + 12 = 10.
    if (scale.top - scale.bottom < kLeastSpan) {
        // Grow the way the values lie: downwards when all are below zero.
        if (scale.top == 0 && scale.bottom < 0) {
            scale.bottom = scale.top - kLeastSpan;
        } else {
            scale.top = scale.bottom + kLeastSpan;
        }
    }
    // Two pixels go to the frame's top and bottom lines, which matches the 1 + offset in YOf.
    scale.inner = plotHeight - 2;
    return scale;
}

// Each shown bar in its slot, `slot` pixels wide, with its line from low to high.
void DrawBars(cairo_t* cr, const std::vector<BarChart::Bar>& bars, double slot,
              const Scale& scale) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarChart::Bar& bar = bars[i];
        if (!bar.shown) {
            continue;
        }
        // Flooring the slot edges keeps bars on whole pixels, with one pixel left free on each
        // side. For example, slot 10.5 at i 1 gives left 11 and right 20.
        const double left = std::floor(slot * static_cast<double>(i)) + 1;
        const double right = std::floor(slot * static_cast<double>(i + 1)) - 1;
        const double y0 = scale.YOf(0);
        const double y1 = scale.YOf(bar.value);
        SetColour(cr, bar.colour);
        // A bar of 0 is still seen, as a line on the zero line.
        cairo_rectangle(cr, left, std::min(y0, y1) - (y0 == y1 ? 1 : 0), right - left,
                        std::max(2.0, std::abs(y1 - y0)));
        cairo_fill(cr);
        // The spread line is drawn only when both ends are set; a single end still widened the
        // scale in ScaleOf but draws nothing.
        if (bar.low && bar.high) {
            SetColour(cr, kSpreadLine);
            cairo_set_line_width(cr, 1.0);
            // The + 0.5 puts the one-pixel line on a pixel centre, so it is drawn sharp and not
            // smeared over two columns.
            const double middle = std::floor((left + right) / 2) + 0.5;
            cairo_move_to(cr, middle, scale.YOf(*bar.high));
            cairo_line_to(cr, middle, scale.YOf(*bar.low));
            cairo_stroke(cr);
        }
    }
}

}  // namespace

BarChart::BarChart(GtkWidget* drawingArea) : Widget(drawingArea) {
    gtk_widget_set_can_focus(drawingArea, FALSE);
    g_signal_connect(drawingArea, "expose-event", G_CALLBACK(OnExpose), this);
}

BarChart::BarChart(const Builder& layout, const std::string& id) : BarChart(layout.Widget(id)) {}

void BarChart::SetBars(std::vector<Bar> bars, int numberEvery) {
    bars_ = std::move(bars);
    // This is raised to at least 1, so the numbering loop in Draw always moves forward.
    numberEvery_ = std::max(1, numberEvery);
    gtk_widget_queue_draw(Handle());
}

void BarChart::SetDescription(const std::string& text) {
    SetTooltip(text);
    SetAccessibleDescription(Handle(), text);
}

std::string BarChart::Description() const {
    return AccessibleDescription(Handle());
}

// The steps run in order: white plot, bars, zero line over the bars, frame, then the numbered
// ticks in the strip below the plot.
void BarChart::Draw(const GdkEventExpose& event) {
    GtkWidget* widget = Handle();
    const ExposeCairo canvas(widget, event);
    cairo_t* cr = canvas.get();

    // A layout holding "0" measures the height of the number strip kept free under the plot; the
    // same layout then draws each number.
    const GObjectPtr<PangoLayout> numbers(gtk_widget_create_pango_layout(widget, "0"));
    int numberHeight = 0;
    pango_layout_get_pixel_size(numbers.get(), nullptr, &numberHeight);
    const double width = canvas.Width();
    // At least 4 pixels, so the scale's inner height of plotHeight - 2 stays positive even in a
    // tiny widget.
    const double plotHeight = std::max(4, canvas.Height() - numberHeight - 1);

    SetColour(cr, kBackground);
    cairo_rectangle(cr, 0, 0, width, plotHeight);
    cairo_fill(cr);

    const Scale scale = ScaleOf(bars_, plotHeight);
    // With no bars the slot is the whole width, which avoids a division by zero; the numbering
    // loop then draws nothing.
    const double slot = bars_.empty() ? width : width / static_cast<double>(bars_.size());
    DrawBars(cr, bars_, slot, scale);

    SetColour(cr, kZeroLine);
    cairo_set_line_width(cr, 1.0);
    // Flooring plus 0.5 puts the zero line on a pixel centre, in the same row that YOf(0) gave the
    // bars' bases.
    cairo_move_to(cr, 0, std::floor(scale.YOf(0)) + 0.5);
    cairo_line_to(cr, width, std::floor(scale.YOf(0)) + 0.5);
    cairo_stroke(cr);
    SetColour(cr, kFrame);
    cairo_rectangle(cr, 0.5, 0.5, width - 1, plotHeight - 1);
    cairo_stroke(cr);

    SetColour(cr, kNumber);
    // Ticks and numbers go at places 0, numberEvery_, 2 * numberEvery_ and so on, each starting at
    // the left edge of its slot, whether or not that bar is shown.
    for (std::size_t i = 0; i < bars_.size(); i += static_cast<std::size_t>(numberEvery_)) {
        const double left = std::floor(slot * static_cast<double>(i));
        cairo_move_to(cr, left + 0.5, plotHeight - 3);
        cairo_line_to(cr, left + 0.5, plotHeight + 2);
        cairo_stroke(cr);
        const std::string number = std::to_string(i);
        pango_layout_set_text(numbers.get(), number.c_str(), -1);
        cairo_move_to(cr, left + 2, plotHeight);
        pango_cairo_show_layout(cr, numbers.get());
    }
}

}  // namespace gtkpp
