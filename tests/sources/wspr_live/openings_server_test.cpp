// SPDX-License-Identifier: GPL-3.0-or-later
// Get openings' two queries against a real ClickHouse server with wspr.live's table, seeded by
// construction at times counted back from the server's clock: the comparison of now against
// usual, read into the cells' words and marks, and the openings reply's newest spot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "sources/openings.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/wspr_rx_table.h"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
// Every recent spot but one went 90 minutes before the seeding, the usual ones whole days before
// that: all in one UTC hour, whichever minute the test runs at.
constexpr int64_t kRecent = 90 * 60;
// The newest spot of all.
constexpr int64_t kNewest = 5 * 60;

// kBands' indexes and wspr.live's numbers.
struct SeededBand {
    std::size_t index;
    int number;
};
constexpr SeededBand k80m{3, 3};
constexpr SeededBand k40m{5, 7};
constexpr SeededBand k30m{6, 10};
constexpr SeededBand k20m{7, 14};
constexpr SeededBand k17m{8, 18};
constexpr SeededBand k15m{9, 21};
constexpr SeededBand k12m{10, 24};
constexpr SeededBand k6m{12, 50};

int HourOf(int64_t at) {
    return static_cast<int>(at % kDay / kHour);
}

// The spots of the seed, at seconds before the server's clock as it was when seeding began.
class Seed {
  public:
    explicit Seed(int64_t now) : now_(now) {}

    // `count` spots of `band` with `snr` (power 37 dBm) from the transmitter `tx` in FN42 to the
    // reporter `rx` in JO (or the other way round for B to A), `back` seconds before now.
    void Spots(SeededBand band, const std::string& tx, const std::string& rx, int64_t back, int snr,
               int count = 1, PathWay way = PathWay::AToB) {
        for (int i = 0; i < count; ++i) {
            WsprRxRow row;
            row.id = rows_.size();
            row.time = TimeText(now_ - back);
            row.band = band.number;
            row.tx_sign = tx;
            row.rx_sign = rx;
            row.tx_loc = way == PathWay::AToB ? "FN42hn" : "JO22ab";
            row.rx_loc = way == PathWay::AToB ? "JO59jw" : "FN42ab";
            row.snr = snr;
            row.power = 37;
            rows_.push_back(std::move(row));
        }
    }

    // One usual spot with each SNR of `snrs`, a day apart, the first `firstDay` days before the
    // recent ones, all at the recent ones' time of day.
    void Usual(SeededBand band, const std::string& tx, const std::string& rx,
               const std::vector<int>& snrs, int firstDay = 1, int64_t back = kRecent) {
        for (std::size_t i = 0; i < snrs.size(); ++i) {
            Spots(band, tx, rx, back + (firstDay + static_cast<int>(i)) * kDay, snrs[i]);
        }
    }

    const std::vector<WsprRxRow>& Rows() const { return rows_; }

  private:
    static std::string TimeText(int64_t at) {
        using namespace std::chrono;
        const sys_seconds time{seconds{at}};
        const year_month_day date{floor<days>(time)};
        const hh_mm_ss clock{time - floor<days>(time)};
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<long>(clock.hours().count()),
                      static_cast<long>(clock.minutes().count()),
                      static_cast<long>(clock.seconds().count()));
        return text;
    }

    int64_t now_;
    std::vector<WsprRxRow> rows_;
};

class OpeningsServerTest : public testing::Test {
  protected:
    void SetUp() override { CreateWsprRxTable(server_); }

    // The server's clock, away from the end of an hour: the hours that the last 3 hours touch
    // must be the same when the rows are made and when they are asked for.
    int64_t ServerNowInsideTheHour() const {
        int64_t now = std::stoll(server_.Run("SELECT toUInt32(now())"));
        if (now % kHour > kHour - 30) {
            std::this_thread::sleep_for(std::chrono::seconds(kHour - now % kHour + 1));
            now = std::stoll(server_.Run("SELECT toUInt32(now())"));
        }
        return now;
    }

    std::string Ask(const HttpUrl& request) const {
        const TestHttpReply reply = server_.Get(request.target);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }

    ClickHouseServer server_;
};

