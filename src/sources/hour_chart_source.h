// SPDX-License-Identifier: GPL-3.0-or-later
// Where the hour chart's figures come from, and what the window shows of the chart for that source:
// its bars, their words, its caption and which of them show. Plain values; it draws nothing and
// reads no control.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/link_calculation.h"
#include "calc/margin_spread.h"
#include "spotlog/spot_log_judgement.h"

// The spot log's own lines: what every newly loaded log starts with.
struct HoursOfLog {};
// wspr.live's last kWsprLiveHoursDays days of the log's path, as its hours query summed them up.
struct HoursOfWsprLive {
    DayFigures figures;
};
// The log's own lines, as the last days could not be had; `message` says why.
struct HoursNotAvailable {
    std::string message;
};
// One value, so that the figures and the reason can never belong to different sources.
using HourChartSource = std::variant<HoursOfLog, HoursOfWsprLive, HoursNotAvailable>;

// wspr.live's reply to its hours query (BuildWsprLiveHoursRequest) as the chart's source.
HourChartSource HoursOfWsprLiveReply(std::string_view reply);

// One hour's bar: to the median's margin, with the 10-90 % spread where the source knows it,
// in the colour of the median's verdict. An hour without spots (margins.count 0) has no bar.
struct HourBar {
    HourMargins margins;
    Verdict verdict = Verdict::No;
    bool operator==(const HourBar&) const = default;
};

// What the window shows of the chart.
struct HourChartView {
    std::array<HourBar, kHoursPerDay> bars{};  // by UTC hour
    std::string description;                   // each hour with spots in words; empty: none
    bool chartShown = false;                   // only with something to show
    std::string caption;                       // where the figures come from
    // The log's caption goes with its chart; one about the last days stays, even over no chart.
    bool captionShown = false;
};

// The chart of `source` for the margin offset `offset` (MarginOffset; none for an unknown mode,
// which has no margins, so no bars), `log` giving the figures of the log's own sources.
HourChartView HourChartViewOf(const HourChartSource& source, const SpotLogJudgement& log,
                              std::optional<int64_t> offset);
