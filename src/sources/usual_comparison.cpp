// SPDX-License-Identifier: GPL-3.0-or-later
// The now-against-usual rule and its words.
#include "sources/usual_comparison.h"

namespace {

// Turns kRecentHours into seconds for ComparisonTenseAt, so `arrived` and `now` are taken to be in
// seconds.
constexpr int64_t kSecondsPerHour = 3600;

// A comparison speaks only once at least kComparedPaths of its usual paths are heard. With fewer,
// delta is a median over too few paths to show.
bool IsKnown(const HourComparison& comparison) {
    return comparison.heardPaths >= kComparedPaths;
}

// "(5 of 9 usual paths heard)", "(1 of 1 usual path heard)".
std::string HeardText(const HourComparison& comparison) {
    // The noun follows usualPaths alone, so the text can read "(0 of 1 usual path heard)".
    return "(" + std::to_string(comparison.heardPaths) + " of " +
           std::to_string(comparison.usualPaths) +
           (comparison.usualPaths == 1 ? " usual path heard)" : " usual paths heard)");
}

}  // namespace

ComparisonTense ComparisonTenseAt(int64_t arrived, int64_t now) {
    // The test is strict: a comparison shown exactly 10800 s after it arrived is still Now, and
    // one shown at 10801 s is Then. A `now` before `arrived` gives a negative difference, which is
    // Now.
    return now - arrived > kRecentHours * kSecondsPerHour ? ComparisonTense::Then
                                                          : ComparisonTense::Now;
}

std::string_view TenseWord(ComparisonTense tense) {
    return tense == ComparisonTense::Now ? "now" : "then";
}

ComparisonMark MarkOf(const HourComparison& comparison) {
    if (!IsKnown(comparison)) {
        return ComparisonMark::None;
    }
    // The bound counts on the marked side: a delta of 3 is Better, 2 is None and -3 is Worse.
    if (comparison.delta >= kUsualSpreadDb) {
        return ComparisonMark::Better;
    }
    if (comparison.delta <= -kUsualSpreadDb) {
        return ComparisonMark::Worse;
    }
    return ComparisonMark::None;
}

// None yields the other way's mark, and equal marks keep it. For example, (None, Worse) gives
// Worse, while (Better, Worse) cancel to None.
ComparisonMark BothWaysMark(ComparisonMark aToB, ComparisonMark bToA) {
    if (aToB == ComparisonMark::None) {
        return bToA;
    }
    if (bToA == ComparisonMark::None || bToA == aToB) {
        return aToB;
    }
    return ComparisonMark::None;
}

std::string ComparisonWords(const HourComparison& comparison) {
    // With no usual paths there is no delta to speak of. Only the recent paths are counted, and
    // there are none in an empty comparison.
    if (comparison.usualPaths == 0) {
        if (comparison.recentPaths == 0) {
            return "";
        }
        return "heard, not usual at this hour (" + std::to_string(comparison.recentPaths) +
               (comparison.recentPaths == 1 ? " path)" : " paths)");
    }
    // There are usual paths, but fewer than kComparedPaths of them are heard, so the delta stays
    // unsaid.
    if (!IsKnown(comparison)) {
        return "too few paths to compare " + HeardText(comparison);
    }
    switch (MarkOf(comparison)) {
        case ComparisonMark::Better:
            return std::to_string(comparison.delta) + " dB better than usual " +
                   HeardText(comparison);
        case ComparisonMark::Worse:
            // Negated so the number reads positive after "worse": a delta of -4 gives "4 dB worse
            // than usual".
            return std::to_string(-comparison.delta) + " dB worse than usual " +
                   HeardText(comparison);
        case ComparisonMark::None:
            break;
    }
    // A known comparison lands here when its delta is within kUsualSpreadDb of zero, for example 2
    // or -2.
    return "as usual " + HeardText(comparison);
}
