#include "entities/curves/ellipse_crossings.h"

#include <cmath>
#include <functional>

#include "core/arcs.h"
#include "core/geom_segment.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/curves/ellipse.h"

namespace {

// Steps along the ellipse in which a change of side is looked for: fine
// enough that two crossings rarely fall into one step.
constexpr int kSteps = 720;
// Halvings of a step that holds a crossing: far below a double's grain.
constexpr int kHalvings = 80;

// A curve seen from a point: the side it lies on (negative inside), and
// whether a point of the curve lies within its span.
struct OtherCurve {
  std::function<double(const FcPoint2d&)> side;
  std::function<bool(const FcPoint2d&)> holds;
};

// Within the angles of the span, by the tolerance for the angles of the
// curve's points.
bool WithinSpan(double angle, double start, double end, double tolerance) {
  NormalizeAngle(angle);
  RaiseAngleTo(angle, start - tolerance);
  return angle <= end + tolerance;
}

OtherCurve ArcCurve(const GeomSegment& arc) {
  const double tolerance = ArcAngleTolerance(arc.centre, arc.radius, arc.endAngle - arc.startAngle);
  return {[&arc](const FcPoint2d& p) { return DistanceBetween(p, arc.centre) - arc.radius; },
          [&arc, tolerance](const FcPoint2d& p) {
            return WithinSpan(AngleFromTo(arc.centre, p), arc.startAngle, arc.endAngle, tolerance);
          }};
}

// The other ellipse in its own axes: a point taken back through its matrix
// and measured in units of its radii.
OtherCurve EllipseCurve(const FcEllipse& ellipse, const FcMatrix2d& back) {
  const auto own = [&ellipse, back](FcPoint2d p) {
    TransformPoint(back, p);
    FcPoint2d local = p - ellipse.GetCenter();
    RotateVector(-ellipse.GetRotation(), local);
    return local;
  };
  const double tolerance = ellipse.AngleTolerance(ellipse.GetEndAngle() - ellipse.GetStartAngle());
  return {[&ellipse, own](const FcPoint2d& p) {
            const FcPoint2d local = own(p);
            return std::hypot(local.x / ellipse.GetMajorRadius(), local.y / ellipse.GetMinorRadius()) - 1.0;
          },
          [&ellipse, own, tolerance](const FcPoint2d& p) {
            if (ellipse.IsFull()) return true;
            const FcPoint2d local = own(p);
            return WithinSpan(std::atan2(local.y, local.x), ellipse.GetStartAngle(), ellipse.GetEndAngle(),
                              tolerance);
          }};
}

}  // namespace

bool EllipseCrossesCurve(const FcEllipse& ellipse, const FcMatrix2d& matrix, const GeomSegment& other,
                         const FcPoint2d& pickPoint, FcPoint2d& out) {
  OtherCurve curve;
  FcMatrix2d back;
  const auto* otherEllipse = dynamic_cast<const FcEllipse*>(other.entity);
  if (other.type == kGeomSegmentArc && other.radius > 0.0) {
    curve = ArcCurve(other);
  } else if (other.type == kGeomSegmentCurve && otherEllipse != nullptr && InvertMatrix(other.matrix, back)) {
    curve = EllipseCurve(*otherEllipse, back);
  } else {
    return false;
  }
  // Along this ellipse by its polar angle, as the matrix shows it; a
  // crossing is where the side of the other curve changes.
  const double start = ellipse.IsFull() ? 0.0 : ellipse.GetStartAngle();
  const double end = ellipse.IsFull() ? kTwoPi : ellipse.GetEndAngle();
  const auto at = [&](double angle) {
    FcPoint2d p = ellipse.GetPointAtAngle(angle);
    TransformPoint(matrix, p);
    return p;
  };
  bool found = false;
  double nearest = 0.0;
  double before = start;
  double sideBefore = curve.side(at(start));
  for (int step = 1; step <= kSteps; ++step) {
    const double after = start + (end - start) * step / kSteps;
    const double sideAfter = curve.side(at(after));
    if ((sideBefore < 0.0) != (sideAfter < 0.0)) {
      double low = before;
      double high = after;
      for (int k = 0; k < kHalvings; ++k) {
        const double middle = (low + high) / 2.0;
        if ((curve.side(at(middle)) < 0.0) == (sideBefore < 0.0)) {
          low = middle;
        } else {
          high = middle;
        }
      }
      const FcPoint2d crossing = at((low + high) / 2.0);
      const double distance = DistanceBetween(crossing, pickPoint);
      if (curve.holds(crossing) && (!found || distance < nearest)) {
        found = true;
        nearest = distance;
        out = crossing;
      }
    }
    before = after;
    sideBefore = sideAfter;
  }
  return found;
}
