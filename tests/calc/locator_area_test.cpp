// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of reading a typed locator as a field or a square.
#include "calc/locator_area.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A field is two letters and a square adds two digits; both come back upper-cased, and a
// subsquare's two letters are dropped. Checked gives the same area as Of for each.
TEST(LocatorAreaTest, AFieldOrASquareIsUpperCasedAndASubsquareCutToItsSquare) {
    const struct {
        const char* text;
        const char* area;
    } cases[] = {
        {"JO", "JO"},       {"jo", "JO"},       {"aa", "AA"},       {"RR", "RR"},
        {"FN42", "FN42"},   {"fn42", "FN42"},   {"Fn42", "FN42"},   {"FN42hn", "FN42"},
        {"fn42HN", "FN42"}, {"RR99xx", "RR99"}, {"AA00aa", "AA00"},
    };
    for (const auto& c : cases) {
        const std::optional<LocatorArea> area = LocatorArea::Of(c.text);
        ASSERT_TRUE(area) << c.text;
        EXPECT_EQ(area->Text(), c.area) << c.text;
        EXPECT_EQ(LocatorArea::Checked(c.text), *area) << c.text;
    }
}

// Nothing but the letters and digits of a locator passes, so no text that reaches a query can
// carry syntax of its own.
TEST(LocatorAreaTest, AnyOtherTextIsNoLocator) {
    // Wrong lengths, field letters past R (ZZ, SA, AS), subsquare letters past X, misplaced
    // digits, spaces, quotes, a backslash, an embedded NUL, non-ASCII bytes and a newline are all
    // refused.
    const std::string refused[] = {
        "",
        "J",
        "JOX",
        "FN4",
        "FN42h",
        "FN42hn1",
        "ZZ",
        "SA",
        "AS",
        "FN42zz",
        "FN42hy",
        "FN42yx",  // the fifth character past X
        "FN42xy",  // the sixth
        "4FN2",
        "FNAB",
        "FN4a",
        "FN42 ",
        " FN42",
        "FN'2",
        "F\\42",
        "--",
        "FN--",
        "FN42--",
        "FN42hnFN42hn",
        std::string("FN\0"
                    "2",
                    4),
        "F\xC3\x84",
        "FN42\n1",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(LocatorArea::Of(text), std::nullopt) << text;
    }
}

// Mixed case does not rescue a bad subsquare, as "FN42hz" shows.
TEST(LocatorAreaTest, OtherTextsNameNoArea) {
    for (const char* text : {"", "J", "JOx", "FN4", "FN42h", "FN42hz", "SA", "AS", "ZZ", "F N",
                             "4F", "FNA2", "FN4a", "FN42 ", "\xc3\x84O"}) {
        EXPECT_FALSE(LocatorArea::Of(text)) << text;
    }
}

// The message quotes the text as typed, not upper-cased; over 64 characters it keeps the first 64
// and adds an ellipsis, so 70 As show 64.
TEST(LocatorAreaTest, TheErrorQuotesTheTextAsTypedAndCutsALongOne) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {"fn42zz", "\"fn42zz\""},
        {"K1'", "\"K1'\""},
        {std::string(70, 'A'), "\"" + std::string(64, 'A') + "\u2026\""},
    };
    for (const auto& c : cases) {
        // Returning without an exception is itself a failure of the test.
        try {
            LocatorArea::Checked(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LocatorError& error) {
            EXPECT_EQ(error.what(),
                      "A locator is 2, 4 or 6 characters: two letters A-R, then two digits, then "
                      "two letters A-X: " +
                          c.quoted);
        }
    }
}

}  // namespace
