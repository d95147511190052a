/*
 * Edits a polyline's vertex list in place: straightens a run of segments, cuts a gap or a split
 * into it, or spreads widths along it. A segment's bulge and widths sit on the vertex it starts
 * from, so dropping a vertex drops the segment it begins. The functions do not depend on one
 * another.
 */
#include "commands/modify/polyline_edits.h"

#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_segments.h"

void StraightenBetween(FcPolyline& polyline, int low, int high) {
  polyline.SetVertexBulge(low, 0.0);
  // With low 2 and high 5, vertices 3 and 4 go and vertex 2's segment ends at the old vertex 5.
  polyline.RemoveVertices(low + 1, high - low - 1);
}

bool BreakBetween(FcPolyline& polyline, int low, int high, std::unique_ptr<FcPolyline>& piece) {
  piece.reset();
  const int n = polyline.GetVertexCount();
  const bool closed = polyline.IsClosed();
  if (low < 0 || high >= n || low > high) return false;
  if (low == high && (low == 0 || (!closed && low == n - 1))) return false;
  if (!closed && low == 0 && high == n - 1) return false;
  // Held by value, as the removals below can drop either vertex before it is put back to form the
  // closing segment.
  const PolylineVertex first = polyline.GetVertices().front();
  const PolylineVertex last = polyline.GetVertices().back();
  polyline.SetClosed(false);
  if (high == n - 1 && low != high) {
    polyline.RemoveVertices(low + 1, n - low - 1);
    if (closed) polyline.PrependVertexCopy(last);
  } else if (low == 0 && low != high) {
    polyline.RemoveVertices(0, high);
    if (closed) polyline.AppendVertexCopy(first);
  } else {
    // Cloned once opened, so the piece is open too. With six vertices, low 1 and high 3, an open
    // polyline keeps 0 and 1, the piece 3 to 5.
    piece.reset(static_cast<FcPolyline*>(polyline.Clone()));
    if (piece == nullptr) {
      polyline.SetClosed(closed);
      return false;
    }
    piece->RemoveVertices(0, high);
    if (closed) {
      // The polyline keeps its vertex 0 and that vertex's handle.
      PolylineVertex closing = first;
      closing.handle = 0;
      piece->AppendVertexCopy(closing);
    }
    polyline.RemoveVertices(low + 1, n - low - 1);
  }
  return true;
}

void TaperPolyline(FcPolyline& polyline, double startWidth, double endWidth) {
  const int segments = PolylineSegmentCount(polyline);
  std::vector<double> lengths;
  double total = 0.0;
  for (int i = 0; i < segments; ++i) {
    const double s = BulgeSegmentLength(VertexPoint(SegmentStart(polyline, i)),
                                        VertexPoint(SegmentEndVertex(polyline, i)), SegmentStart(polyline, i).bulge);
    lengths.push_back(s);
    total += s;
  }
  // Without a length every point lies at the start.
  const auto widthAt = [&](double along) {
    return std::fabs(startWidth + (endWidth - startWidth) * (total > 0.0 ? along / total : 0.0));
  };
  double before = 0.0;
  for (int i = 0; i < segments; ++i) {
    // Lengths 3 and 1 with widths 0 to 4 give 0 to 3, then 3 to 4.
    polyline.SetVertexWidths(i, widthAt(before), widthAt(before + lengths[static_cast<std::size_t>(i)]));
    before += lengths[static_cast<std::size_t>(i)];
  }
}
