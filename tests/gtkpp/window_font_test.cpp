// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the fonts before gtk_init, which then leaves the locale alone.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "gtkpp/window_font.h"

namespace {

// Run in a child process: the locale and the font map are the process's own. It ends with
// _exit, without waiting for the font thread it started.
[[noreturn]] void StartUnderGermanLocale() {
    setenv("LOCPATH", LINKWISE_TEST_LOCPATH, 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    std::setlocale(LC_ALL, "C");
    gtkpp::StartLoadingFonts();
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    _exit(numeric && std::strcmp(numeric, "de_DE.UTF-8") == 0 &&
                  std::strcmp(std::localeconv()->decimal_point, ",") == 0
              ? 0
              : 1);
}

// gtk_init no longer sets the locale once the fonts load first: the user's
// locale (GTK's own texts, the input methods) must still come from somewhere.
TEST(StartLoadingFonts, SetsTheUsersLocaleInPlaceOfGtkInit) {
    EXPECT_EXIT(StartUnderGermanLocale(), testing::ExitedWithCode(0), "");
}

}  // namespace
