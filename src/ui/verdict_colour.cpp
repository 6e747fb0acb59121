// SPDX-License-Identifier: GPL-3.0-or-later
// The verdicts' colours.
#include "ui/verdict_colour.h"

// No is a red, Maybe an amber, Yes a green, each as shares from 0 to 1.
gtkpp::Rgb VerdictColour(Verdict verdict) {
    switch (verdict) {
        case Verdict::No:
            return {0.93, 0.24, 0.11};
        case Verdict::Maybe:
            return {1.0, 0.75, 0.10};
        case Verdict::Yes:
            return {0.25, 0.75, 0.23};
    }
    // A value outside the three gives the default colour.
    return {};
}
