// SPDX-License-Identifier: GPL-3.0-or-later
// The hour chart's bars, words and caption for each source of its figures.
#include "sources/hour_chart_source.h"

#include "sources/wspr_live/hours.h"

namespace {

const std::string kDays = std::to_string(kWsprLiveHoursDays) + " days";

// Each source's margins by the hour and its caption.
struct Hours {
    DayMargins margins{};
    std::string caption;
};

Hours HoursOf(const HoursOfLog&, const SpotLogJudgement& log, std::optional<int64_t> offset) {
    const DayMargins margins = log.Hours(offset);
    return {margins, "From the log: " + SpotCount(SpotsInDay(margins))};
}

Hours HoursOf(const HoursOfWsprLive& source, const SpotLogJudgement&,
              std::optional<int64_t> offset) {
    // The count is the last days' own, whatever the mode; an unknown mode has no margins.
    return {offset ? MarginsByHour(source.figures, *offset) : DayMargins{},
            "Last " + kDays + " on wspr.live: " + SpotCount(SpotsInDay(source.figures))};
}

Hours HoursOf(const HoursNotAvailable& source, const SpotLogJudgement& log,
              std::optional<int64_t> offset) {
    return {log.Hours(offset), kDays + " not available: " + source.message};
}

}  // namespace

HourChartSource HoursOfWsprLiveReply(std::string_view reply) {
    return HoursOfWsprLive{HourFiguresFromWsprLiveReply(reply)};
}

HourChartView HourChartViewOf(const HourChartSource& source, const SpotLogJudgement& log,
                              std::optional<int64_t> offset) {
    const Hours hours =
        std::visit([&](const auto& kind) { return HoursOf(kind, log, offset); }, source);
    HourChartView view;
    for (std::size_t hour = 0; hour < hours.margins.size(); ++hour) {
        const HourMargins& margins = hours.margins[hour];
        if (margins.count > 0) {
            view.bars[hour] = {margins, VerdictOf(margins.median)};
        }
    }
    view.description = HourMarginsText(hours.margins);
    view.chartShown = !view.description.empty();
    view.caption = hours.caption;
    view.captionShown = view.chartShown || !std::holds_alternative<HoursOfLog>(source);
    return view;
}
