// SPDX-License-Identifier: GPL-3.0-or-later
// The window's font rule: a size Pango reads whatever the user's locale.
#include "gtkpp/window_font.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The numeric locale switched to one whose decimal separator is a comma for the life of this,
// and back to what it was after.
class CommaLocale {
  public:
    CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        setenv("LOCPATH", LINKWISE_TEST_LOCPATH, 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    bool Active() const { return active_; }

  private:
    std::string before_;
    bool active_ = false;
};

// 12 pixels at the design resolution of 96 dpi, scaled to screens of 100, 108 and 110 dpi: sizes
// with a fraction, which a comma locale would write "12,5", a size Pango cannot read (the whole
// window would take another size).
TEST(WindowFontRule, WritesTheSizeWithADotUnderACommaLocale) {
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const struct {
        int dpi;
        const char* font;
    } cases[] = {
        {100, "\"Sans 12.5px\""},
        {108, "\"Sans 13.5px\""},
        {110, "\"Sans 13.75px\""},
    };
    for (const auto& c : cases) {
        const std::string rule = gtkpp::WindowFontRule("frmMain", "Sans", 12.0 * c.dpi / 96);
        EXPECT_NE(rule.find("font_name = " + std::string(c.font)), std::string::npos)
            << c.dpi << " dpi: " << rule;
        EXPECT_NE(rule.find("widget \"frmMain.*\""), std::string::npos) << rule;
    }
}

}  // namespace
