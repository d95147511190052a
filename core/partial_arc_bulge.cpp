#include "core/partial_arc_bulge.h"

#include <cmath>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"

void SetPartialArcBulge(PolylineVertex& vertex, const FcPoint2d& next, const FcPoint2d& cut, ArcPart part) {
  const FcPoint2d start{vertex.x, vertex.y};
  if (part == ArcPart::kCutToNext) {
    SetArcPartBulge(vertex, next, cut, next);
  } else {
    SetArcPartBulge(vertex, next, start, cut);
  }
}

void SetArcPartBulge(PolylineVertex& vertex, const FcPoint2d& next, const FcPoint2d& first, const FcPoint2d& second) {
  const FcPoint2d start{vertex.x, vertex.y};
  BulgeArc arc;
  if (!BulgeArcOf(start, vertex.bulge, next, arc)) return;
  // A piece shorter than the tolerance of the arc's size is straight: the
  // fixed tolerance straightened the pieces of a corner arc a few tenths of
  // a millionth across that a trim left, and lost their length.
  const double chord = DistanceBetween(first, second);
  if (chord < SegmentTolerance(start, vertex.bulge, next)) {
    vertex.bulge = 0.0;
    return;
  }
  const double sweep = SweepAlongBulge(arc.centre, vertex.bulge, first, second);
  // The part is a part of the arc. A cut a little off it, past the part's
  // far end, as a crossing found on the circle just beyond the arc, turns
  // from the part's near end round nearly the whole circle: nothing of the
  // part lies there, not the rest of the circle.
  const double whole = std::fabs(BulgeSweep(vertex.bulge));
  if (sweep > whole && sweep - whole > kTwoPi - sweep) {
    vertex.bulge = 0.0;
    return;
  }
  // Up to half a circle the bulge is the tangent of a quarter of the turn:
  // the radius less the centre's distance would take two near numbers from
  // each other on an arc of a far centre. Beyond, that difference is a sum.
  if (sweep <= kPi) {
    vertex.bulge = std::copysign(std::tan(sweep / 4.0), vertex.bulge);
    return;
  }
  const double h = PointLineDistance(arc.centre, first, second);
  vertex.bulge = std::copysign(2.0 * (arc.radius + h) / chord, vertex.bulge);
}
