// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's last 30 days of a path, summed up by the database: the SQL that asks for each UTC
// hour of the day's spot count and the spread of the spots' SNR relative to their power, and the
// reading of its reply. Pure text; it sends nothing and shows nothing.
//
// The percentiles follow the nearest-rank rule that the spot log's own summary uses (the k-th
// percentile of n spots is the value at rank ceil(k * n / 100)), so the chart means the same
// whichever source fed it. ClickHouse's quantilesExact at level q takes the value at rank
// floor(q * n) + 1 (for an even count the upper of the two middle values), one rank above the
// nearest rank whenever k * n / 100 is whole. Asked for a level a hair below k / 100 it takes
// the nearest rank exactly (the levels are explained where they are written). Sorting each hour's
// figures (arraySort of groupArray) gives the same ranks but took three times as long on a million
// spots.
#pragma once

#include <string>
#include <string_view>

#include "calc/margin_spread.h"
#include "sources/wspr_live/query.h"

// How far back the hours reach, in days before the server's own clock.
inline constexpr int kWsprLiveHoursDays = 30;

// The 10th (index 1), 50th (2) or 90th (3) nearest-rank percentile of toInt16(snr) -
// toInt16(power) over a group's spots, as SQL: what each of wspr.live's summing queries asks.
std::string WsprLiveSpreadAt(int index);

// The nearest-rank median of `value` over a group's rows where `condition` holds, as SQL, at the
// level WsprLiveSpreadAt's median takes; 0 for a group without such rows.
std::string WsprLiveMedianIf(std::string_view value, std::string_view condition);

// The SQL for `query`'s band and callsigns (its line count plays no part):
// SELECT toHour(time) AS hour, count(), then the 10th, 50th and 90th percentile of
// toInt16(snr) - toInt16(power) by quantilesExact FROM wspr.rx WHERE <the spot query's conditions>
// AND time >= now() - INTERVAL 30 DAY GROUP BY hour ORDER BY hour FORMAT TabSeparated. At most 24
// rows, whatever the number of spots. Throws as BuildWsprLiveSql.
std::string BuildWsprLiveHoursSql(const SpotQueryFields& query);

// The request for it; throws as BuildWsprLiveSql.
HttpUrl BuildWsprLiveHoursRequest(const SpotQueryFields& query);

// The hours of a reply: each row `hour\tcount\tp10\tmedian\tp90`. A row is skipped when it does
// not have five columns, when a number does not read (an hour 0 to 23, a count of at least 1
// that fits an int, whole dB for the percentiles), when its percentiles are out of order, when
// its hour came before, or when it is the reply's last and no line feed ends it. Hours without a
// row stay empty.
DayFigures HourFiguresFromWsprLiveReply(std::string_view reply);
