// SPDX-License-Identifier: GPL-3.0-or-later
// The station measurement's SQL against a real ClickHouse server with wspr.live's table, seeded
// with spots whose offsets are known by construction, over its plain HTTP port.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "calc/geo_point.h"
#include "calc/locator_area.h"
#include "calc/locator_geometry.h"
#include "sources/openings.h"
#include "sources/station_measurement.h"
#include "sources/wspr_live/station_query.h"
#include "support/clickhouse/clickhouse_server.h"
#include "support/clickhouse/wspr_rx_table.h"

namespace {

constexpr int k20m = 14;  // wspr.live's band numbers
constexpr int k40m = 7;

// The point `km` from `from` on the initial heading `bearing` (degrees), on the sphere the
// program reckons with.
GeoPoint PointFrom(const GeoPoint& from, double km, double bearing) {
    const double rad = std::numbers::pi / 180;
    const double arc = km / kEarthRadiusKm;
    const double lat1 = from.lat * rad;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(arc) +
                                  std::cos(lat1) * std::sin(arc) * std::cos(bearing * rad));
    const double lon2 =
        from.lon * rad + std::atan2(std::sin(bearing * rad) * std::sin(arc) * std::cos(lat1),
                                    std::cos(arc) - std::sin(lat1) * std::sin(lat2));
    return {lat2 / rad, lon2 / rad};
}

struct Station {
    std::string sign;
    std::string loc;
    GeoPoint at;
};

// The spots of one measurement's neighbourhood, two-minute slot by slot from yesterday 12:00 UTC
// on: me in the square, six neighbours 20 to 90 km from its centre, far reporters and
// transmitters, and the decoys.
class Neighbourhood {
  public:
    // `me` in `square`, the decoy outside the radius just beyond `radiusKm`; slots from
    // `firstSlot` on.
    Neighbourhood(const std::string& me, const std::string& square, const std::string& elsewhere,
                  int radiusKm, int firstSlot)
        : slot_(firstSlot) {
        const GeoPoint centre = AreaOfLocator(LocatorArea::Checked(square)).Centre();
        const std::string p = me.substr(0, 2);  // "K1": the scene's own callsigns
        me_ = {me, square + "ab", centre};
        const double km[] = {20, 30, 40, 60, 75, 90};
        const double bearing[] = {0, 90, 180, 270, 45, 135};
        for (int i = 0; i < 6; ++i) {
            neighbours_.push_back({p + "N" + std::string(1, static_cast<char>('A' + i)), square,
                                   PointFrom(centre, km[i], bearing[i])});
        }
        outside_ = {p + "OUT", square, PointFrom(centre, radiusKm * 1.02, 300)};
        balloon_ = {"Q" + p + "BAL", square, PointFrom(centre, 10, 0)};
        telemetry_ = {"1" + p + "TLM", square, PointFrom(centre, 10, 90)};
        atZero_ = {p + "ZERO", square, {0, 0}};
        meElsewhere_ = {me, elsewhere, PointFrom(centre, 30, 200)};
    }

    const Station& Me() const { return me_; }
    const Station& N(int i) const { return neighbours_[static_cast<std::size_t>(i - 1)]; }
    const Station& Outside() const { return outside_; }
    const Station& Balloon() const { return balloon_; }
    const Station& Telemetry() const { return telemetry_; }
    const Station& AtZero() const { return atZero_; }
    const Station& MeElsewhere() const { return meElsewhere_; }

    // A station far away: a reporter or a transmitter no neighbour.
    static Station Far(const std::string& sign) { return {sign, "JO22", {52.5, 5.0}}; }

