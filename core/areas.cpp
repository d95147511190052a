#include "core/areas.h"

#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "core/bulged_areas.h"
#include "core/ellipses.h"
#include "core/geometry_basics.h"
#include "core/point_in_polygon.h"
#include "core/point_ops.h"

double PolygonArea(std::span<const FcPoint2d> points) { return ShoelaceArea(points); }

double SelfCrossingPolygonArea(std::span<const FcPoint2d> points) {
  if (points.size() < 3) return 0.0;
  LoopList<FcPoint2d> loops;
  SplitPolygonAtCrossings(points, loops);
  return SumOfLoopAreas(loops, PolygonArea);
}

void SplitPolygonAtCrossings(std::span<const FcPoint2d> points, LoopList<FcPoint2d>& loops) {
  std::vector<PolylineVertex> outline(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    outline[k].x = points[k].x;
    outline[k].y = points[k].y;
  }
  LoopList<PolylineVertex> cut;
  SplitBulgedLoopAtCrossings(outline, cut);
  loops.sizes.insert(loops.sizes.end(), cut.sizes.begin(), cut.sizes.end());
  for (const PolylineVertex& vertex : cut.points) loops.points.push_back(VertexPoint(vertex));
}

double EllipseArcArea(double a, double b, double start, double end) {
  // The whole turn is taken as such: its two parameters would coincide and
  // give an empty sector. A turn short of it by any amount is an arc.
  if (end - start >= kTwoPi) return kTwoPi * a * b * 0.5;
  double t1 = EllipseAngleToParameter(a, b, start);
  double t2 = EllipseAngleToParameter(a, b, end);
  RaiseAngleTo(t2, t1);
  // The ellipse is a circle of radius sqrt(ab) stretched along its axes,
  // which keeps areas: its segment over the same turn of the parameter.
  return ArcSegmentArea(std::sqrt(a * b), t2 - t1);
}

bool PolygonHasInsideTriangleCentroid(std::span<const FcPoint2d> points) {
  std::size_t n = points.size();
  if (n <= 2) return true;
  int where = -1;
  for (std::size_t i = 0; i + 2 < n; ++i) {
    FcPoint2d centroid{(points[i].x + points[i + 1].x + points[i + 2].x) * 0.3333333333333333,
                       (points[i].y + points[i + 1].y + points[i + 2].y) * 0.3333333333333333};
    where = PointInPolygon(centroid, points);
    if (where == 1 || where == 2) break;
  }
  return where != 2;
}
