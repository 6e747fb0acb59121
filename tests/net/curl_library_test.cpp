// SPDX-License-Identifier: GPL-3.0-or-later
// Loading libcurl by name: what the user is told when the library is missing or is not libcurl.
// libcurl's header first: the library's table uses its types.
#include <curl/curl.h>

#include "net/curl_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loader's own wording is the C library's; what counts is that the text names the library
// and goes on to say why (and, for a library that is not libcurl, which function it lacks).
TEST(CurlLibraryTest, AFailedLoadNamesTheLibraryAndTheLoadersReason) {
    const struct {
        const char* library;
        const char* reasonHolds;
    } cases[] = {
        {"liblinkwise-absent.so.4", "liblinkwise-absent.so.4"},
        {"libc.so.6", "curl_global_init"},
    };
    for (const auto& c : cases) {
        const CurlLoad load = OpenCurlLibrary(c.library);
        EXPECT_FALSE(load.functions.has_value()) << c.library;
        const std::string prefix =
            "The HTTP library " + std::string(c.library) + " could not be loaded: ";
        ASSERT_GT(load.failure.size(), prefix.size()) << load.failure;
        EXPECT_EQ(load.failure.substr(0, prefix.size()), prefix);
        EXPECT_NE(load.failure.find(c.reasonHolds, prefix.size()), std::string::npos)
            << load.failure;
    }
}

TEST(CurlLibraryTest, TheSharedLibraryGivesTheSameWorkingFunctionsOnEveryCall) {
    const CurlLoad first = LoadSharedCurl();
    ASSERT_TRUE(first.functions.has_value()) << first.failure;
    EXPECT_EQ(first.failure, "");
    const CurlLoad second = LoadSharedCurl();
    ASSERT_TRUE(second.functions.has_value());
    EXPECT_EQ(first.functions->globalInit, second.functions->globalInit);
    EXPECT_EQ(first.functions->multiStrerror, second.functions->multiStrerror);
    // A working table: a call through it answers like libcurl.
    EXPECT_STREQ(first.functions->easyStrerror(CURLE_COULDNT_CONNECT),
                 "Couldn't connect to server");
}

}  // namespace
