// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the percent-encoding of query values.
#include "text/percent_encoding.h"

#include <gtest/gtest.h>

namespace {

// Letters, digits and "-._~" stay as they are. Every other byte, each byte of a multibyte
// character included, becomes "%" and two capital hex digits.
TEST(PercentEncodeTest, KeepsUnreservedBytesAndEncodesTheRest) {
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncode("a b'=/&?#+%\n\xC3\x84"), "a%20b%27%3D%2F%26%3F%23%2B%25%0A%C3%84");
}

// The second argument adds bytes to keep. With an empty set, "/" is encoded as usual.
TEST(PercentEncodeTest, KeepsTheBytesItIsToldToKeep) {
    EXPECT_EQ(PercentEncode("pa/k1abc/p", "/"), "pa/k1abc/p");
    EXPECT_EQ(PercentEncode("a/b c", "/"), "a/b%20c");
    EXPECT_EQ(PercentEncode("a/b", ""), "a%2Fb");
}

}  // namespace
