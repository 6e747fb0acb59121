// SPDX-License-Identifier: GPL-3.0-or-later
// The band and line-count lists of the real window against the query it
// sends: every item the layout offers gives its own value, typed text none.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <iterator>
#include <string>

#include "main_window_fixture.h"
#include "sources/bands.h"
#include "support/net/fake_spot_server.h"
#include "support/sources/band_rows.h"

namespace {

class QueryChoicesTest : public MainWindowTest {
  protected:
    // Unlike the fixture's SetUp, this opens the window against a fake spot server that answers
    // with an empty 200 page.
    void SetUp() override {
        SetScreenDpi(96);
        server.Reply(FakeSpotServer::Ok200(""));
        Open(server.Database());
    }

    // The request line of the query "Get log" sends now.
    std::string SentRequestLine() {
        // Button2 sends the query; its request is expected to reach the server before Requests is
        // read.
        frm->Button2.Click();
        const auto requests = server.Requests();
        if (requests.empty()) {
            ADD_FAILURE() << "no request";
            return "";
        }
        // The newest request is the one this click sent; the text up to its first CRLF is the HTTP
        // request line.
        return requests.back().substr(0, requests.back().find("\r\n"));
    }

    // The reporter parameter carries a slash percent-encoded as %2F; only band and limit vary
    // between cases.
    static std::string RequestLine(const std::string& band, const std::string& limit) {
        return "GET /olddb?mode=html&band=" + band + "&limit=" + limit +
               "&findcall=&findreporter=qq9zz%2F2&sort=date HTTP/1.1";
    }

    FakeSpotServer server;
};

TEST_F(QueryChoicesTest, EveryBandItemSendsItsValue) {
    // Index 0 is the all-bands item, so band i of kBands sits at item i + 1.
    ASSERT_EQ(frm->cbBand.Items().size(), kBands.size() + 1);
    frm->cbBand.SetItemIndex(0);
    EXPECT_EQ(frm->cbBand.Text(), kAllBandsLabel);
    EXPECT_EQ(SentRequestLine(), RequestLine(std::string(kAllBandsWsprNet), "100"));
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        frm->cbBand.SetItemIndex(static_cast<int>(i) + 1);
        EXPECT_EQ(frm->cbBand.Text(), kBands[i].label);
        EXPECT_EQ(SentRequestLine(), RequestLine(std::string(kBands[i].wsprNet.value()), "100"))
            << kBands[i].label;
    }
}

TEST_F(QueryChoicesTest, EveryLineCountItemSendsItsValue) {
    const char* const counts[] = {"25", "50", "75", "100", "150", "200", "250", "500"};
    ASSERT_EQ(frm->cbLines.Items().size(), std::size(counts));
    for (int i = 0; i < static_cast<int>(std::size(counts)); ++i) {
        frm->cbLines.SetItemIndex(i);
        EXPECT_EQ(frm->cbLines.Text(), counts[i]);
        EXPECT_EQ(SentRequestLine(), RequestLine("all", counts[i])) << counts[i];
    }
}

TEST_F(QueryChoicesTest, TypedTextSendsAnEmptyValueEvenWhenItNamesAnItem) {
    // Typing "20m", the label of a real item, still sends an empty band value; choosing that item
    // by index then sends "20".
    frm->cbBand.SetText("20m");
    EXPECT_EQ(SentRequestLine(), RequestLine("", "100"));
    frm->cbBand.SetItemIndex(BandItem("20m"));
    frm->cbLines.SetText("50");
    EXPECT_EQ(SentRequestLine(), RequestLine("20", ""));
}

}  // namespace
