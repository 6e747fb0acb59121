// SPDX-License-Identifier: GPL-3.0-or-later
// ExposeCairo: the cairo context a drawing area draws with on an expose event, clipped to the
// exposed region and with (0, 0) at the area's top left, and the area's size; destroyed with the
// object. It draws nothing itself. Beside it, the accessible description of a drawn control, the
// words that say what a picture shows.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventExpose GdkEventExpose;
typedef struct _cairo cairo_t;

namespace gtkpp {

class ExposeCairo {
  public:
    ExposeCairo(GtkWidget* widget, const GdkEventExpose& event);
    ~ExposeCairo();
    ExposeCairo(const ExposeCairo&) = delete;
    ExposeCairo& operator=(const ExposeCairo&) = delete;

    cairo_t* get() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    cairo_t* cr_;
    int width_ = 0;
    int height_ = 0;
};

void SetAccessibleDescription(GtkWidget* widget, const std::string& text);
std::string AccessibleDescription(GtkWidget* widget);

}  // namespace gtkpp
