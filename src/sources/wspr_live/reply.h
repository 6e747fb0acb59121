// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a wspr.live reply into spot lines.
//
// The reply is ClickHouse's TabSeparated text of the query's columns (kSpotColumns), one row per
// line, read by TsvReader. Each row becomes a spot line in the legacy page's field order,
// `YYYY-MM-DD HH:MM;CALL;MHz;SNR;drift;grid;dBm;W;reporter;reporter grid;km;mi`, so that the
// pick-up reads it as it reads a line of the page. It does not split the page buffer's lines or
// show anything.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sources/wspr_live/spot_columns.h"
#include "spotlog/spot_lines.h"

// The spot lines of a reply's rows, in reply order, each row read as `columns` says (the list the
// SELECT asked for; it must name each SpotField once). A row is skipped when it does not have
// exactly one field per column; when its time is not `YYYY-MM-DD hh:mm:ss`; when a number does not
// read as its column's type (frequency UInt64; snr, drift and power Int8; distance UInt16); when a
// text column, its TabSeparated escapes undone, holds a ";" or a control byte, which would break
// the spot line; or when TsvReader skips it (the reply's last without its line feed, a
// backslash ending a field).
SpotLines SpotLinesFromWsprLiveReply(std::string_view reply,
                                     std::span<const SpotColumn> columns = kSpotColumns);

// The power in watts as the spot line shows it: the nominal 1-2-5 values of WSPR's power steps
// (37 dBm: "5", 23 dBm: "0.2", 10 dBm: "0.01") and three significant digits for the other
// levels (41 dBm: "12.6"), in plain decimal with no trailing zeros after the point.
std::string WattsText(int dBm);
