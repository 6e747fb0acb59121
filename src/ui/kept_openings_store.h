// SPDX-License-Identifier: GPL-3.0-or-later
// Where Get openings' results are kept between runs: one file per From, To and Days in the user's
// cache folder, written the moment a result arrives, and read back when the window names it again.
// A file that is missing, cut, spoilt or for other areas reads as nothing; a folder that cannot be
// written loses only the keeping. No dialog, no exception.
#pragma once

#include <optional>

#include "sources/kept_openings.h"

// Keeps `kept` in the user's cache folder, replacing what was kept for its areas and span.
bool KeepOpenings(const KeptOpenings& kept);

// What is kept for the areas `from` and `to` and `span`.
std::optional<KeptOpenings> KeptOpeningsFor(const LocatorArea& from, const LocatorArea& to,
                                            int span);
