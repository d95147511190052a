/*
 * Asks the boundary edges in turn where they meet an arc, line or polyline segment, and combines
 * the answers. The extension queries keep a single best hit, measured by travel angle for arcs and
 * by distance for lines; the crossing queries gather hits in the caller's array. A polyline
 * segment is passed on as a line or, through its bulge, as an arc. The geometry is left to the
 * edges, which the list owns.
 */
#include "core/extend_edge_list.h"

#include <utility>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"

namespace {

// The crossings of one edge go in last first.
int AppendReversed(const FcPoint2d (&found)[2], int count, FcPoint2dArray& points) {
  for (int i = count - 1; i >= 0; --i) points.Add(found[i]);
  return count;
}

}  // namespace

void FcExtendEdgeList::Add(std::unique_ptr<FcExtendEdge> edge) {
  if (edge) edges_.push_back(std::move(edge));
}

void FcExtendEdgeList::Clear() {
  edges_.clear();
  // clear() destroys the edges but keeps the vector's storage; this asks for it back.
  edges_.shrink_to_fit();
}

bool FcExtendEdgeList::NearestArcExtension(const FcPoint2d& centre, double radius, double fixedAngle,
                                           double movingAngle, bool counterClockwise, bool extendEdges,
                                           FcPoint2d& out) const {
  double fixed = fixedAngle;
  double moving = movingAngle;
  OrderTravelAngles(fixed, moving, counterClockwise);
  bool found = false;
  double best = 0.0;
  for (const auto& edge : edges_) {
    FcPoint2d hit;
    if (edge->FindArcExtensionHit(centre, radius, fixedAngle, movingAngle, counterClockwise, extendEdges, hit) == 0) {
      continue;
    }
    double a = NormalAngleAbout(centre, hit);
    // Whole turns are added or taken off until the hit lies strictly past moving, so that angles
    // compare by travel. Counter-clockwise with moving at 350 degrees, hits at 20 and 10 become
    // 380 and 370, and the second wins. A hit exactly at moving counts as a full turn away.
    if (counterClockwise) {
      while (a <= moving) a += kTwoPi;
    } else {
      while (a >= moving) a -= kTwoPi;
    }
    if (found && (counterClockwise ? a >= best : a <= best)) continue;
    found = true;
    best = a;
    out = hit;
  }
  return found;
}

bool FcExtendEdgeList::NearestLineExtension(const FcPoint2d& far, const FcPoint2d& moving, bool extendEdges,
                                            FcPoint2d& out) const {
  bool found = false;
  double nearest = 0.0;
  for (const auto& edge : edges_) {
    FcPoint2d hit;
    if (edge->FindLineExtensionHit(far, moving, extendEdges, hit) == 0) continue;
    const double distance = DistanceBetween(hit, moving);
    if (found && distance >= nearest) continue;
    found = true;
    nearest = distance;
    out = hit;
  }
  return found;
}

int FcExtendEdgeList::ArcCrossings(const FcPoint2d& centre, double radius, double start, double end,
                                   bool extendEdges, FcPoint2dArray& points) const {
  points.RemoveAll();
  for (const auto& edge : edges_) {
    // Room for two crossings per edge. The call that fills found is itself an argument, so it
    // finishes before AppendReversed reads the array.
    FcPoint2d found[2];
    AppendReversed(found, edge->CrossArc(centre, radius, start, end, extendEdges, found), points);
  }
  return points.count;
}

int FcExtendEdgeList::LineCrossings(const FcPoint2d& p1, const FcPoint2d& p2, ExtendLineKind kind,
                                    bool extendEdges, FcPoint2dArray& points) const {
  points.RemoveAll();
  for (const auto& edge : edges_) {
    FcPoint2d found[2];
    AppendReversed(found, edge->CrossLine(p1, p2, kind, extendEdges, found), points);
  }
  return points.count;
}

int FcExtendEdgeList::PolylineSegmentCrossings(const PolylineVertex& vertex, const PolylineVertex& next,
                                               bool extendEdges, FcPoint2dArray& points) const {
  const FcPoint2d v{vertex.x, vertex.y};
  const FcPoint2d n{next.x, next.y};
  if (IsStraightSegment(vertex, n)) return LineCrossings(v, n, kExtendSegment, extendEdges, points);
  // Emptied before the bulge is tried, so that when it yields no arc the answer 0 matches an empty
  // array.
  points.RemoveAll();
  BulgeArc arc;
  if (!BulgeArcOf(v, vertex.bulge, n, arc)) return 0;
  return ArcCrossings(arc.centre, arc.radius, arc.startAngle, arc.endAngle, extendEdges, points);
}
