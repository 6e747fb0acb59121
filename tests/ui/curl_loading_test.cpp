// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl in the real window: not loaded while the window starts, loaded by the first "Get log".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"

namespace {

// Whether a libcurl of any flavour is mapped into this process.
bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcurl") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class CurlLoadingTest : public MainWindowTest {
  protected:
    void SetUp() override {}

    // Ends the process: exit code 0 when libcurl was not loaded at start and "Get log" loaded it
    // and filled the log; otherwise what went wrong is written to stderr.
    [[noreturn]] void StartAndGetALog() {
        const auto fail = [](const char* what) {
            std::fprintf(stderr, "%s\n", what);
            _exit(1);
        };
        FakeSpotServer server;
        SetScreenDpi(96);
        Open(server.Database());
        if (LibcurlMapped()) {
            fail("libcurl is loaded before the first Get log");
        }
        const auto rows = MakeSpotRows(3);
        server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
        frm->Button2.Click();
        if (frm->SynEdit2.LineCount() != 3 || frm->SynEdit2.Line(2) != ExpectedSpotLine(rows[2])) {
            fail("Get log did not fill the spot log");
        }
        if (!LibcurlMapped()) {
            fail("libcurl is not loaded after Get log");
        }
        _exit(0);
    }
};

// In a process of its own (this binary started again for this test alone), which no other test
// of the binary can have loaded libcurl into, whatever order the tests run in.
TEST_F(CurlLoadingTest, TheWindowStartsWithoutLibcurlAndGetLogLoadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndGetALog(), testing::ExitedWithCode(0), "");
}

}  // namespace
