#pragma once

#include <memory>
#include <vector>

#include "core/point2d.h"

class FcPolyline;

// How the gap that opens at a convex corner between two offset segments is
// filled (the program setting offsetgaptype). The rule is the source's: an
// arc taking part at the corner rounds it, whatever its copy became.
enum OffsetGapType {
  // Straight segments are extended to meet; where an arc takes part the
  // gap is rounded as kGapRound does.
  kGapExtend = 0,
  // An arc about the source vertex.
  kGapRound = 1,
  // A straight segment across the gap.
  kGapStraight = 2,
};

// The parallel copy of a polyline on the side of `point`, at `distance`,
// or, with a distance below 0, through `point` (the distance of the point
// from the carrier line or circle of the segment nearest it): what lies at
// the distance from the whole source on that side and nothing nearer, open
// or closed as the source is. Where the distance parts the copy, each part
// is a polyline of its own, in the order of the source's segments. Each is
// a clone of the source (layer, linetype, colour, widths per vertex) not
// yet in any drawing; none when the polyline cannot be offset: fitted or
// otherwise flagged beyond closed, no segment to take the side from, a
// distance that is not above 0, or nothing left at the distance.
std::vector<std::unique_ptr<FcPolyline>> MakeOffsetPolyline(const FcPolyline& source, const FcPoint2d& point,
                                                            double distance, OffsetGapType gapType);
