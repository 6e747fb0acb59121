// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: answer --help and --version, otherwise start GTK, make the
// program's parts and their main window, and run the event loop until the window is closed.
#include <gtk/gtk.h>

#include "app/linkwise_app.h"
#include "gtkpp/error_report.h"
#include "gtkpp/guarded_call.h"
#include "gtkpp/users_locale.h"
#include "gtkpp/window_font.h"

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    // Answered before GTK starts, so they work without a display. Every other
    // argument is left to GTK and otherwise ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts(
                "Usage: linkwise [--help | --version]\n"
                "Opens the Linkwise window: your own SNR and margin over the path of a WSPR spot.");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("linkwise " LINKWISE_VERSION);
            return 0;
        }
    }
    gtkpp::SetUsersLocale();
    gtkpp::StartLoadingFonts();
    gtk_init(&argc, &argv);
    std::unique_ptr<LinkwiseApp> app;
    gtkpp::GuardedCall([&] { app = std::make_unique<LinkwiseApp>(); });
    if (!app) {
        return 1;
    }
    app->Main().Show();
    gtk_main();
    return 0;
}
