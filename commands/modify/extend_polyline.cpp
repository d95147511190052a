/*
 * Extends a polyline whose flags are all clear at its picked end segment. The run decides which
 * end the pick means, and EndSegmentHit finds the boundary beyond it. Width and bulge of the
 * segment are then adjusted before the vertex moves, since both are worked out from its old shape.
 * One undo record and one redraw serve the whole run.
 */
#include "commands/modify/extend_operations.h"
#include "commands/modify/polyline_segment_crossings.h"
#include "core/arcs.h"
#include "core/extend_edge_list.h"
#include "core/geometry_basics.h"
#include "core/partial_arc_bulge.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/polylines/polyline.h"

namespace {

// Where the end segment from 'fixed' through 'moving' (bulge the segment's
// own, running from 'fixed') first meets a boundary beyond 'moving'.
bool EndSegmentHit(const EdgePick& pick, const FcPoint2d& fixed, const FcPoint2d& moving, double bulge,
                   FcPoint2d& hit) {
  if (IsStraightSegment(fixed, bulge, moving)) return pick.edges.NearestLineExtension(fixed, moving, pick.extendEdges, hit);
  FcPoint2d centre;
  double radius = 0.0;
  // A segment that yields no arc counts as one that meets no boundary.
  if (ArcFromChordBulge(fixed, bulge, moving, centre, nullptr, &radius) == 0) return false;
  // A positive bulge runs counterclockwise from the fixed end, and the search goes on in that same
  // direction past the moving end.
  return pick.edges.NearestArcExtension(centre, radius, AngleFromTo(centre, fixed), AngleFromTo(centre, moving),
                                        bulge > 0.0, pick.extendEdges, hit);
}

class PolylineExtension {
 public:
  PolylineExtension(FcPolyline& polyline, const EdgePick& pick) : polyline_(polyline), pick_(pick) {}

  void Run() {
    if (polyline_.GetFlags() != 0) return;
    const int n = polyline_.GetVertexCount();
    const int i = pick_.segment;
    if (n < 2 || i < 0 || i > n - 2) return;
    const double toFirst = DistanceBetween(VertexPoint(*polyline_.GetVertex(0)), pick_.point);
    const double toSecond = DistanceBetween(VertexPoint(*polyline_.GetVertex(1)), pick_.point);
    // With two vertices the one segment is both first and last, so the nearer vertex decides, and
    // at equal distances both ends are extended. With more, the segment index decides: of 5
    // vertices, segment 0 moves the start and segment 3 the end.
    const bool twoVertices = n == 2;
    if (i == 0 && !(twoVertices && toSecond < toFirst)) ExtendStart();
    if (i == n - 2 && !(twoVertices && toSecond > toFirst)) ExtendEnd();
    if (!changed_) return;
    pick_.graph.RedrawEntity(&polyline_);
    pick_.graph.Redraw();
  }

 private:
  void RecordOnce() {
    // Must come before the first change to a vertex; the flag keeps a run that moves both ends to
    // a single record.
    if (!changed_) pick_.undo.Record(kUndoChanged, &polyline_);
    changed_ = true;
  }

  // The first vertex moves back along the first segment.
  void ExtendStart() {
    const PolylineVertex v0 = *polyline_.GetVertex(0);
    const FcPoint2d v1 = VertexPoint(*polyline_.GetVertex(1));
    // The segment seen from its end runs the other way round.
    PolylineVertex reversed = *polyline_.GetVertex(1);
    reversed.bulge = -v0.bulge;
    FcPoint2d hit;
    if (!EndSegmentHit(pick_, v1, VertexPoint(v0), reversed.bulge, hit)) return;
    RecordOnce();
    PolylineVertex& first = *polyline_.GetVertex(0);
    if (IsTapered(first)) {
      // The fraction is measured from v1, the end that stays, so the width there is the base and
      // the start width is the one that changes.
      first.startWidth = WidthAlong(first.endWidth, first.startWidth, SegmentFraction(reversed, VertexPoint(v0), hit));
    }
    // The vertex still holds its old position and bulge here; x and y may be overwritten only
    // afterwards.
    if (first.bulge != 0.0) SetPartialArcBulge(first, v1, hit, ArcPart::kCutToNext);
    first.x = hit.x;
    first.y = hit.y;
  }

  // The last vertex moves on along the last segment.
  void ExtendEnd() {
    const int last = polyline_.GetVertexCount() - 1;
    const PolylineVertex vi = *polyline_.GetVertex(last - 1);
    const FcPoint2d end = VertexPoint(*polyline_.GetVertex(last));
    FcPoint2d hit;
    if (!EndSegmentHit(pick_, VertexPoint(vi), end, vi.bulge, hit)) return;
    RecordOnce();
    PolylineVertex& before = *polyline_.GetVertex(last - 1);
    if (IsTapered(before)) before.endWidth = WidthAlong(before.startWidth, before.endWidth, SegmentFraction(vi, end, hit));
    // The segment's bulge is stored at the vertex before the moved one, so it is changed there.
    if (before.bulge != 0.0) SetPartialArcBulge(before, end, hit, ArcPart::kVertexToCut);
    PolylineVertex& moved = *polyline_.GetVertex(last);
    moved.x = hit.x;
    moved.y = hit.y;
  }

  FcPolyline& polyline_;
  const EdgePick& pick_;
  bool changed_ = false;
};

}  // namespace

void ExtendPolyline(FcPolyline& polyline, const EdgePick& pick) { PolylineExtension(polyline, pick).Run(); }
