// SPDX-License-Identifier: GPL-3.0-or-later
// Picking each source's request for the query fields, and reading each source's reply.
#include "sources/spot_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sources/band_rows.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SpotSourcesTest, TheSourceListsItemsAreWsprNetThenWsprLive) {
    EXPECT_EQ(SpotSourceAt(0), SpotSource::WsprNet);
    EXPECT_EQ(SpotSourceAt(1), SpotSource::WsprLive);
    EXPECT_EQ(SpotSourceAt(-1), SpotSource::WsprNet);
}

TEST(SpotSourcesTest, EachSourceGetsItsOwnRequest) {
    // Request builds the legacy URL from this SpotDatabase's host and port, as the expected URL
    // below shows.
    const SpotSources sources(SpotDatabase{"127.0.0.1", 8080});
    // Refusal starts as "stale" so the test proves that a successful Request empties it rather
    // than leaving it as it was.
    std::string refusal = "stale";
    // Line-count item 0 is 25 lines, which appears as limit=25 in the legacy URL and as LIMIT 25
    // in the wspr.live SQL; the "/" in the reporter call is percent-encoded as %2F.
    const SpotQueryFields fields{BandItem("20m"), 0, "k1abc", "qq9zz/2"};

    const auto legacy = sources.Request({SpotSource::WsprNet, fields}, refusal);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(legacy->url.Text(),
              "http://127.0.0.1:8080/olddb?mode=html&band=20&limit=25&findcall=k1abc"
              "&findreporter=qq9zz%2F2&sort=date");

    const auto live = sources.Request({SpotSource::WsprLive, fields}, refusal);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->source, SpotSource::WsprLive);
    // Only the first 30 characters are compared, because the rest is the percent-encoded SQL, of
    // which just the LIMIT part is looked for here.
    EXPECT_EQ(live->url.Text().substr(0, 30), "https://db1.wspr.live/?query=S");
    EXPECT_NE(live->url.target.find("LIMIT%2025%20"), std::string::npos);

    // Only wspr.live sums up the path's 30 days; the legacy page has no such query, and no
    // refusal says otherwise.
    refusal = "stale";
    // An empty result with an empty refusal means the source has no such query, which a caller can
    // tell apart from a refused request.
    EXPECT_FALSE(sources.HoursRequest({SpotSource::WsprNet, fields}, refusal));
    EXPECT_EQ(refusal, "");
    const auto hours = sources.HoursRequest({SpotSource::WsprLive, fields}, refusal);
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->source, SpotSource::WsprLive);
    EXPECT_EQ(hours->url.Text().substr(0, 30), "https://db1.wspr.live/?query=S");
    EXPECT_NE(hours->url.target.find("GROUP%20BY%20hour"), std::string::npos);
}

// The legacy page takes any text; wspr.live only callsigns, and asking is not sending: the rate
// rule counts only downloads.
TEST(SpotSourcesTest, WsprLiveRefusesAnythingButACallsignAndCountsNoRequest) {
    // A default SpotSources serves here because only whether each request is given or refused is
    // checked, never a legacy URL's text.
    const SpotSources sources;
    std::string refusal;
    EXPECT_TRUE(sources.Request({SpotSource::WsprNet, {0, 3, "K1'ABC", ""}}, refusal));
    EXPECT_FALSE(sources.Request({SpotSource::WsprLive, {0, 3, "K1'ABC", ""}}, refusal));
    EXPECT_EQ(refusal,
              "A callsign for wspr.live may hold only letters, digits and \"/\": \"K1'ABC\"");
    // Thirty requests built in a row are all given, so building a request applies no rate limit.
    for (int request = 0; request < 30; ++request) {
        EXPECT_TRUE(sources.Request({SpotSource::WsprLive, {0, 3, "", "QQ9ZZ"}}, refusal));
    }
}

TEST(SpotSourcesTest, EachSourcesReplyGivesThePageBufferItsBytesAndTheSpotLines) {
    const std::string page =
        "<html>\r\n"
        "<tr id=\"oddrow\"><td align=left>&nbsp;A&nbsp;</td><td align=left>&nbsp;B"
        "&nbsp;</td></tr>\r\n";
    const SpotPage legacy = ReadSpotPage(SpotSource::WsprNet, page);
    // Substring 8 onwards drops the "<html>\r\n" prefix, and the 10 removed bytes include the
    // closing "\r\n", so a CRLF leaves no CR in the page lines.
    EXPECT_EQ(legacy.lines, (Lines{"<html>", page.substr(8, page.size() - 10)}));
    // The legacy row's cells lose their &nbsp; padding and are joined with ";".
    EXPECT_EQ(legacy.spotLines.Strings(), (Lines{"A;B"}));

    const std::string reply =
        "2026-12-14 12:03:00\tK1ABC\t14097050\t-21\t0\tFN42\t37\tQQ9ZZ\tJO59jw\t5678\n"
        "Code: 62\n";
    const SpotPage live = ReadSpotPage(SpotSource::WsprLive, reply);
    // The "Code: 62" line reaches the page lines but not the spot lines. In the spot line, the
    // time loses its seconds, 14097050 becomes 14.097050, and the fields are joined with ";". The
    // 5 after 37 and the final 3528 are not in the reply, so the reader derives them.
    EXPECT_EQ(live.lines, (Lines{reply.substr(0, reply.find('\n')), "Code: 62"}));
    EXPECT_EQ(live.spotLines.Strings(),
              (Lines{"2026-12-14 12:03;K1ABC;14.097050;-21;0;FN42;37;5;QQ9ZZ;JO59jw;5678;3528"}));
}

}  // namespace
