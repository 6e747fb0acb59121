// SPDX-License-Identifier: GPL-3.0-or-later
// Now against usual: a band's spots of the last 3 hours at one UTC hour against the same hour's
// older spots of the chosen days, compared path by path, and the words and mark an openings cell
// takes from that. It asks nothing, reads no reply and shows nothing.
//
// A path is a transmitter and the reporter that heard it. Paths, not spots: when tonight only the
// strong stations are heard, the median of tonight's spots rises while the band is in fact worse,
// so each path is held against its own usual figure at that hour, and the count of usual paths
// heard at all says how much of the band is open. One path's SNR varies by 2 to 3 dB from spot to
// spot, so a difference under 3 dB is "as usual".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Recent spots are those of the last 3 hours; the usual ones are older.
inline constexpr int kRecentHours = 3;
// A usual path has at least 3 usual spots at the hour.
inline constexpr int kUsualPathSpots = 3;
// The comparison is known when at least 3 usual paths are heard.
inline constexpr int kComparedPaths = 3;
// Better or worse than usual by at least 3 dB; as usual in between.
inline constexpr int64_t kUsualSpreadDb = 3;

// One band, way and UTC hour compared. Empty (all 0) when the hour had neither usual paths nor
// recent spots.
struct HourComparison {
    int usualPaths = 0;  // paths with at least kUsualPathSpots usual spots at the hour
    int heardPaths = 0;  // the usual paths with at least one recent spot
    // The median over the heard usual paths of (median recent figure - median usual figure), in
    // dB; medians by the nearest rank. Speaks only with heardPaths of at least kComparedPaths.
    int64_t delta = 0;
    int recentPaths = 0;  // the paths, usual or not, with at least one recent spot
    bool operator==(const HourComparison&) const = default;
};

// Whether a comparison speaks of now or of then: one that arrived more than kRecentHours before
// the time it is shown at no longer says how the band is now.
enum class ComparisonTense { Now, Then };
ComparisonTense ComparisonTenseAt(int64_t arrived, int64_t now);

// "now" or "then".
std::string_view TenseWord(ComparisonTense tense);

// How a cell is marked: known and at least kUsualSpreadDb better or worse than usual, or neither.
enum class ComparisonMark { None, Better, Worse };
ComparisonMark MarkOf(const HourComparison& comparison);

// The mark of a cell showing both ways: the ways' mark where they agree or one has none; none
// where one is better and the other worse.
ComparisonMark BothWaysMark(ComparisonMark aToB, ComparisonMark bToA);

// What the comparison says, one of
//   "4 dB better than usual (5 of 9 usual paths heard)", "3 dB worse than usual (...)",
//   "as usual (6 of 7 usual paths heard)", "too few paths to compare (2 of 9 usual paths heard)",
//   "heard, not usual at this hour (3 paths)"
// with "1 of 1 usual path heard" and "1 path" for one; empty for an empty comparison.
std::string ComparisonWords(const HourComparison& comparison);
