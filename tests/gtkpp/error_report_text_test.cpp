// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the generic error report, built without any display.
#include <gtest/gtest.h>

#include <string>

#include "gtkpp/error_report.h"

namespace {

// Every report text ends with this tail, set off from the message by a blank line, so each
// expected text below is the message plus it.
constexpr const char* kTail =
    "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// A message ending in a full stop keeps just that one, while an empty message gives the tail alone
// with no stop before it.
TEST(ErrorReportText, AddsAFullStopOnlyWhereNeeded) {
    const struct {
        const char* message;
        std::string text;
    } cases[] = {
        {"\"x\" is an invalid integer", std::string("\"x\" is an invalid integer.") + kTail},
        {"Stream write error", std::string("Stream write error.") + kTail},
        {"Connect to a:80 failed.", std::string("Connect to a:80 failed.") + kTail},
        {"", kTail},
    };
    for (const auto& c : cases) {
        // The message is streamed so that a failure names its case.
        EXPECT_EQ(gtkpp::ErrorReportText(c.message), c.text) << c.message;
    }
}

}  // namespace
