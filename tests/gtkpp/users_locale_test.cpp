// SPDX-License-Identifier: GPL-3.0-or-later
// The user's locale set before gtk_init, which then leaves it alone.
#include "gtkpp/users_locale.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// Run in a child process: the locale is the process's own.
[[noreturn]] void SetUnderGermanLocale() {
    setenv("LOCPATH", LINKWISE_TEST_LOCPATH, 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    std::setlocale(LC_ALL, "C");
    gtkpp::SetUsersLocale();
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    _exit(numeric && std::strcmp(numeric, "de_DE.UTF-8") == 0 &&
                  std::strcmp(std::localeconv()->decimal_point, ",") == 0
              ? 0
              : 1);
}

// gtk_init no longer sets the locale: the user's locale (GTK's own texts, the input methods)
// must still come from somewhere.
TEST(SetUsersLocale, SetsTheLocaleOfTheEnvironment) {
    EXPECT_EXIT(SetUnderGermanLocale(), testing::ExitedWithCode(0), "");
}

}  // namespace