    // One spot in the current slot.
    void Spot(int band, const Station& tx, const Station& rx, int snr, int power) {
        WsprRxRow row = WsprRxRowAt(0, band, tx.sign, rx.sign);
        row.id = rows_.size();
        char time[32];
        std::snprintf(time, sizeof time, " %02d:%02d:00", 12 + slot_ * 2 / 60, slot_ * 2 % 60);
        row.time = WsprRxRowsDay() + time;
        row.tx_loc = tx.loc;
        row.tx_lat = static_cast<float>(tx.at.lat);
        row.tx_lon = static_cast<float>(tx.at.lon);
        row.rx_loc = rx.loc;
        row.rx_lat = static_cast<float>(rx.at.lat);
        row.rx_lon = static_cast<float>(rx.at.lon);
        row.snr = snr;
        row.power = power;
        rows_.push_back(row);
    }

    // A slot in which `reporter` hears me at -3 dB with 37 dBm (-40) and each of `theirs` at
    // (figure, power).
    void Sent(int band, const std::string& reporter,
              const std::vector<std::pair<const Station*, int>>& theirs, int power = 37) {
        const Station rx = Far(reporter);
        Spot(band, me_, rx, -3, 37);
        for (const auto& [station, figure] : theirs) {
            Spot(band, *station, rx, figure + power, power);
        }
        ++slot_;
    }

    // A slot in which I hear `transmitter` at -10 dB and each of `theirs` at their SNR.
    void Heard(int band, const std::string& transmitter,
               const std::vector<std::pair<const Station*, int>>& theirs) {
        const Station tx = Far(transmitter);
        Spot(band, tx, me_, -10, 40);
        for (const auto& [station, snr] : theirs) {
            Spot(band, tx, *station, snr, 40);
        }
        ++slot_;
    }

    // A slot of two spots alone at one reporter.
    void Pair(int band, const Station& a, const Station& b, const std::string& reporter) {
        Spot(band, a, Far(reporter), -20, 37);
        Spot(band, b, Far(reporter), -20, 37);
        ++slot_;
    }

    const std::vector<WsprRxRow>& Rows() const { return rows_; }

  private:
    int slot_;
    Station me_;
    std::vector<Station> neighbours_;
    Station outside_, balloon_, telemetry_, atZero_, meElsewhere_;
    std::vector<WsprRxRow> rows_;
};

// On 20m, the deltas of each reporter's shared slots (me -40 against the neighbours' median):
//   R1 -6 (N6); R2 -4 (N5); R3 -2 (N2 at 30 dBm beside a stronger N4: of two the nearest-rank
//   median is the lower); R4 -3 -3 5 5 (N3: of four the second); R5 -1 (N1); R6 1 (N4); R9 2
//   (N5); R8 twelve times 15 (N1); R7 20 20 (N1), only 2; three slots each where not said.
// Reporters' medians -6 -4 -3 -2 -1 1 2 15, of eight the fourth: sending -2 dB, 8 reporters, 34
// shared slots. Pooled deltas would give +1: the busy R8 does not outweigh the others. The
// upper of two middle values at any of the three steps would give another offset.
// Hearing, my -10 dB against the neighbour receivers': T1 -1 (N5); T2 0 (N6); T3 3 (N2 beside a
// stronger N3); T4 2 2 8 8 (N1); T5 4 (N1); T6 5 (N3); T7 7 7 (N1), only 2. Medians
// -1 0 3 2 4 5, of six the third: hearing +2 dB, 6 transmitters, 19 shared slots.
// Within 50 km only N1 to N3 are neighbours: R3 R4 R5 R8 and T3 to T6 remain.
// On 40m, 4 reporters of 3 shared slots each and nothing heard.
// Each decoy gives R7 or T7 a third slot if taken for me or a neighbour.
void Seed(Neighbourhood& n) {
    const Station* N[] = {nullptr, &n.N(1), &n.N(2), &n.N(3), &n.N(4), &n.N(5), &n.N(6)};
    for (int i = 0; i < 3; ++i) {
        n.Sent(k20m, "R1", {{N[6], -34}});
        n.Sent(k20m, "R2", {{N[5], -36}});
        n.Sent(k20m, "R3", {{N[2], -38}, {N[4], -20}}, 30);
        n.Sent(k20m, "R5", {{N[1], -39}});
        n.Sent(k20m, "R6", {{N[4], -41}});
        n.Sent(k20m, "R9", {{N[5], -42}});
        n.Heard(k20m, "T1", {{N[5], -9}});
        n.Heard(k20m, "T2", {{N[6], -10}});
        n.Heard(k20m, "T3", {{N[2], -13}, {N[3], 0}});
        n.Heard(k20m, "T5", {{N[1], -14}});
        n.Heard(k20m, "T6", {{N[3], -15}});
    }
    for (const int delta : {-3, -3, 5, 5}) {
        n.Sent(k20m, "R4", {{N[3], -40 - delta}});
    }
    for (const int delta : {2, 2, 8, 8}) {
        n.Heard(k20m, "T4", {{N[1], -10 - delta}});
    }
    for (int i = 0; i < 12; ++i) {
        n.Sent(k20m, "R8", {{N[1], -55}});
    }
    for (int i = 0; i < 2; ++i) {
        n.Sent(k20m, "R7", {{N[1], -60}});
        n.Heard(k20m, "T7", {{N[1], -17}});
    }
    for (const Station* decoy :
         {&n.Outside(), &n.Balloon(), &n.Telemetry(), &n.AtZero(), &n.MeElsewhere()}) {
        n.Sent(k20m, "R7", {{decoy, -60}});
        n.Heard(k20m, "T7", {{decoy, -17}});
    }
    // My callsign from elsewhere beside a neighbour is no spot of mine.
    n.Pair(k20m, n.MeElsewhere(), n.N(1), "R7");
    for (const char* reporter : {"R1", "R2", "R3", "R4"}) {
        for (int i = 0; i < 3; ++i) {
            n.Sent(k40m, reporter, {{N[1], -41}});
        }
    }
}

