// SPDX-License-Identifier: GPL-3.0-or-later
// Loading libcurl by name: what the user is told when the library is missing or is not libcurl.
#include "spotlog/curl_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected text is a fixed lead-in naming the library, then the loader's own reason, which
// names the file a second time.
TEST(CurlLibraryTest, AMissingLibraryIsNamedWithTheLoadersReason) {
    const CurlLoad load = OpenCurlLibrary("liblinkwise-absent.so.4");
    EXPECT_FALSE(load.functions.has_value());
    EXPECT_EQ(load.failure,
              "The HTTP library liblinkwise-absent.so.4 could not be loaded: "
              "liblinkwise-absent.so.4: cannot open shared object file: No such file or directory");
}

// libc.so.6 loads, so the failure comes from looking up a symbol. Only the lead-in and the ending
// are compared, and the size check keeps them from overlapping. The middle, the loader's text
// before the symbol name, may differ from one system to another.
TEST(CurlLibraryTest, ALibraryWithoutCurlsFunctionsIsRefusedNamingTheFirstMissing) {
    const CurlLoad load = OpenCurlLibrary("libc.so.6");
    EXPECT_FALSE(load.functions.has_value());
    const std::string prefix = "The HTTP library libc.so.6 could not be loaded: ";
    const std::string suffix = ": undefined symbol: curl_global_init";
    ASSERT_GT(load.failure.size(), prefix.size() + suffix.size()) << load.failure;
    EXPECT_EQ(load.failure.substr(0, prefix.size()), prefix);
    EXPECT_EQ(load.failure.substr(load.failure.size() - suffix.size()), suffix);
}

TEST(CurlLibraryTest, TheSharedLibraryGivesTheSameWorkingFunctionsOnEveryCall) {
    const CurlLoad first = LoadSharedCurl();
    ASSERT_TRUE(first.functions.has_value()) << first.failure;
    EXPECT_EQ(first.failure, "");
    const CurlLoad second = LoadSharedCurl();
    ASSERT_TRUE(second.functions.has_value());
    // Equal pointers on two calls show that the second call hands back the same table, not one
    // from a fresh load.
    EXPECT_EQ(first.functions->globalInit, second.functions->globalInit);
    EXPECT_EQ(first.functions->multiStrerror, second.functions->multiStrerror);
    // A working table: a call through it answers like libcurl.
    EXPECT_STREQ(first.functions->easyStrerror(CURLE_COULDNT_CONNECT),
                 "Couldn't connect to server");
}

}  // namespace
