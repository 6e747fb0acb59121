// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a wspr.live reply into spot lines.
//
// The reply is ClickHouse's TabSeparated text of the query's ten columns: time, tx_sign,
// frequency (Hz), snr, drift, tx_loc, power (dBm), rx_sign, rx_loc, distance (km), one row per
// line. Each row becomes a spot line in the legacy page's field order,
// `YYYY-MM-DD HH:MM;CALL;MHz;SNR;drift;grid;dBm;W;reporter;reporter grid;km;mi`, so that the
// pick-up reads it as it reads a line of the page. It does not split the page buffer's lines or
// show anything.
#pragma once

#include <string>
#include <string_view>

#include "spotlog/spot_lines.h"

// The spot lines of a reply's rows, in reply order. A row is skipped when it does not have
// exactly ten columns; when its time is not `YYYY-MM-DD hh:mm:ss`; when a number does not read
// as its column's type (frequency UInt64; snr, drift and power Int8; distance UInt16); when a
// text column, its TabSeparated escapes undone, holds a ";" or a control byte, which would break
// the spot line; or when it is the reply's last and no line feed ends it (a reply cut short may
// have cut its last number).
SpotLines SpotLinesFromWsprLiveReply(std::string_view reply);

// The power in watts as the spot line shows it: the nominal 1-2-5 values of WSPR's power steps
// (37 dBm: "5", 23 dBm: "0.2", 10 dBm: "0.01") and three significant digits for the other
// levels (41 dBm: "12.6"), in plain decimal with no trailing zeros after the point.
std::string WattsText(int dBm);