class StationServerTest : public testing::Test {
  protected:
    void SetUp() override { CreateWsprRxTable(server_); }

    StationMeasurement Measure(const std::string& callsign, const std::string& from, int km) {
        const StationQueryCheck check = CheckStationQuery(callsign, from, km);
        EXPECT_TRUE(check.query) << check.refusal;
        const TestHttpReply reply = server_.Get(BuildStationRequest(*check.query).target);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return StationMeasurementFromWsprLiveReply(*check.query, reply.body);
    }

    ClickHouseServer server_;
};

TEST_F(StationServerTest, TheOffsetsOfSpotsKnownByConstruction) {
    Neighbourhood fn42("K1ME", "FN42", "FN41", 100, 0);
    Seed(fn42);
    // Around JJ00's centre a station that reports 0/0 lies 124 km off, inside 250 km.
    Neighbourhood jj00("K2ME", "JJ00", "JJ10", 250, 200);
    Seed(jj00);
    InsertWsprRxRows(server_, fn42.Rows());
    InsertWsprRxRows(server_, jj00.Rows());

    // The typed station: 50 dBm, no gains, WSPR: every figure + 77; a measured side takes the
    // gains' place, 50 + measured + 27.
    ::Station typed;
    typed.txPower = 50;
    typed.threshold = -27;
    OpeningsResult openings(LocatorArea::Checked("FN42"), LocatorArea::Checked("JO"));
    for (const std::size_t band : {std::size_t{5}, std::size_t{7}}) {  // 40m and 20m
        openings.figures[band][0][14] = {10, -80, -70, -60};
        openings.figures[band][1][14] = {6, -80, -72, -60};
    }

    const std::string nothing =
        "sending: too few shared reporters (0 of 5 needed); hearing: too few shared "
        "transmitters (0 of 5 needed)";
    const struct {
        const char* callsign;
        const char* from;
        int km;
        std::size_t band;  // kBands' index
        std::string text;
        std::string cell;  // 14 UTC both ways
    } cases[] = {
        {"K1ME", "FN42", 100, 7,
         "20m over the last 14 days, against stations within 100 km: sending 2 dB below them (8 "
         "reporters, 34 shared slots); hearing 2 dB above them (6 transmitters, 19 shared slots)",
         "20m 14 UTC, both ways: maybe (FN42 to JO: 10 spots, median margin 5 dB; JO to FN42: 6 "
         "spots, median margin 7 dB) (my station measured: sending -2 dB, hearing +2 dB)"},
        {"k1me", "fn42hn", 100, 5,
         "40m over the last 14 days, against stations within 100 km: sending: too few shared "
         "reporters (4 of 5 needed); hearing: too few shared transmitters (0 of 5 needed)",
         "40m 14 UTC, both ways: maybe (FN42 to JO: 10 spots, median margin 7 dB; JO to FN42: 6 "
         "spots, median margin 5 dB)"},
        {"K1ME", "FN42", 50, 7,
         "20m over the last 14 days, against stations within 50 km: sending: too few shared "
         "reporters (4 of 5 needed); hearing: too few shared transmitters (4 of 5 needed)",
         "20m 14 UTC, both ways: maybe (FN42 to JO: 10 spots, median margin 7 dB; JO to FN42: 6 "
         "spots, median margin 5 dB)"},
        {"K2ME", "JJ00", 250, 7,
         "20m over the last 14 days, against stations within 250 km: sending 2 dB below them (8 "
         "reporters, 34 shared slots); hearing 2 dB above them (6 transmitters, 19 shared slots)",
         "20m 14 UTC, both ways: maybe (JJ00 to JO: 10 spots, median margin 5 dB; JO to JJ00: 6 "
         "spots, median margin 7 dB) (my station measured: sending -2 dB, hearing +2 dB)"},
        // My callsign from another square is another station, and nobody's neighbour.
        {"K1ME", "FN41", 100, 7,
         "20m over the last 14 days, against stations within 100 km: " + nothing,
         "20m 14 UTC, both ways: maybe (FN41 to JO: 10 spots, median margin 7 dB; JO to FN41: 6 "
         "spots, median margin 5 dB)"},
        {"N0SPOT", "FN42", 100, 7,
         "20m over the last 14 days, against stations within 100 km: " + nothing,
         "20m 14 UTC, both ways: maybe (FN42 to JO: 10 spots, median margin 7 dB; JO to FN42: 6 "
         "spots, median margin 5 dB)"},
    };
    for (const auto& c : cases) {
        const StationMeasurement measurement = Measure(c.callsign, c.from, c.km);
        EXPECT_EQ(StationOffsetText(measurement, c.band), c.text)
            << c.callsign << " " << c.from << " " << c.km;
        openings.from = LocatorArea::Checked(measurement.square);
        const StationOffsets offsets =
            StationOffsetsFor(typed, MarginOffsetOf(typed), measurement, true);
        EXPECT_EQ(OpeningsCellAt(openings, OpeningsDirection::BothWays, c.band, 14, offsets).text,
                  c.cell)
            << c.callsign << " " << c.from << " " << c.km;
    }
}

// Spots older than 14 days and bands outside the band table are no part of a measurement.
TEST_F(StationServerTest, OnlyTheLastFourteenDaysOnTheBandTablesBands) {
    Neighbourhood fn42("K1ME", "FN42", "FN41", 100, 0);
    Seed(fn42);
    std::vector<WsprRxRow> rows = fn42.Rows();
    for (WsprRxRow& row : rows) {
        if (row.band == k20m) {
            row.time = WsprRxTimeDaysAgo(15, 12, 0).substr(0, 11) + row.time.substr(11);
        } else {
            row.band = 2;  // no band of the table
        }
    }
    InsertWsprRxRows(server_, rows);
    const TestHttpReply reply =
        server_.Get(BuildStationRequest(*CheckStationQuery("K1ME", "FN42", 100).query).target);
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body, "");
}

}  // namespace