TEST_F(OpeningsServerTest, EachPathIsComparedWithItsOwnUsualFigureAtTheHour) {
    const int64_t now = ServerNowInsideTheHour();
    Seed seed(now);
    // 20m, FN42 to JO: four usual paths heard at +4, +3, +5 and +6 dB, one very busy path heard
    // at -10 dB (30 usual spots, 20 recent) that must count as one path, and a usual path not
    // heard. The median of the five deltas is +4. K1AA's medians are its lower middle figures
    // (-18 usual, -14 recent): the upper ones (-12, -13) would make its delta -1 and the cell's +3.
    seed.Usual(k20m, "K1AA", "DL1A", {-20, -18, -12, -10});
    seed.Spots(k20m, "K1AA", "DL1A", kRecent, -14);
    seed.Spots(k20m, "K1AA", "DL1A", kRecent, -13);
    const std::pair<const char*, int> heard[] = {{"K1BB", -17}, {"K1CC", -15}, {"K1DD", -14}};
    for (const auto& [tx, snr] : heard) {
        seed.Usual(k20m, tx, "DL1B", {-20, -20, -20});
        seed.Spots(k20m, tx, "DL1B", kRecent, snr);
    }
    for (int day = 1; day <= 6; ++day) {
        seed.Spots(k20m, "K1EE", "DL1E", kRecent + day * kDay, -10, 5);
    }
    seed.Spots(k20m, "K1EE", "DL1E", kRecent, -20, 20);
    seed.Usual(k20m, "K1FF", "DL1F", {-20, -20, -20});
    // 20m, JO to FN42: one path heard that is not usual at the hour.
    seed.Spots(k20m, "DL2A", "K2AA", kRecent, -20, 1, PathWay::BToA);
    // 20m twelve hours away, an hour the last hours do not touch: no comparison.
    seed.Usual(k20m, "K1GG", "DL1G", {-20, -20, -20}, 1, kRecent + 12 * kHour);
    // 40m: three usual paths heard at -3, -3 and +5 dB: worse, at the rule's edge.
    const std::pair<const char*, int> worse[] = {{"K3AA", -23}, {"K3BB", -23}, {"K3CC", -15}};
    for (const auto& [tx, snr] : worse) {
        seed.Usual(k40m, tx, "DL3A", {-20, -20, -20});
        seed.Spots(k40m, tx, "DL3A", kRecent, snr);
    }
    // 30m: four heard at +1 to +4 dB, whose nearest-rank median is +2: as usual (the upper middle,
    // +3, would be better); a fifth usual path not heard.
    for (int delta = 1; delta <= 4; ++delta) {
        const std::string tx = "K4A" + std::to_string(delta);
        seed.Usual(k30m, tx, "DL4A", {-20, -20, -20});
        seed.Spots(k30m, tx, "DL4A", kRecent, -20 + delta);
    }
    seed.Usual(k30m, "K4B", "DL4A", {-20, -20, -20});
    // 17m: two usual paths heard 10 dB up, one not heard: too few to compare.
    for (const char* tx : {"K5AA", "K5BB"}) {
        seed.Usual(k17m, tx, "DL5A", {-20, -20, -20});
        seed.Spots(k17m, tx, "DL5A", kRecent, -10);
    }
    seed.Usual(k17m, "K5CC", "DL5A", {-20, -20, -20});
    // 15m: a new path heard three times, and a path with only two usual spots, which is no usual
    // path.
    seed.Spots(k15m, "K6AA", "DL6A", kRecent, -20, 3);
    seed.Usual(k15m, "K6BB", "DL6A", {-20, -20});
    seed.Spots(k15m, "K6BB", "DL6A", kRecent, -20);
    // 12m: a spot exactly 3 hours old is a usual spot, the third of its path at that hour.
    seed.Usual(k12m, "K7AA", "DL7A", {-20, -20}, 1, 3 * kHour);
    seed.Spots(k12m, "K7AA", "DL7A", 3 * kHour, -20);
    // 80m: three paths usual 10 to 12 days back and heard 5 dB up: usual in 30 days, not in 7.
    for (const char* tx : {"K8AA", "K8BB", "K8CC"}) {
        seed.Usual(k80m, tx, "DL8A", {-20, -20, -20}, 10);
        seed.Spots(k80m, tx, "DL8A", kRecent, -15);
    }
    // 6m, JO to FN42: the newest spot of all.
    seed.Spots(k6m, "DL9A", "K9AA", kNewest, -20, 1, PathWay::BToA);
    // Last, a 15m spot moved out of the areas below: it goes from EM10, not FN42.
    seed.Spots(k15m, "K6CC", "DL6A", kRecent, -20);
    std::vector<WsprRxRow> rows = seed.Rows();
    rows.back().tx_loc = "EM10";
    InsertWsprRxRows(server_, rows);

    const int recent = HourOf(now - kRecent);
    const int threeHoursAgo = HourOf(now - 3 * kHour);
    const int newest = HourOf(now - kNewest);
    const int away = HourOf(now - kRecent - 12 * kHour);
    for (const int span : {1, 2}) {
        const OpeningsQuery query{LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"), span};
        const OpeningsResult result = OpeningsResultFromWsprLiveReplies(
            query, Ask(BuildOpeningsRequest(query)), Ask(*BuildComparisonRequest(query)));
        OpeningsResult plain = result;
        plain.comparisons = {};
        const std::string thirtyDays80m = "; now 5 dB better than usual (3 of 3 usual paths heard)";
        const std::string sevenDays80m = "; now heard, not usual at this hour (3 paths)";
        const struct {
            OpeningsDirection direction;
            SeededBand band;
            int hour;
            std::string suffix;
            ComparisonMark mark;
        } cases[] = {
            {OpeningsDirection::FromMe, k20m, recent,
             "; now 4 dB better than usual (5 of 6 usual paths heard)", ComparisonMark::Better},
            {OpeningsDirection::ToMe, k20m, recent, "; now heard, not usual at this hour (1 path)",
             ComparisonMark::None},
            {OpeningsDirection::BothWays, k20m, recent,
             "; now FN42 to JO 4 dB better than usual (5 of 6 usual paths heard), JO to FN42 "
             "heard, not usual at this hour (1 path)",
             ComparisonMark::Better},
            {OpeningsDirection::FromMe, k20m, away, "", ComparisonMark::None},
            {OpeningsDirection::FromMe, k40m, recent,
             "; now 3 dB worse than usual (3 of 3 usual paths heard)", ComparisonMark::Worse},
            {OpeningsDirection::FromMe, k30m, recent, "; now as usual (4 of 5 usual paths heard)",
             ComparisonMark::None},
            {OpeningsDirection::FromMe, k17m, recent,
             "; now too few paths to compare (2 of 3 usual paths heard)", ComparisonMark::None},
            {OpeningsDirection::FromMe, k15m, recent,
             "; now heard, not usual at this hour (2 paths)", ComparisonMark::None},
            {OpeningsDirection::FromMe, k12m, threeHoursAgo,
             "; now too few paths to compare (0 of 1 usual path heard)", ComparisonMark::None},
            {OpeningsDirection::FromMe, k80m, recent, span == 2 ? thirtyDays80m : sevenDays80m,
             span == 2 ? ComparisonMark::Better : ComparisonMark::None},
            {OpeningsDirection::ToMe, k6m, newest, "; now heard, not usual at this hour (1 path)",
             ComparisonMark::None},
        };
        for (const auto& c : cases) {
            const OpeningsCell cell =
                OpeningsCellAt(result, c.direction, c.band.index, c.hour, TypedStationOffsets(0));
            EXPECT_EQ(cell.text, OpeningsCellAt(plain, c.direction, c.band.index, c.hour,
                                                TypedStationOffsets(0))
                                         .text +
                                     c.suffix)
                << "span " << span;
            EXPECT_EQ(cell.mark, c.mark) << cell.text;
        }
        EXPECT_EQ(result.newestSpot, now - kNewest);
    }
}

// An empty table: no rows, and so neither a newest spot nor anything compared.
TEST_F(OpeningsServerTest, WithoutSpotsBothRepliesAreEmpty) {
    const OpeningsQuery query{LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"), 2};
    EXPECT_EQ(Ask(BuildOpeningsRequest(query)), "");
    EXPECT_EQ(Ask(*BuildComparisonRequest(query)), "");
}

}  // namespace
