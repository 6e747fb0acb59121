// SPDX-License-Identifier: GPL-3.0-or-later
// A colour as the controls draw it with cairo: red, green and blue from 0 to 1.
#pragma once

typedef struct _cairo cairo_t;

namespace gtkpp {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
    bool operator==(const Rgb&) const = default;
};

// Makes `colour` the source that `cr` paints and strokes with.
void SetColour(cairo_t* cr, const Rgb& colour);

}  // namespace gtkpp
