// SPDX-License-Identifier: GPL-3.0-or-later
// The font that every widget inside a named window inherits unless it sets its
// own. One rc style for the whole window lays the controls out once with their
// font, where a font per control would restyle and measure each of them again.
// It does not touch other windows (dialogs keep the theme's font).
#pragma once

#include <string>

namespace gtkpp {

// Must run before the window's widgets are created. `pixels` is the absolute
// size at the screen's resolution.
void SetWindowFont(const std::string& windowName, const std::string& family, double pixels);

}  // namespace gtkpp
