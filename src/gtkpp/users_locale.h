// SPDX-License-Identifier: GPL-3.0-or-later
// The user's locale, set by the program itself before GTK starts instead of by gtk_init.
#pragma once

namespace gtkpp {

// Sets the locale from the environment as gtk_init would (GTK's own texts, the input methods),
// and tells gtk_init to leave it alone from then on. Called first thing, before anything starts
// a thread that reads numbers with the C library's locale-dependent parsing (StartLoadingFonts),
// so that the locale never changes under such a thread.
void SetUsersLocale();

}  // namespace gtkpp
