#include "core/intersections.h"

#include <cmath>
#include <initializer_list>

#include "core/arcs.h"
#include "core/ellipses.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"

namespace {

bool InSegmentWindow(double t, double slack) { return t >= -slack && t <= 1.0 + slack; }
bool InRayWindow(double t) { return t >= kNegTolerance; }

double Distance(const FcPoint2d& p, const FcPoint2d& q) { return std::hypot(p.x - q.x, p.y - q.y); }

double AngleAbout(const FcPoint2d& centre, const FcPoint2d& p) {
  return std::atan2(p.y - centre.y, p.x - centre.x);
}

FcPoint2d PointAtAngle(const FcPoint2d& centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

FcPoint2d PointAtParameter(const FcPoint2d& p, const FcPoint2d& q, double t) {
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

// The crossing of line A (a1, a2) with line B (b1, b2) in parameters: s
// along A (a1 at 0, a2 at 1) and t along B. The determinant is that of the
// two direction vectors, not normalised; s and t are set only when it is not
// zero.
struct LineCrossing {
  double det = 0.0;
  double s = 0.0;
  double t = 0.0;
};

LineCrossing CrossLines(const FcPoint2d& a1, const FcPoint2d& a2, const FcPoint2d& b1,
                        const FcPoint2d& b2) {
  LineCrossing c;
  c.det = (b2.x - b1.x) * (a1.y - a2.y) - (b2.y - b1.y) * (a1.x - a2.x);
  if (c.det == 0.0) return c;
  const double r = 1.0 / c.det;
  c.s = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) * r;
  c.t = ((a1.y - a2.y) * (a1.x - b1.x) - (a1.x - a2.x) * (a1.y - b1.y)) * r;
  return c;
}

// The second line's extent against a ray.
enum class SecondLine { kSegment, kRay, kInfinite };

// Whether two lines whose directions' cross product is det run parallel:
// within the tolerance for lines a unit long or more, within the part of it
// that a shorter line's length is of a unit (the cross product scales with
// both lengths), and never below what the rounding of points as far out
// makes of it. The fixed tolerance took every two sides of a figure a
// millionth wide, whose cross product is some 1e-12, for parallel.
bool AreParallel(double det, const FcPoint2d& a1, const FcPoint2d& a2, const FcPoint2d& b1, const FcPoint2d& b2) {
  const double a = Distance(a1, a2);
  const double b = Distance(b1, b2);
  const double fixed = kTolerance * std::fmin(1.0, a) * std::fmin(1.0, b);
  // Each line's direction is as rounded as its points, and moves the
  // product in proportion to the other's length.
  const double rounding = RoundingNear(a1, a2) * b + RoundingNear(b1, b2) * a;
  return det == 0.0 || std::fabs(det) < std::fmax(fixed, rounding);
}

// A ray from r1 through r2 against a second line of the given extent; out
// is written only on success.
bool IntersectRayWith(const FcPoint2d& r1, const FcPoint2d& r2, const FcPoint2d& q1,
                      const FcPoint2d& q2, SecondLine second, FcPoint2d& out) {
  const LineCrossing c = CrossLines(r1, r2, q1, q2);
  if (c.det == 0.0) return false;
  if (!InRayWindow(c.s)) return false;
  if (second == SecondLine::kSegment && !InSegmentWindow(c.t, SegmentWindowSlack(q1, q2))) return false;
  if (second == SecondLine::kRay && !InRayWindow(c.t)) return false;
  out = PointAtParameter(r1, r2, c.s);
  return true;
}

// Whether a point of the circle lies on the arc of it from start to end
// (counter-clockwise, end raised above start; equal ends mod a whole turn
// hold the whole circle). The tolerance is the arc's own, a part of its
// length seen from its centre: an arc whose radius dwarfs the figure
// reaches no farther past its ends than a small one, and a fixed distance
// took a point a tenth of a flat arc 1e-6 long past its end for one of it.
bool IsOnArc(const FcPoint2d& centre, double radius, double start, double end, const FcPoint2d& p) {
  const double span = std::fmod(end - start, kTwoPi);
  if (span == 0.0) return true;
  const double tolerance = ArcAngleTolerance(centre, radius, std::fabs(span));
  double along = std::fmod(AngleAbout(centre, p) - start, kTwoPi);
  if (along < 0.0) along += kTwoPi;
  return along <= (span < 0.0 ? span + kTwoPi : span) + tolerance || along >= kTwoPi - tolerance;
}

// Keeps, in order, the first `found` points that pass `keep`, moving them to
// the front; two kept points that coincide within the tolerance count once.
template <class Keep>
int KeepPoints(FcPoint2d (&out)[2], int found, double tolerance, Keep keep) {
  int kept = 0;
  for (int i = 0; i < found; ++i) {
    if (keep(out[i])) out[kept++] = out[i];
  }
  if (kept == 2 && IsSamePointWithin(out[1], out[0], tolerance)) return 1;
  return kept;
}

int CountDistinct(const FcPoint2d (&out)[2], double tolerance) {
  return IsSamePointWithin(out[1], out[0], tolerance) ? 1 : 2;
}

// Two arcs that were found not to cross may still share an end point that
// rounding put just outside both; the arc-2 end is reported.
int SharedEndPoint(FcPoint2d (&out)[2], const FcPoint2d& centre1, double start1, double end1,
                   double radius1, const FcPoint2d& centre2, double start2, double end2,
                   double radius2, double tolerance) {
  const FcPoint2d e1s = PointAtAngle(centre1, radius1, start1);
  const FcPoint2d e1e = PointAtAngle(centre1, radius1, end1);
  const FcPoint2d e2s = PointAtAngle(centre2, radius2, start2);
  const FcPoint2d e2e = PointAtAngle(centre2, radius2, end2);
  const FcPoint2d* const pairs[4][2] = {{&e2s, &e1s}, {&e2e, &e1s}, {&e2s, &e1e}, {&e2e, &e1e}};
  for (const auto& pair : pairs) {
    if (IsSamePointWithin(*pair[0], *pair[1], tolerance)) {
      out[0] = *pair[0];
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool IntersectLines(short kind, const FcPoint2d& a1, const FcPoint2d& a2, const FcPoint2d& b1,
                    const FcPoint2d& b2, FcPoint2d& out) {
  const LineCrossing c = CrossLines(a1, a2, b1, b2);
  if (AreParallel(c.det, a1, a2, b1, b2)) {
    if ((kind == 10 || kind == 11) && Orientation3(b1, a1, b2) == 0 && IsBetween(a2, a1, b2)) {
      out = b2;
      return true;
    }
    return false;
  }
  out = c.s > c.t ? PointAtParameter(a1, a2, c.s) : PointAtParameter(b1, b2, c.t);
  if (kind == 0) return true;
  const bool onB = InSegmentWindow(c.t, SegmentWindowSlack(b1, b2));
  if (kind == 1 || kind == 11) return onB;
  return InSegmentWindow(c.s, SegmentWindowSlack(a1, a2)) && onB;
}

double SegmentWindowSlack(const FcPoint2d& a, const FcPoint2d& b) {
  const double length = Distance(a, b);
  if (!(length > 0.0)) return kTolerance;
  return ToleranceForSize(length, a, b) / length;
}

bool IntersectRaySegment(const FcPoint2d& r1, const FcPoint2d& r2, const FcPoint2d& s1,
                         const FcPoint2d& s2, FcPoint2d& out) {
  return IntersectRayWith(r1, r2, s1, s2, SecondLine::kSegment, out);
}

bool IntersectRays(const FcPoint2d& r1, const FcPoint2d& r2, const FcPoint2d& q1,
                   const FcPoint2d& q2, FcPoint2d& out) {
  return IntersectRayWith(r1, r2, q1, q2, SecondLine::kRay, out);
}

bool IntersectRayLine(const FcPoint2d& r1, const FcPoint2d& r2, const FcPoint2d& l1,
                      const FcPoint2d& l2, FcPoint2d& out) {
  return IntersectRayWith(r1, r2, l1, l2, SecondLine::kInfinite, out);
}

bool IsLineTangentToCircle(const FcPoint2d& l1, const FcPoint2d& l2, const FcPoint2d& centre,
                           double radius, FcPoint2d& foot) {
  // A point on the perpendicular through the centre: what the foot stays
  // when the line has no direction at all.
  foot = {centre.x - (l2.y - l1.y), centre.y + (l2.x - l1.x)};
  FootOfPerpendicular(l1, l2, centre, foot);
  return std::fabs(radius - Distance(centre, foot)) <= kTolerance;
}

int IntersectLineArc(const FcPoint2d& p1, const FcPoint2d& p2, const FcPoint2d& centre, short kind,
                     double start, double end, double radius, FcPoint2d (&out)[2]) {
  const auto onArc = [&](const FcPoint2d& p) { return IsOnArc(centre, radius, start, end, p); };
  if (IsSamePoint(p2, p1)) {
    if (Distance(p1, centre) != radius || !onArc(p1)) return 0;
    out[0] = p1;
    return 1;
  }
  // From the foot of the perpendicular from the centre, half the chord the
  // circle cuts from the line either way. Its square, taken as a product of
  // the differences, keeps its digits where a radius dwarfs the line; the
  // squares of the distances from the centre do not.
  const FcPoint2d d{p2.x - p1.x, p2.y - p1.y};
  const double length = std::hypot(d.x, d.y);
  const double along = ((centre.x - p1.x) * d.x + (centre.y - p1.y) * d.y) / (length * length);
  const FcPoint2d foot = PointAtParameter(p1, p2, along);
  const double off = std::fabs((centre.x - p1.x) * d.y - (centre.y - p1.y) * d.x) / length;
  // A line within the tolerance of the circle touches it; of a circle
  // smaller than a unit, within that part of its radius, so that a line
  // through a small circle's centre still cuts it twice, and its two
  // crossings a tenth of the fixed tolerance apart stay two.
  const double touch = ToleranceForSize(radius, centre, centre);
  if (std::fabs(radius - off) <= touch) {
    out[0] = out[1] = foot;
  } else {
    if (off > radius) return 0;
    const double half = std::sqrt((radius - off) * (radius + off)) / length;
    out[0] = {foot.x - half * d.x, foot.y - half * d.y};
    out[1] = {foot.x + half * d.x, foot.y + half * d.y};
  }
  // A segment holds points within the tolerance of its own length.
  const double reach = ToleranceForSize(length, p1, p2);
  const auto onSegment = [&](const FcPoint2d& p) { return IsWithinBox(p2, p1, p, reach); };
  const auto onRay = [&](const FcPoint2d& p) { return IsOnRaySide(p1, p2, p); };
  switch (kind) {
    case 1:
      return KeepPoints(out, 2, touch, [&](const FcPoint2d& p) { return onArc(p) && onSegment(p); });
    case 2:
      return KeepPoints(out, 2, touch, onArc);
    case 3:
      return KeepPoints(out, 2, touch, [&](const FcPoint2d& p) { return onArc(p) && onRay(p); });
    case 4:
      return KeepPoints(out, 2, touch, onRay);
    case 5:
      return KeepPoints(out, 2, touch, onSegment);
    default:
      return CountDistinct(out, touch);
  }
}

int IntersectArcs(const FcPoint2d& centre1, FcPoint2d (&out)[2], const FcPoint2d& centre2,
                  short kind, double start1, double end1, double radius1, double start2,
                  double end2, double radius2) {
  // Circles touch, or share their centre, within the tolerance; the
  // smaller one, when less than a unit, within that part of its radius, or
  // two circles a tenth of the tolerance wide would only ever touch.
  const double smaller = std::fmin(radius1, radius2);
  const double touch = ToleranceForSize(smaller, centre1, centre2);
  if (Distance(centre1, centre2) <= touch) {
    if ((kind != 3 && kind != 4) || std::fabs(radius1 - radius2) >= touch) return 0;
    const double angle = kind == 3 ? end1 : start1;
    if (!IsEqual(angle, start2) && !IsEqual(angle, end2) && !IsAngleOnArc(start2, end2, angle)) {
      return 0;
    }
    out[0] = PointAtAngle(centre1, radius1, angle);
    return 1;
  }
  // Everything is measured from the smaller circle, by how far its centre
  // lies beyond the larger circle: the squares of a radius that dwarfs the
  // other and of the distance between the centres would cancel to nothing.
  const bool firstLarger = radius1 >= radius2;
  const FcPoint2d& largeCentre = firstLarger ? centre1 : centre2;
  const FcPoint2d& smallCentre = firstLarger ? centre2 : centre1;
  const double large = firstLarger ? radius1 : radius2;
  const double small = firstLarger ? radius2 : radius1;
  const double dist = Distance(centre1, centre2);
  const FcPoint2d u{(smallCentre.x - largeCentre.x) / dist, (smallCentre.y - largeCentre.y) / dist};
  const double beyond = dist - large;
  if (beyond > small + touch || beyond + small < -touch) return 0;
  if (beyond > small - touch) {
    out[0] = out[1] = {smallCentre.x - small * u.x, smallCentre.y - small * u.y};
  } else if (beyond + small <= touch) {
    out[0] = out[1] = {smallCentre.x + small * u.x, smallCentre.y + small * u.y};
  } else {
    // The line through the meetings lies short of the larger circle's
    // crossing of the line of centres by w; half the chord it cuts is h.
    const double w = (small - beyond) * (small + beyond) / (2.0 * dist);
    const double h = std::sqrt(std::fmax(0.0, w * (2.0 * large - w)));
    const FcPoint2d m{smallCentre.x - (beyond + w) * u.x, smallCentre.y - (beyond + w) * u.y};
    // Seen from centre 1, the first meeting lies to the left of the line
    // of centres.
    const double side = firstLarger ? h : -h;
    out[0] = {m.x - side * u.y, m.y + side * u.x};
    out[1] = {m.x + side * u.y, m.y - side * u.x};
  }
  if (kind == 0) return CountDistinct(out, touch);
  const auto onArc1 = [&](const FcPoint2d& p) { return IsOnArc(centre1, radius1, start1, end1, p); };
  const auto onArc2 = [&](const FcPoint2d& p) { return IsOnArc(centre2, radius2, start2, end2, p); };
  int kept = 0;
  if (kind == 1 || kind == 3 || kind == 4) {
    kept = KeepPoints(out, 2, touch, [&](const FcPoint2d& p) { return onArc1(p) && onArc2(p); });
  } else if (kind == 2) {
    kept = KeepPoints(out, 2, touch, onArc1);
  }
  if (kept > 0) return kept;
  return SharedEndPoint(out, centre1, start1, end1, radius1, centre2, start2, end2, radius2, touch);
}

int IntersectLineAxisEllipse(const FcPoint2d& centre, double a, double b, FcPoint2d (&out)[2],
                             const FcPoint2d& p1, const FcPoint2d& p2) {
  if (IsSamePoint(p2, p1)) return 0;
  const FcPoint2d d{p2.x - p1.x, p2.y - p1.y};
  const FcPoint2d f{p1.x - centre.x, p1.y - centre.y};
  const double a2 = a * a;
  const double b2 = b * b;
  double plusRoot = 0.0;
  double minusRoot = 0.0;
  if (SolveQuadratic(a2 * d.y * d.y + b2 * d.x * d.x, 2.0 * (a2 * d.y * f.y + b2 * d.x * f.x),
                     a2 * f.y * f.y + b2 * f.x * f.x - a2 * b2, plusRoot, minusRoot) == 0) {
    return 0;
  }
  out[0] = PointAtParameter(p1, p2, minusRoot);
  out[1] = PointAtParameter(p1, p2, plusRoot);
  return 2;
}

int IntersectLineEllipse(FcPoint2d (&out)[2], const FcPoint2d& centre, const FcPoint2d& major,
                         const FcPoint2d& p1, const FcPoint2d& p2, short kind, double ratio,
                         double start, double end) {
  if (kind > 5) return 0;
  double theta = std::atan2(major.y, major.x);
  NormalizeAngle(theta);
  FcPoint2d q1 = p1;
  FcPoint2d q2 = p2;
  RotatePointAbout(-theta, centre, q1);
  RotatePointAbout(-theta, centre, q2);
  const double a = std::hypot(major.x, major.y);
  int found = IntersectLineAxisEllipse(centre, a, a * ratio, out, q1, q2);
  // Points of the ellipse are one within the tolerance of its minor axis,
  // of the segment within that of its length.
  const double tolerance = ToleranceForSize(a * ratio, centre, centre);
  const double reach = ToleranceForSize(Distance(p1, p2), p1, p2);
  const auto ellipseAngle = [&](const FcPoint2d& p) {
    double angle = AngleAbout(centre, p);
    NormalizeAngle(angle);
    return angle - theta;
  };
  if (found == 0) {
    // The line may still end on the ellipse where the quadratic, through
    // rounding, found no crossing.
    for (const FcPoint2d* q : {&p1, &p2}) {
      FcPoint2d e;
      if (!EllipsePointAtAngle(e, major, centre, ratio, ellipseAngle(*q))) continue;
      if (IsSamePointWithin(p1, e, tolerance)) {
        out[found++] = p1;
      } else if (IsSamePointWithin(p2, e, tolerance)) {
        out[found++] = p2;
      }
    }
    if (found == 0) return 0;
  } else {
    RotatePointAbout(theta, centre, out[0]);
    RotatePointAbout(theta, centre, out[1]);
  }
  const auto onArc = [&](const FcPoint2d& p) {
    return IsAngleOnArc(start, end, AngleAbout(centre, p) - theta);
  };
  const auto onSegment = [&](const FcPoint2d& p) { return IsWithinBox(p2, p1, p, reach); };
  const auto onRay = [&](const FcPoint2d& p) { return IsOnRaySide(p1, p2, p); };
  switch (kind) {
    case 1:
      return KeepPoints(out, found, tolerance, [&](const FcPoint2d& p) { return onArc(p) && onSegment(p); });
    case 2:
      return KeepPoints(out, found, tolerance, onArc);
    case 3:
      return KeepPoints(out, found, tolerance, [&](const FcPoint2d& p) { return onArc(p) && onRay(p); });
    case 4:
      // A ray with a full ellipse reports only the first crossing.
      return KeepPoints(out, found, tolerance, onRay) > 0 ? 1 : 0;
    case 5:
      return KeepPoints(out, found, tolerance, onSegment);
    default:
      return KeepPoints(out, found, tolerance, [](const FcPoint2d&) { return true; });
  }
}

namespace {

int IntersectTwoLines(const GeomSegment& s, const GeomSegment& t, FcPoint2d& out) {
  const int se = s.extent;
  const int te = t.extent;
  bool hit = false;
  if (se == kLineExtentSegment && te == kLineExtentSegment) {
    hit = IntersectLines(2, t.first, t.second, s.first, s.second, out);
  } else if (se == kLineExtentInfinite && te == kLineExtentInfinite) {
    hit = IntersectLines(0, s.first, s.second, t.first, t.second, out);
  } else if (se == kLineExtentInfinite && te == kLineExtentSegment) {
    hit = IntersectLines(1, s.first, s.second, t.first, t.second, out);
  } else if (se == kLineExtentSegment && te == kLineExtentInfinite) {
    hit = IntersectLines(1, t.first, t.second, s.first, s.second, out);
  } else if (se == kLineExtentRay && te == kLineExtentRay) {
    hit = IntersectRays(s.first, s.second, t.first, t.second, out);
  } else if (se == kLineExtentRay && te == kLineExtentInfinite) {
    hit = IntersectRayLine(s.first, s.second, t.first, t.second, out);
  } else if (se == kLineExtentRay && te == kLineExtentSegment) {
    hit = IntersectRaySegment(s.first, s.second, t.first, t.second, out);
  } else if (se == kLineExtentInfinite && te == kLineExtentRay) {
    hit = IntersectRayLine(t.first, t.second, s.first, s.second, out);
  } else if (se == kLineExtentSegment && te == kLineExtentRay) {
    hit = IntersectRaySegment(t.first, t.second, s.first, s.second, out);
  }
  return hit ? 1 : 0;
}

int IntersectLineRecordArc(const GeomSegment& line, const GeomSegment& arc,
                           FcPoint2d (&out)[2]) {
  short kind = 0;
  switch (line.extent) {
    case kLineExtentSegment: kind = 1; break;
    case kLineExtentInfinite: kind = 2; break;
    case kLineExtentRay: kind = 3; break;
    default: return 0;
  }
  return IntersectLineArc(line.first, line.second, arc.centre, kind, arc.startAngle,
                          arc.endAngle, arc.radius, out);
}

}  // namespace

int IntersectGeomSegments(const GeomSegment& s, const GeomSegment& t, FcPoint2d (&out)[2]) {
  const bool sLine = s.type == kGeomSegmentLine;
  const bool tLine = t.type == kGeomSegmentLine;
  const bool sArc = s.type == kGeomSegmentArc;
  const bool tArc = t.type == kGeomSegmentArc;
  if (sLine && tLine) return IntersectTwoLines(s, t, out[0]);
  if (sArc && tArc) {
    return IntersectArcs(s.centre, out, t.centre, 1, s.startAngle, s.endAngle, s.radius,
                         t.startAngle, t.endAngle, t.radius);
  }
  if (sLine && tArc) return IntersectLineRecordArc(s, t, out);
  if (sArc && tLine) return IntersectLineRecordArc(t, s, out);
  return 0;
}
