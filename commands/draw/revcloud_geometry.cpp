/*
 * Samples curves into point paths and then strings arcs of one bulge along such a path to make a
 * cloud polyline. The samplers append to the caller's vector and share WalkArc: an ellipse is
 * walked as a circle and then stretched, and a polyline's clockwise arcs are walked with a
 * negative step. PointsToRevCloud takes the finished path and puts no limit of its own on the
 * vertices it makes, so RevCloudFitsLimit has to be asked first.
 */
#include "commands/draw/revcloud_geometry.h"

#include <cmath>

#include "core/areas.h"
#include "core/arcs.h"
#include "core/ellipses.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"

namespace {

// Shrinking one target towards the base ends long before this; the bound
// only guards against values that are not numbers.
constexpr int kMaxShrinkSteps = 4000;

// Appends the points of the arc about centre from the angle from, stepping
// by t (negative: clockwise) while the angle stays more than |t| / 3 short
// of the angle to. False, appending nothing, when they would be too many.
bool WalkArc(const FcPoint2d& centre, double radius, double from, double to, double t,
             std::vector<FcPoint2d>& points) {
  const double span = std::fabs(to - from);
  const double stride = std::fabs(t);
  // Written as a negated comparison so that a step that is not a number is refused along with a
  // zero one; either would keep the loop below from ending.
  if (!(stride > 0.0) || !std::isfinite(span)) return false;
  const double steps = span / stride + 1.0;
  // The count is estimated before anything is appended, which is what leaves points untouched on
  // failure.
  if (!(steps < static_cast<double>(kMaxRevCloudPathPoints - points.size()))) return false;
  // The third of a step keeps a short stub from forming before the end point. From 0 to 1 with t =
  // 0.45 the limit is 0.85, so 0 and 0.45 are kept and 0.9 is dropped; with t = 0.4 the limit is
  // about 0.867 and 0.8 stays.
  const double limit = to - t / 3.0;
  for (int i = 0;; ++i) {
    const double angle = from + i * t;
    if (t > 0.0 ? !(angle < limit) : !(angle > limit)) break;
    points.push_back(PointAtPolar(centre, radius, angle));
  }
  return true;
}

// The length of the arc with the cloud's bulge from a to b.
double ArcLength(const FcPoint2d& a, const FcPoint2d& b, double bulge) { return BulgeSegmentLength(a, b, bulge); }

}  // namespace

bool ArcPointsByStep(double radius, double startAngle, double endAngle, double step,
                     std::vector<FcPoint2d>& points, const FcPoint2d& centre) {
  // Dividing by the radius turns the arc length into an angle. WalkArc stops short of the end, so
  // the end point is added here.
  if (!WalkArc(centre, radius, startAngle, endAngle, step / radius, points)) return false;
  points.push_back(PointAtPolar(centre, radius, endAngle));
  return true;
}

bool EllipsePointsByStep(double rotation, double a, double b, double startAngle, double endAngle, double step,
                         const FcPoint2d& centre, std::vector<FcPoint2d>& points) {
  if (!(a > 0.0) || !(b > 0.0)) return false;
  double start = EllipseAngleToParameter(a, b, startAngle);
  double end = EllipseAngleToParameter(a, b, endAngle);
  NormalizeAngle(start);
  NormalizeAngle(end);
  while (end <= start) end += kTwoPi;
  std::vector<FcPoint2d> circle;
  // A circle of radius sqrt(a * b), widened by sqrt(a / b) in x and narrowed by it in y, is the
  // ellipse: a = 4 and b = 1 give radius 2 and stretch 2, so x reaches 4 and y reaches 1. The
  // steps are equal on the circle and only roughly so after the stretch.
  if (!ArcPointsByStep(std::sqrt(a * b), start, end, step, circle, {0.0, 0.0})) return false;
  // The circle was held to the limit on its own, so the points already in the caller's vector are
  // counted in here.
  if (circle.size() > kMaxRevCloudPathPoints - points.size()) return false;
  const double stretch = std::sqrt(a / b);
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  for (const FcPoint2d& p : circle) {
    const double x = p.x * stretch;
    const double y = p.y / stretch;
    points.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
  }
  return true;
}

