// SPDX-License-Identifier: GPL-3.0-or-later
// The hour chart for each source of its figures, without a window: which bars, in which colour,
// the words, the caption and what shows.
#include "sources/hour_chart_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The start values (own power 50 dBm, no gains) with WSPR: a spot's margin is SNR - power + 77.
constexpr int64_t kWspr = 77;

// Margins 25 (04 UTC) and -1 (05 UTC) with WSPR.
const std::vector<std::string> kLog = {
    "2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5.012;y",
    "2026-12-14 05:10;K2DEF;14.097100;-31;0;FN42;47;50;y",
};
const std::string kLogHours =
    "04 UTC: 1 spot, median margin 25 dB\n05 UTC: 1 spot, median margin -1 dB";

// 14 spots in two hours, as the 30-day query answers (SNR - power).
const std::string kThirtyDays =
    "3\t4\t-60\t-58\t-50\n"
    "22\t10\t-60\t-56\t-52\n";
const std::string kThirtyDaysHours =
    "03 UTC: 4 spots, median margin 19 dB, 80% between 17 and 27 dB\n"
    "22 UTC: 10 spots, median margin 21 dB, 80% between 17 and 25 dB";

// `spots` spot lines at 07 UTC.
std::vector<std::string> LogOf(int spots) {
    return std::vector<std::string>(static_cast<std::size_t>(spots),
                                    "2026-12-14 07:00;K1ABC;14.097100;-15;0;FN42;37;5;y");
}

TEST(HourChartSourceTest, EachSourceGivesItsCaptionWordsAndWhatShows) {
    const struct {
        const char* name;
        HourChartSource source;
        std::vector<std::string> log;
        std::optional<int64_t> offset;
        std::string caption;
        bool captionShown;
        std::string description;
    } cases[] = {
        {"the log", HoursOfLog{}, kLog, kWspr, "From the log: 2 spots", true, kLogHours},
        {"the log's count", HoursOfLog{}, LogOf(12), kWspr, "From the log: 12 spots", true,
         "07 UTC: 12 spots, median margin 25 dB"},
        {"one spot in the log", HoursOfLog{}, LogOf(1), kWspr, "From the log: 1 spot", true,
         "07 UTC: 1 spot, median margin 25 dB"},
        {"one spot in 30 days", HoursOfWsprLiveReply("12\t1\t-40\t-40\t-40\n"), kLog, kWspr,
         "Last 30 days on wspr.live: 1 spot", true,
         "12 UTC: 1 spot, median margin 37 dB, 80% between 37 and 37 dB"},
        // The log's caption goes with its chart.
        {"an empty log", HoursOfLog{}, {}, kWspr, "From the log: 0 spots", false, ""},
        {"the log with an unknown mode", HoursOfLog{}, kLog, std::nullopt, "From the log: 0 spots",
         false, ""},
        {"30 days", HoursOfWsprLiveReply(kThirtyDays), kLog, kWspr,
         "Last 30 days on wspr.live: 14 spots", true, kThirtyDaysHours},
        {"a million spots", HoursOfWsprLiveReply("12\t1000000\t-40\t-30\t-20\n"), kLog, kWspr,
         "Last 30 days on wspr.live: 1000000 spots", true,
         "12 UTC: 1000000 spots, median margin 47 dB, 80% between 37 and 57 dB"},
        // One about the last days stays over no chart, and keeps its count for an unknown mode.
        {"30 days without a spot", HoursOfWsprLiveReply(""), kLog, kWspr,
         "Last 30 days on wspr.live: 0 spots", true, ""},
        {"30 days with an unknown mode", HoursOfWsprLiveReply(kThirtyDays), kLog, std::nullopt,
         "Last 30 days on wspr.live: 14 spots", true, ""},
        {"30 days not available", HoursNotAvailable{"wspr.live is busy"}, LogOf(12), kWspr,
         "30 days not available: wspr.live is busy", true, "07 UTC: 12 spots, median margin 25 dB"},
        {"30 days not available, the log empty",
         HoursNotAvailable{"Get log cancelled"},
         {},
         kWspr,
         "30 days not available: Get log cancelled",
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpotLogJudgement log;
        log.Load(c.log);
        const HourChartView view = HourChartViewOf(c.source, log, c.offset);
        EXPECT_EQ(view.caption, c.caption);
        EXPECT_EQ(view.captionShown, c.captionShown);
        EXPECT_EQ(view.description, c.description);
        EXPECT_EQ(view.chartShown, !c.description.empty());
        if (c.description.empty()) {
            EXPECT_EQ(view.bars, HourChartView{}.bars);
        }
    }
}

// Each bar stands in its own hour, to the median's margin, in the colour of the median's verdict
// whatever its spread's ends would say.
TEST(HourChartSourceTest, EachHoursBarIsItsMedianInTheMediansVerdict) {
    SpotLogJudgement log;
    log.Load(kLog);
    // Margins with WSPR: 03 UTC median -2 (p90 8: yes), 13 UTC median 3 (p10 -5: no), 22 UTC 21.
    const HourChartView thirtyDays = HourChartViewOf(
        HoursOfWsprLiveReply("3\t4\t-85\t-79\t-69\n13\t2\t-82\t-74\t-74\n22\t10\t-60\t-56\t-52\n"),
        log, kWspr);
    HourChartView expected;
    expected.bars[3] = {{4, -2, -8, 8}, Verdict::No};
    expected.bars[13] = {{2, 3, -5, 3}, Verdict::Maybe};
    expected.bars[22] = {{10, 21, 17, 25}, Verdict::Yes};
    EXPECT_EQ(thirtyDays.bars, expected.bars);

    // The log knows no spread; a change of the offset moves every bar and its verdict.
    const HourChartView logHours = HourChartViewOf(HoursOfLog{}, log, kWspr - 20);
    expected = {};
    expected.bars[4] = {{1, 5, std::nullopt, std::nullopt}, Verdict::Maybe};
    expected.bars[5] = {{1, -21, std::nullopt, std::nullopt}, Verdict::No};
    EXPECT_EQ(logHours.bars, expected.bars);
    EXPECT_EQ(HourChartViewOf(HoursNotAvailable{"x"}, log, kWspr - 20).bars, expected.bars);
}

}  // namespace
