// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's band openings between two areas: the one SQL that sums up every band of the band
// table, both ways and each UTC hour over the chosen span, and the reading of its reply into the
// openings' figures. Pure text; it sends nothing and shows nothing.
#pragma once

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

// The SQL for `query`:
// SELECT band, if(<from A to B>, 0, 1) AS way, toHour(time) AS hour, count(), then the 10th, 50th
// and 90th percentile of toInt16(snr) - toInt16(power) (WsprLiveSpreadAt) FROM wspr.rx
// WHERE time > now() - INTERVAL <span> AND band IN (<the band table's numbers>)
// AND (<from A to B> OR <from B to A>) GROUP BY band, way, hour ORDER BY band, way, hour
// FORMAT TabSeparated, where a spot goes from A to B when upper(substring(tx_loc, 1, len(A))) is A
// and upper(substring(rx_loc, 1, len(B))) is B. A spot that goes both ways (one area inside the
// other) counts once, from A to B. At most kBands.size() x 2 x 24 rows, whatever the number of
// spots.
std::string BuildOpeningsSql(const OpeningsQuery& query);

// The request for it.
HttpUrl BuildOpeningsRequest(const OpeningsQuery& query);

// The figures of a reply: each row `band\tway\thour\tcount\tp10\tmedian\tp90`. A row is skipped
// when it does not have seven columns, when a number does not read (a band of the band table, a
// way 0 or 1, an hour 0 to 23, a count of at least 1 that fits an int, whole dB for the
// percentiles), when its percentiles are out of order, when its band, way and hour came before,
// or when it is the reply's last and no line feed ends it.
BandWayFigures OpeningsFiguresFromWsprLiveReply(std::string_view reply);
