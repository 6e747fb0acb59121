// SPDX-License-Identifier: GPL-3.0-or-later
// The font a window's widgets take (one rc style), the placeholder style's font, and
// fonts loading from the start.
#include "gtkpp/window_font.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

namespace gtkpp {
namespace {

// Locale-independent: the user's locale is set by now, and may write "12,5".
std::string PixelsText(double pixels) {
    char size[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(size, sizeof size, "%g", pixels);
    return size;
}

}  // namespace

std::string WindowFontRule(const std::string& windowName, const std::string& family,
                           double pixels) {
    const std::string size = PixelsText(pixels);
    // A style of its own per window and size: GTK keeps the styles it made
    // from an rc style, so changing one in place would not reach them. A rule
    // read later wins over an earlier one for the same window.
    const std::string style = "gtkpp-font-" + windowName + "-" + size;
    return "style \"" + style + "\" { font_name = \"" + family + " " + size + "px\" }\nwidget \"" +
           windowName + ".*\" style \"" + style + "\"\n";
}

void SetWindowFont(const std::string& windowName, const std::string& family, double pixels) {
    const std::string rc = WindowFontRule(windowName, family, pixels);
    // GTK keeps every rule it has read; the one read last already says this.
    static std::string lastRead;
    if (rc != lastRead) {
        gtk_rc_parse_string(rc.c_str());
        lastRead = rc;
    }
}

void SetPlaceholderFont(const std::string& family, double pixels) {
    GtkStyle* placeholder = gtk_widget_get_default_style();
    pango_font_description_free(placeholder->font_desc);
    placeholder->font_desc =
        pango_font_description_from_string((family + " " + PixelsText(pixels) + "px").c_str());
}

void StartLoadingFonts() {
    pango_cairo_font_map_get_default();
}

}  // namespace gtkpp
