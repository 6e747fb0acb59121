// SPDX-License-Identifier: GPL-3.0-or-later
// The SELECT's list of the spot reply's columns.
#include "sources/wspr_live/spot_columns.h"

std::string SpotSelectList(std::span<const SpotColumn> columns) {
    std::string list;
    for (const SpotColumn& column : columns) {
        if (!list.empty()) {
            list += ", ";
        }
        list += column.sql;
    }
    return list;
}
