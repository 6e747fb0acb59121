// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's band openings between two areas: the one SQL that sums up every band of the band
// table, both ways and each UTC hour over the chosen span, and the reading of its reply into the
// openings' figures. Pure text; it sends nothing and shows nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/locator_area.h"
#include "net/http_url.h"
#include "sources/openings.h"

// What Get openings asks: the two areas and the Days list's item.
struct OpeningsQuery {
    LocatorArea from;  // A
    LocatorArea to;    // B
    int span = kOpeningsStartSpan;
};

// `if(<from A to B>, 0, 1)`, the way of a spot between the checked areas `a` and `b`, where a spot
// goes from A to B when upper(substring(tx_loc, 1, len(A))) is A and upper(substring(rx_loc, 1,
// len(B))) is B. A spot that goes both ways (one area inside the other) goes from A to B.
std::string OpeningsWaySql(const LocatorArea& a, const LocatorArea& b);

// `band IN (<the band table's numbers>) AND (<from A to B> OR <from B to A>)`: the spots between
// the checked areas `a` and `b` that the openings count.
std::string OpeningsSpotsSql(const LocatorArea& a, const LocatorArea& b);

// The SQL for `query`: each band, way and UTC hour's figures,
//   SELECT band, <OpeningsWaySql> AS way, toHour(time) AS hour, count(), then the 10th, 50th and
//   90th percentile of toInt16(snr) - toInt16(power) (WsprLiveSpreadAt), and the newest spot's
//   time FROM wspr.rx WHERE time > now() - INTERVAL <span> AND <OpeningsSpotsSql>
//   GROUP BY band, way, hour,
// gathered into one array beside their newest time and spread out again, so that the rows come
// ORDER BY band, way, hour with the reply's newest spot time (Unix seconds) in the row that holds
// it and 0 in the others: FORMAT TabSeparated. At most 14 x 2 x 24 rows, whatever the number of
// spots. The areas are checked already.
std::string BuildOpeningsSql(const OpeningsQuery& query);

// The request for it.
HttpUrl BuildOpeningsRequest(const OpeningsQuery& query);

// The figures of a reply: each row `band\tway\thour\tcount\tp10\tmedian\tp90\tnewest`. A row is
// skipped when it does not have eight columns, when a number does not read (a band of the band
// table, a way 0 or 1, an hour 0 to 23, a count of at least 1 that fits an int, whole dB for the
// percentiles, Unix seconds or 0 for the newest spot), when its percentiles are out of order, when
// its band, way and hour came before, or when it is the reply's last and no line feed ends it.
BandWayFigures OpeningsFiguresFromWsprLiveReply(std::string_view reply);

// The newest spot time of the rows that OpeningsFiguresFromWsprLiveReply reads; none without.
std::optional<int64_t> NewestSpotFromWsprLiveReply(std::string_view reply);

// One Get openings' result for `query` (its areas checked): the figures and newest spot of the
// openings query's reply, and the comparisons of the comparison query's reply (now_query.h),
// empty when there was none.
OpeningsResult OpeningsResultFromWsprLiveReplies(const OpeningsQuery& query,
                                                 std::string_view openingsReply,
                                                 std::string_view comparisonReply = {});
