// SPDX-License-Identifier: GPL-3.0-or-later
// The caption shown beside a power field: a power in dBm as milliwatts (up to
// 30 dBm) or watts (above). Pure text; it does not touch any label.
#pragma once

#include <cstdint>
#include <string>

// "dBm (200mW)" for 23 dBm, "dBm (5.0W)" for 37 dBm.
std::string PowerCaption(int32_t dbm);
