// SPDX-License-Identifier: GPL-3.0-or-later
// A colour handed to cairo.
#include "gtkpp/colour.h"

#include <cairo.h>

namespace gtkpp {

void SetColour(cairo_t* cr, const Rgb& colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

}  // namespace gtkpp
