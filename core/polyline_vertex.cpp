#include "core/polyline_vertex.h"

#include <cmath>

#include "core/arcs.h"

void TransformPolylineVertex(const FcMatrix2d& m, PolylineVertex& v) {
  FcPoint2d p{v.x, v.y};
  TransformPoint(m, p);
  v.x = p.x;
  v.y = p.y;
  v.startWidth = TransformLength(m, v.startWidth);
  v.endWidth = TransformLength(m, v.endWidth);
}

namespace {

// Whether the matrix turns, scales alike in both directions and may
// mirror: it keeps every angle, so a circle's image is a circle and an
// arc's turn stays as it was (reversed by a mirror).
bool KeepsAngles(const FcMatrix2d& m) {
  const double size = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.d) + std::fabs(m.e);
  const double slack = 1e-12 * size;
  const bool turns = std::fabs(m.a - m.e) + std::fabs(m.b + m.d) <= slack;
  const bool mirrors = std::fabs(m.a + m.e) + std::fabs(m.b - m.d) <= slack;
  return size > 0.0 && (turns || mirrors);
}

}  // namespace

double BulgeThroughImages(const FcMatrix2d& m, FcPoint2d start, FcPoint2d end, double bulge) {
  FcPoint2d centre;
  FcPoint2d middle;
  if (bulge == 0.0 || ArcFromChordBulge(start, bulge, end, centre, &middle, nullptr) == 0) return bulge;
  if (KeepsAngles(m)) return m.a * m.e - m.b * m.d < 0.0 ? -bulge : bulge;
  TransformPoint(m, start);
  TransformPoint(m, end);
  TransformPoint(m, middle);
  // The arc start-middle-end turns twice the angle the chord leaves at the
  // middle; its bulge is the tangent of half that, from the two legs' cross
  // and dot products, without a centre or a tolerance that a small figure
  // falls below.
  const FcPoint2d u{start.x - middle.x, start.y - middle.y};
  const FcPoint2d w{end.x - middle.x, end.y - middle.y};
  const double across = w.x * u.y - w.y * u.x;
  const double apart = std::hypot(u.x, u.y) * std::hypot(w.x, w.y) - (u.x * w.x + u.y * w.y);
  if (!(apart > 0.0) || across == 0.0) return 0.0;
  return across / apart;
}
