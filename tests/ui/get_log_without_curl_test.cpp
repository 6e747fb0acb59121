// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" in the real window when libcurl cannot be loaded: run with a broken libcurl.so.4 first
// on the library path (see tests/CMakeLists.txt), the window still starts and the download ends
// in the "Error" dialog naming the library and the reason.
#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"

namespace {

class GetLogWithoutCurlTest : public MainWindowTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
    }

    FakeSpotServer server;
};

TEST_F(GetLogWithoutCurlTest, TheErrorDialogNamesTheLibraryAndEachTryReportsAgain) {
    server.Reply(FakeSpotServer::Ok200("<html></html>"));
    // The loader's reason follows in the C library's own words, which are not ours to pin.
    const std::string expected = "The HTTP library libcurl.so.4 could not be loaded: " +
                                 std::string(LINKWISE_TEST_BROKEN_CURL_DIR) + "/libcurl.so.4: ";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        frm->SynEdit2.AppendLine("an old spot line");
        gtktest::SeenDialog seen;
        gtktest::AnswerNextDialog("OK", &seen);

        frm->Button2.Click();

        EXPECT_EQ(seen.title, "Error") << "attempt " << attempt;
        EXPECT_EQ(seen.messageType, "error") << "attempt " << attempt;
        EXPECT_EQ(seen.text.substr(0, expected.size()), expected) << "attempt " << attempt;
        EXPECT_GT(seen.text.size(), expected.size()) << "attempt " << attempt;
        EXPECT_EQ(frm->SynEdit2.LineCount(), 0) << "attempt " << attempt;
    }
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
