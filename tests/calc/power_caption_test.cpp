// SPDX-License-Identifier: GPL-3.0-or-later
// Power captions: milliwatts up to 30 dBm, watts with one decimal above.
#include "calc/power_caption.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct CaptionCase {
    int dbm;
    const char* caption;
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.dbm << " dBm";
}

class PowerCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(PowerCaptionTest, ShowsMilliwattsOrWatts) {
    EXPECT_EQ(PowerCaption(GetParam().dbm), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PowerCaptionTest,
    testing::Values(CaptionCase{0, "dBm (1mW)"}, CaptionCase{23, "dBm (200mW)"},
                    CaptionCase{30, "dBm (1000mW)"}, CaptionCase{31, "dBm (1.3W)"},
                    CaptionCase{37, "dBm (5.0W)"}, CaptionCase{50, "dBm (100.0W)"},
                    CaptionCase{60, "dBm (1000.0W)"}, CaptionCase{-10, "dBm (0mW)"}));

// German numbers use a comma as the decimal separator; the build makes that
// locale in a directory of its own, since a fresh machine has none installed.
TEST(PowerCaption, UsesAPointUnderACommaLocale) {
    ASSERT_EQ(setenv("LOCPATH", LINKWISE_TEST_LOCPATH, 1), 0);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "no de_DE.UTF-8 in " << LINKWISE_TEST_LOCPATH;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(PowerCaption(37), "dBm (5.0W)");
    EXPECT_EQ(PowerCaption(60), "dBm (1000.0W)");
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

}  // namespace
