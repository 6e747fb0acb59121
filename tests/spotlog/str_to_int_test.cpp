// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for reading the numeric fields of a spot line as integers.
#include "spotlog/str_to_int.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// The ends of the int64_t range, which the cases reach in decimal, hex and binary.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// One input and its expected outcome; the same test body serves both the Values and the Errors
// suites.
struct IntCase {
    std::string text;
    std::optional<int64_t> value;  // none: a conversion error
};

// Prints the text quoted and escaped, so blanks, tabs, newlines and NUL are visible in failure
// output.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrFails) {
    const IntCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        EXPECT_THROW(StrToInt(c.text), ConversionError);
    }
}

// The accepted form, as the cases show, is leading blanks and tabs, then an optional sign, then a
// prefix ($, 0x, 0X, x or X for hex, & for octal, % for binary), then digits. For example, "&17"
// is 15, "%101" is 5 and "007" is 7.
INSTANTIATE_TEST_SUITE_P(
    Values, StrToIntTest,
    testing::Values(IntCase{"0", 0}, IntCase{"37", 37}, IntCase{"-21", -21}, IntCase{"+37", 37},
                    IntCase{"-0", 0}, IntCase{"007", 7}, IntCase{" 5", 5}, IntCase{"\t-5", -5},
                    IntCase{" \t \t+12", 12}, IntCase{"$1F", 31}, IntCase{"$ff", 255},
                    IntCase{"0x1f", 31}, IntCase{"0X1F", 31}, IntCase{"x10", 16},
                    IntCase{"X1a", 26}, IntCase{"-$10", -16}, IntCase{"+0x10", 16},
                    IntCase{" -x10", -16}, IntCase{"&17", 15}, IntCase{"-&7", -7},
                    IntCase{"%101", 5}, IntCase{"-%11", -3}, IntCase{"4294967295", 4294967295},
                    IntCase{"-2147483649", -2147483649LL}, IntCase{"9223372036854775807", kMax},
                    IntCase{"-9223372036854775808", kMin}, IntCase{"$7FFFFFFFFFFFFFFF", kMax},
                    IntCase{"-$8000000000000000", kMin},
                    IntCase{"%" + std::string(63, '1'), kMax}));

// Rejected: nothing after the blanks, sign or prefix; trailing blanks; newlines anywhere; a NUL; a
// sign after the prefix; doubled signs; fractions; exponents; 0b; digits outside the base; and any
// value past int64_t. The bound depends on the sign, so -$8000000000000000 is accepted but
// $8000000000000000 is not.
INSTANTIATE_TEST_SUITE_P(
    Errors, StrToIntTest,
    testing::Values(IntCase{"", {}}, IntCase{" ", {}}, IntCase{"\t", {}}, IntCase{"-", {}},
                    IntCase{"+", {}}, IntCase{"$", {}}, IntCase{"0x", {}}, IntCase{"x", {}},
                    IntCase{"&", {}}, IntCase{"%", {}}, IntCase{"-$", {}}, IntCase{"12 ", {}},
                    IntCase{"12\t", {}}, IntCase{"1 2", {}}, IntCase{"- 1", {}}, IntCase{"++1", {}},
                    IntCase{"+-1", {}}, IntCase{"$-1", {}}, IntCase{"1.5", {}}, IntCase{"1e3", {}},
                    IntCase{"12a", {}}, IntCase{"0b101", {}}, IntCase{"$G", {}}, IntCase{"&8", {}},
                    IntCase{"%2", {}}, IntCase{"0x0x1", {}}, IntCase{"\n1", {}}, IntCase{"1\n", {}},
                    IntCase{std::string("1\0", 2), {}}, IntCase{"9223372036854775808", {}},
                    IntCase{"-9223372036854775809", {}}, IntCase{"$8000000000000000", {}},
                    IntCase{"-$8000000000000001", {}}, IntCase{"$FFFFFFFFFFFFFFFF", {}},
                    IntCase{"99999999999999999999", {}}, IntCase{"%1" + std::string(63, '0'), {}}));

// The message quotes at most 64 characters, not bytes, and adds an ellipsis when more follow: 65
// x's give 64 and the ellipsis, while 63 letters and a two-byte é make exactly 64 and need none.
TEST(StrToIntMessageTest, QuotesTheTextUpTo64Characters) {
    struct MessageCase {
        std::string text;
        std::string message;
    };
    const MessageCase cases[] = {
        {"", "\"\" is an invalid integer"},
        {" -21 ", "\" -21 \" is an invalid integer"},
        {"JP99", "\"JP99\" is an invalid integer"},
        {"9223372036854775808", "\"9223372036854775808\" is an invalid integer"},
        {std::string(64, 'x'), "\"" + std::string(64, 'x') + "\" is an invalid integer"},
        {std::string(65, 'x'),
         "\"" + std::string(64, 'x') + "\xE2\x80\xA6\" is an invalid integer"},
        {std::string(5'000'000, '7') + "z",
         "\"" + std::string(64, '7') + "\xE2\x80\xA6\" is an invalid integer"},
        // 63 letters and a two-byte "\xC3\xA9" make 64 characters; the cut never splits one.
        {std::string(63, 'a') + "\xC3\xA9",
         "\"" + std::string(63, 'a') + "\xC3\xA9\" is an invalid integer"},
        {std::string(63, 'a') + "\xC3\xA9!",
         "\"" + std::string(63, 'a') + "\xC3\xA9\xE2\x80\xA6\" is an invalid integer"},
    };
    for (const MessageCase& c : cases) {
        // ThrowsMessage checks both the exception type and its full what() text.
        EXPECT_THAT([&] { (void)StrToInt(c.text); },
                    testing::ThrowsMessage<ConversionError>(testing::StrEq(c.message)))
            << testing::PrintToString(c.text);
    }
}

}  // namespace
