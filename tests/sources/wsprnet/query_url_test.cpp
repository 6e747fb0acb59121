// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the spot database query: list values, callsign escaping and the URL.
#include "sources/wsprnet/query_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty value means that BandValueAt finds nothing at that index.
struct IndexCase {
    int index;
    const char* value;
};

// The values themselves are kBands'; what matters here is that each item finds its own.
TEST(BandValueAtTest, GivesTheValueOfEachItemAndNothingOutsideTheList) {
    // The list index of the last band in kBands bounds the list, so last + 1 is the first index
    // past its end.
    const int last = BandListIndexOf(kBands.size() - 1);
    const IndexCase cases[] = {
        {-1, ""},
        {0, "all"},
        {last + 1, ""},
        {1000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandValueAt(c.index), c.value) << "index " << c.index;
    }
    // Each band goes through its list index and back. A band with no wsprNet value yields "", the
    // same as an index outside the list.
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        EXPECT_EQ(BandValueAt(BandListIndexOf(band)), kBands[band].wsprNet.value_or(""))
            << kBands[band].label;
    }
}

// The page is asked only for a band it offers; for another the reason says where to ask.
TEST(BandValueAtTest, ABandThePageDoesNotOfferIsRefusedInWords) {
    // A Band built with kNotOnWsprNet is refused. The reason names the band's label and points to
    // wspr.live.
    EXPECT_EQ(WsprNetBandRefusal({"70cm", kNotOnWsprNet, 432}),
              "The legacy WSPRnet page does not offer the 70cm band; choose wspr.live as the "
              "source");
    EXPECT_EQ(WsprNetBandRefusal({"20m", "20", 14}), std::nullopt);
    // A refusal exists exactly when wsprNet holds no value, so the refusals and the band values
    // cannot disagree.
    for (const Band& band : kBands) {
        EXPECT_EQ(WsprNetBandRefusal(band).has_value(), !band.wsprNet) << band.label;
    }
}

// One typed text and its escaped form for each key. The two escapes differ only in "/": the
// reporter escape writes %2F, while the spotted escape leaves it as is.
struct EscapeCase {
    std::string typed;
    const char* reporter;
    const char* spotted;
};

TEST(EscapeCallsignTest, EscapesWhatAUrlCannotCarry) {
    // Letters, digits and "-._~" pass unchanged. Every other byte becomes %XX in upper-case hex,
    // including space, NUL, DEL, control bytes and each byte of a multibyte character. "%" itself
    // becomes %25, so a typed "%2F" turns into "%252F" rather than staying a slash.
    const EscapeCase cases[] = {
        {"", "", ""},
        {"QQ9ZZ", "QQ9ZZ", "QQ9ZZ"},
        {"qq9zz-1.x_y~", "qq9zz-1.x_y~", "qq9zz-1.x_y~"},
        {"qq9zz/2", "qq9zz%2F2", "qq9zz/2"},
        {"DL/qq9zz/p", "DL%2Fqq9zz%2Fp", "DL/qq9zz/p"},
        {"//", "%2F%2F", "//"},
        {"qq9 zz", "qq9%20zz", "qq9%20zz"},
        {"a#b", "a%23b", "a%23b"},
        {"a&findcall=x", "a%26findcall%3Dx", "a%26findcall%3Dx"},
        {"100%", "100%25", "100%25"},
        {"%2F", "%252F", "%252F"},
        {"a?b+c", "a%3Fb%2Bc", "a%3Fb%2Bc"},
        {"a\r\nHost: x", "a%0D%0AHost%3A%20x", "a%0D%0AHost%3A%20x"},
        {std::string("a\0b", 3), "a%00b", "a%00b"},
        {"\t\x7F", "%09%7F", "%09%7F"},
        {"\xC3\xB8z", "%C3%B8z", "%C3%B8z"},
    };
    for (const auto& c : cases) {
        // Both escapes run on every input, so the table checks them side by side.
        EXPECT_EQ(EscapeReporterCallsign(c.typed), c.reporter) << "typed \"" << c.typed << '"';
        EXPECT_EQ(EscapeSpottedCallsign(c.typed), c.spotted) << "typed \"" << c.typed << '"';
    }
}

TEST(BuildQueryUrlTest, TheStartingFieldsGiveTheDefaultQuery) {
    // With a default SpotDatabase, index 0 gives "all" and LineLimitAt(3) gives "100", as the
    // target below shows.
    const HttpUrl url =
        BuildQueryUrl(SpotDatabase{}, BandValueAt(0), LineLimitAt(3), "", "qq9zz/2");
    EXPECT_EQ(url.host, "www.wsprnet.org");
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(url.target,
              "/olddb?mode=html&band=all&limit=100&findcall=&findreporter=qq9zz%2F2&sort=date");
    // Text() puts the scheme and host before the target and leaves out port 80. The next test
    // shows a non-default port written after the host.
    EXPECT_EQ(url.Text(),
              "http://www.wsprnet.org/olddb?mode=html&band=all&limit=100&findcall=&findreporter="
              "qq9zz%2F2&sort=date");
}

TEST(BuildQueryUrlTest, PutsEachFieldInItsPlace) {
    // The fields are in BuildQueryUrl's argument order.
    struct Case {
        SpotDatabase db;
        std::string band, limit, spotted, reporter;
        const char* url;
    };
    // Spotted goes to findcall and reporter to findreporter. The keys keep the same order in every
    // case, even when empty. In the third case "&", "=" and "#" are escaped, so sort=date stays
    // the only sort key and nothing after "#" is dropped.
    const Case cases[] = {
        {{"127.0.0.1", 8080},
         "20",
         "500",
         "DL/QQ9ZZ",
         "QQ9ZZ/P",
         "http://127.0.0.1:8080/olddb?mode=html&band=20&limit=500&findcall=DL/"
         "QQ9ZZ&findreporter=QQ9ZZ%2FP&sort=date"},
        // Typed into both lists and nothing in the callsign fields.
        {{},
         "",
         "",
         "",
         "",
         "http://www.wsprnet.org/olddb?mode=html&band=&limit=&findcall=&findreporter=&sort=date"},
        // A typed text cannot add a query key or cut the URL short.
        {{},
         "all",
         "25",
         "x&sort=",
         "y#z",
         "http://www.wsprnet.org/olddb?mode=html&band=all&limit=25&findcall=x%26sort%3D&"
         "findreporter=y%23z&sort=date"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildQueryUrl(c.db, c.band, c.limit, c.spotted, c.reporter).Text(), c.url);
    }
}

}  // namespace
