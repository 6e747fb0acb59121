// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl in the real window: not loaded while the window starts, loaded by the first "Get log".
#include <gtest/gtest.h>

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
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
    }

    FakeSpotServer server;
};

TEST_F(CurlLoadingTest, TheWindowStartsWithoutLibcurlAndGetLogLoadsIt) {
    EXPECT_FALSE(LibcurlMapped());

    const auto rows = MakeSpotRows(3);
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
    frm->Button2.Click();

    ASSERT_EQ(frm->SynEdit2.LineCount(), 3);
    EXPECT_EQ(frm->SynEdit2.Line(2), ExpectedSpotLine(rows[2]));
    EXPECT_TRUE(LibcurlMapped());
}

}  // namespace
