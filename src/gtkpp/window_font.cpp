// SPDX-License-Identifier: GPL-3.0-or-later
// One rc style giving a window's widgets their font.
#include "gtkpp/window_font.h"

#include <gtk/gtk.h>

namespace gtkpp {

void SetWindowFont(const std::string& windowName, const std::string& family, double pixels) {
    // Locale-independent: gtk_init has set the user's locale, which may write "12,5".
    char size[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(size, sizeof size, "%g", pixels);
    // A style of its own per window and size: GTK keeps the styles it made
    // from an rc style, so changing one in place would not reach them. A rule
    // read later wins over an earlier one for the same window.
    const std::string style = "gtkpp-font-" + windowName + "-" + size;
    const std::string rc = "style \"" + style + "\" { font_name = \"" + family + " " + size +
                           "px\" }\nwidget \"" + windowName + ".*\" style \"" + style + "\"\n";
    // GTK keeps every rule it has read; the one read last already says this.
    static std::string lastRead;
    if (rc != lastRead) {
        gtk_rc_parse_string(rc.c_str());
        lastRead = rc;
    }
}

}  // namespace gtkpp