bool PlineToRevCloud(const FcPolyline& polyline, std::vector<FcPoint2d>& points, double step) {
  const int count = polyline.GetVertexCount();
  if (count == 0) return true;
  points.push_back(VertexPoint(*polyline.GetVertex(0)));
  // A closed polyline has one more segment, from the last vertex back to vertex 0 through the
  // modulo below, so its path ends on its first point again.
  const int segments = polyline.IsClosed() ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const PolylineVertex& from = *polyline.GetVertex(i);
    const FcPoint2d start = VertexPoint(from);
    const FcPoint2d end = VertexPoint(*polyline.GetVertex((i + 1) % count));
    FcPoint2d centre;
    double radius = 0.0;
    if (from.bulge == 0.0 || ArcFromChordBulge(start, from.bulge, end, centre, nullptr, &radius) == 0) {
      points.push_back(end);
      continue;
    }
    const double startAngle = AngleFromTo(centre, start);
    const double endAngle = startAngle + BulgeSweep(from.bulge);
    // ArcPointsByStep appends the end point itself, while the clockwise walk leaves it to this
    // loop, which uses the exact vertex. Both walks begin at the segment's start, so that point
    // occurs twice in the path without adding length.
    if (from.bulge > 0.0) {
      if (!ArcPointsByStep(radius, startAngle, endAngle, step, points, centre)) return false;
      continue;
    }
    if (!WalkArc(centre, radius, startAngle, endAngle, -step / radius, points)) return false;
    points.push_back(end);
  }
  return points.size() <= kMaxRevCloudPathPoints;
}

bool RevCloudFitsLimit(std::span<const FcPoint2d> points, double maxLength) {
  if (points.size() > kMaxRevCloudPathPoints || !(maxLength > 0.0)) return false;
  // A path 1000 long with 50 points and a maximum of 10 is estimated at 1000 / 5 + 50 = 250
  // vertices.
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) length += DistanceBetween(points[i - 1], points[i]);
  // Every split arc covers well over half the maximum of the path.
  return length / (0.5 * maxLength) + static_cast<double>(points.size()) <
         static_cast<double>(kMaxRevCloudPathPoints);
}

std::unique_ptr<FcPolyline> PointsToRevCloud(std::span<const FcPoint2d> points, bool closed, double minLength,
                                             double maxLength, double width) {
  if (points.size() <= 1) return nullptr;
  const double bulge = PolygonHasInsideTriangleCentroid(points) ? kRevCloudBulge : -kRevCloudBulge;
  auto cloud = std::make_unique<FcPolyline>();
  FcPoint2d last = points.front();
  auto append = [&](const FcPoint2d& point) {
    cloud->AppendVertex(point, 0.0, width, bulge);
    last = point;
  };
  append(points.front());
  // base is how far along the path the work has come, last the latest cloud vertex. They part when
  // a point too close to last is passed over, and new vertices must be sought from base to stay on
  // the path.
  FcPoint2d base = points.front();
  for (std::size_t k = 1; k < points.size(); ++k) {
    const FcPoint2d& next = points[k];
    const double length = ArcLength(last, next, bulge);
    if (length > minLength && length <= maxLength) {
      append(next);
    } else if (length > maxLength) {
      // Each try moves the target a tenth closer to base until the arc from last fits, then starts
      // again from the new vertex. With last and base at 0, next at 10 and a longest chord of 5,
      // the tries 9, 8.1, 7.29 and so on reach 4.78, which is appended; the next try, 9.48, fits
      // at once.
      FcPoint2d target = next;
      int shrinks = 0;
      while (shrinks < kMaxShrinkSteps && ArcLength(last, next, bulge) > maxLength) {
        const FcPoint2d q = base + 0.9 * (target - base);
        if (ArcLength(last, q, bulge) > maxLength) {
          target = q;
          ++shrinks;
          continue;
        }
        append(q);
        base = q;
        target = next;
        shrinks = 0;
      }
      // The remainder may fall a little below the minimum. A shorter one gets no vertex, and its
      // length counts towards the arc to a later point.
      if (ArcLength(last, next, bulge) >= 0.9 * minLength) append(next);
    }
    base = next;
  }
  const int count = cloud->GetVertexCount();
  if (closed) {
    // The closing segment already leads back to the first vertex, so a last vertex on the same
    // spot would give it zero length.
    if (count > 1 && IsSamePoint(VertexPoint(*cloud->GetVertex(count - 1)), points.front()))
      cloud->RemoveVertex(count - 1);
    cloud->SetClosed(true);
  } else if (!IsSamePoint(last, points.back())) {
    // An open cloud has to reach the end of its path, even if this last arc is shorter than the
    // minimum.
    append(points.back());
  }
  if (cloud->GetVertexCount() < 2) return nullptr;
  return cloud;
}
