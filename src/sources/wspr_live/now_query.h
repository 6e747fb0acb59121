// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's comparison of now against usual between two areas (usual_comparison.h): the one SQL
// that compares, for every band of the band table, both ways and each UTC hour the last 3 hours
// touch, the paths' recent spots with their older ones over the chosen days, and the reading of
// its reply. Get openings sends it beside the openings query. Pure text; it sends nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/http_url.h"
#include "sources/openings.h"
#include "sources/wspr_live/openings_query.h"

// The SQL for `query`'s areas and span:
//   SELECT band, way, hour, countIf(<usual path>), countIf(<heard usual path>), the nearest-rank
//   median of the heard usual paths' deltas, countIf(<recent spots>)
//   FROM (SELECT band, <OpeningsWaySql> AS way, toHour(time) AS hour, each pair's count of usual
//   and recent spots and median figure of each (WsprLiveMedianIf) FROM wspr.rx
//   WHERE time > now() - INTERVAL <span> AND toHour(time) is one of the hours of
//   now() - INTERVAL 3 HOUR to now() AND <OpeningsSpotsSql>
//   GROUP BY band, way, hour, tx_sign, rx_sign)
//   GROUP BY band, way, hour ORDER BY band, way, hour FORMAT TabSeparated,
// where a spot is recent when time > now() - INTERVAL 3 HOUR and usual otherwise, a usual path has
// at least kUsualPathSpots usual spots and is heard with a recent one, and a path's delta is its
// median recent figure less its median usual figure. At most 14 x 2 x 4 rows, whatever the number
// of spots. The areas are checked already.
std::string BuildComparisonSql(const OpeningsQuery& query);

// The request for it, for a span of days; nothing for 24 hours, which holds too little of an hour
// to know what is usual.
std::optional<HttpUrl> BuildComparisonRequest(const OpeningsQuery& query);

// The comparisons of a reply: each row `band\tway\thour\tusualPaths\theardPaths\tdelta\t
// recentPaths`. A row is skipped when it does not have seven columns, when a number does not read
// (a band of the band table, a way 0 or 1, an hour 0 to 23, counts that fit an int, whole dB for
// the delta), when it heard more usual paths than it has or than paths with recent spots, when it
// has neither usual paths nor recent spots, when its band, way and hour came before, or when it is
// the reply's last and no line feed ends it.
BandWayComparisons ComparisonsFromWsprLiveReply(std::string_view reply);
