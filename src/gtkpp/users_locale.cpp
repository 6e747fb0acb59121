// SPDX-License-Identifier: GPL-3.0-or-later
// Setting the user's locale in gtk_init's place.
#include "gtkpp/users_locale.h"

#include <gtk/gtk.h>

#include <clocale>

namespace gtkpp {

void SetUsersLocale() {
    if (!setlocale(LC_ALL, "")) {
        g_warning("Locale not supported by C library.\n\tUsing the fallback 'C' locale.");
    }
    gtk_disable_setlocale();
}

}  // namespace gtkpp
