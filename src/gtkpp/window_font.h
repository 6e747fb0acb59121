// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts as a window is built: the font that every widget inside a named window
// inherits unless it sets its own, the font of GTK's placeholder style, and
// reading the installed fonts early. One rc style for the whole window lays the
// controls out once with their font, where a font per control would restyle
// and measure each of them again. Other windows (dialogs, menus) keep the
// theme's font.
#pragma once

#include <string>

namespace gtkpp {

// Must run before the window's widgets are created. `pixels` is the absolute
// size at the screen's resolution.
void SetWindowFont(const std::string& windowName, const std::string& family, double pixels);

// The rc text SetWindowFont hands to GTK: a style giving the font as "<family> <pixels>px",
// the size written with "." whatever the locale, as Pango reads it, and the rule that puts every
// widget inside the window under that style.
std::string WindowFontRule(const std::string& windowName, const std::string& family, double pixels);

// GTK hands every new widget a shared placeholder style until the widget is
// placed in a window and takes its own, and a few widgets measure text while
// they still hold it (an entry looks for its password character when it is
// made, a drop-down list sizes its menu items before adding them). Giving the
// placeholder the window's font spares loading the theme's font at start,
// which nothing in the window shows. No widget draws with the placeholder:
// dialogs, menus and tooltips still take the theme's font. Code that measures a
// widget's text itself must give the widget its style first
// (gtk_widget_ensure_style), or it measures in the window's font.
void SetPlaceholderFont(const std::string& family, double pixels);

// Creates the default font map now, which sets Pango reading the font
// configuration and the list of installed fonts in a thread of its own. Called
// before gtk_init, that reading overlaps the connection to the display and
// the building of the window instead of holding up the first control that
// measures its text. The locale must be set before (SetUsersLocale): the
// font thread reads numbers with the C library's locale-dependent parsing,
// and the locale must not change under it.
void StartLoadingFonts();

}  // namespace gtkpp
