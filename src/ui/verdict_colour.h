// SPDX-License-Identifier: GPL-3.0-or-later
// The colour of each verdict where the windows draw one (the spot log's marks, the hour chart's
// bars, the openings grid's cells): the colours of the verdict pictures' faces.
#pragma once

#include "calc/link_calculation.h"
#include "gtkpp/colour.h"

gtkpp::Rgb VerdictColour(Verdict verdict);
