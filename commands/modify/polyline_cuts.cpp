#include "commands/modify/polyline_cuts.h"

#include "commands/modify/polyline_segment_crossings.h"
#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/partial_arc_bulge.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"

namespace {

// A copy of the first vertex at the end, with a handle of its own. It ends
// the closing segment and begins none, so the bulge of the first segment
// stays behind.
void AppendFirstVertexCopy(FcPolyline& polyline) {
  PolylineVertex first = *polyline.GetVertex(0);
  first.handle = 0;
  first.bulge = 0.0;
  polyline.AppendVertexCopy(first);
}

}  // namespace

// What follows the cut goes, and with it the segment that the new last
// vertex began: left on that vertex, its bulge would come back as an arc
// when the piece is closed.
void PolylineKeepUpTo(FcPolyline& polyline, int k, const FcPoint2d& x) {
  if (k < 0 || k >= polyline.GetVertexCount()) return;
  const double tolerance = OutlineTolerance(polyline.GetVertices());
  const bool dropsTail = polyline.IsClosed() || polyline.GetVertexCount() > k + 2;
  polyline.SetClosed(false);
  polyline.RemoveVertices(k + 2, polyline.GetVertexCount() - (k + 2));
  if (k == polyline.GetVertexCount() - 1) AppendFirstVertexCopy(polyline);
  PolylineVertex& v = *polyline.GetVertex(k);
  PolylineVertex& w = *polyline.GetVertex(k + 1);
  if (dropsTail) w.bulge = 0.0;
  if (IsSamePointWithin(x, VertexPoint(w), tolerance)) return;
  if (IsSamePointWithin(x, VertexPoint(v), tolerance)) {
    polyline.RemoveVertex(k + 1);
    polyline.SetVertexBulge(k, 0.0);
    return;
  }
  if (IsTapered(v)) v.endWidth = WidthAlong(v.startWidth, v.endWidth, SegmentFraction(v, VertexPoint(w), x));
  if (v.bulge != 0.0) SetPartialArcBulge(v, VertexPoint(w), x, ArcPart::kVertexToCut);
  w.x = x.x;
  w.y = x.y;
  w.bulge = 0.0;
}

void PolylineKeepFrom(FcPolyline& polyline, int k, const FcPoint2d& x) {
  if (k < 0 || k >= polyline.GetVertexCount()) return;
  const double tolerance = OutlineTolerance(polyline.GetVertices());
  const bool closed = polyline.IsClosed();
  if (closed) AppendFirstVertexCopy(polyline);
  // At once: one at a time, each removal moved every vertex after it, and
  // a cut at the middle cost the square of the vertices.
  polyline.RemoveVertices(0, k);
  if (closed) polyline.SetClosed(false);
  if (polyline.GetVertexCount() < 2) return;
  PolylineVertex& v = *polyline.GetVertex(0);
  const FcPoint2d w = VertexPoint(*polyline.GetVertex(1));
  if (IsSamePointWithin(x, VertexPoint(v), tolerance)) return;
  if (IsSamePointWithin(x, w, tolerance)) {
    polyline.RemoveVertex(0);
    return;
  }
  if (IsTapered(v)) v.startWidth = WidthAlong(v.startWidth, v.endWidth, SegmentFraction(v, w, x));
  if (v.bulge != 0.0) SetPartialArcBulge(v, w, x, ArcPart::kCutToNext);
  v.x = x.x;
  v.y = x.y;
}

bool IsEmptyPiece(const FcPolyline& piece) {
  const int n = piece.GetVertexCount();
  if (n < 2) return true;
  return n == 2 && IsSamePointWithin(VertexPoint(*piece.GetVertex(0)), VertexPoint(*piece.GetVertex(1)),
                                     OutlineTolerance(piece.GetVertices()));
}
