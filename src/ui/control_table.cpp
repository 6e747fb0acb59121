// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' compiled-in resources and their font rule.
#include "ui/control_table.h"

#include <gio/gio.h>

#include "gtkpp/window_font.h"

extern "C" GResource* linkwise_get_resource(void);

std::string Resource(std::string_view name) {
    // Referencing the compiled-in bundle keeps the linker from dropping it.
    (void)linkwise_get_resource();
    return "/org/linkwise/Linkwise/" + std::string(name);
}

UiFont::UiFont(const char* windowName) {
    const double scaled = kUiFontPixels * gtkpp::ScreenScaleFactor();
    gtkpp::SetWindowFont(windowName, kUiFontFamily, scaled);
    gtkpp::SetPlaceholderFont(kUiFontFamily, scaled);
}
