#pragma once

#include "core/point2d.h"

// Meetings of two polyline segments, each straight or bulged, found from
// their ends and bulges alone. The circle of the segment from p to q with
// bulge b is where
//   b (x - p).(x - q) = (1 - b*b) / 2 * cross(q - p, x - p),
// which holds at both ends exactly whatever the bulge and turns into the
// chord's line as the bulge goes to 0; its arc is the part on the side of
// the chord the bulge takes it to. An arc nearly straight thus meets as
// surely as a round one, where its centre, too far off to be placed within
// the tolerance, would lose its points. A flat bulge (IsFlatBulge) meets as
// its chord. Returns 0, 1 or 2 meetings; two that coincide count once, a
// touching within the tolerance once; a line's meetings come in the order
// met going from its start. Arcs of one circle do not meet.
int IntersectBulgedSegments(const FcPoint2d& start1, double bulge1, const FcPoint2d& end1,
                            const FcPoint2d& start2, double bulge2, const FcPoint2d& end2, FcPoint2d (&out)[2]);
