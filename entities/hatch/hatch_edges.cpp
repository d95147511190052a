/*
 * Does the geometry of hatch boundary pieces: straight edges, circular arcs and elliptic arcs are
 * crossed with lines, cut into chords, boxed, moved and reversed. An arc stores one pair of angles
 * plus a direction flag that decides how the pair is read; TrueStart, TrueEnd and TrueRange turn
 * them into real directions. Whenever the angles or the flag are set anew, NormalizeAngles has to
 * run, because the spans worked out later rely on it. The elliptic edge goes one step further and
 * turns its polar angles into ellipse parameters before it crosses, samples or boxes the curve.
 */
#include "entities/hatch/hatch_edges.h"

#include <algorithm>
#include <cmath>

#include "core/arcs.h"
#include "core/ellipses.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/curves/ellipse.h"
#include "entities/entity_math.h"
#include "entities/hatch/hatch_crossings.h"

namespace {

constexpr int kMinChords = 6;
constexpr int kMaxChords = 6400;

// The direction of the point's image seen from the new centre.
double MappedDirection(const FcMatrix2d& matrix, const FcPoint2d& oldCentre, const FcPoint2d& newCentre,
                       double angle) {
  // The length of the arm does not matter to the result, only its direction. The old centre must
  // be the one from before the matrix was applied, the new one its image.
  FcPoint2d far = PointAtPolar(oldCentre, 100.0, angle);
  TransformPoint(matrix, far);
  return NormalAngleAbout(newCentre, far);
}

// The box must already hold a point, since the corners are compared and not initialised. A NaN
// coordinate leaves its side of the box as it was.
void IncludePoint(FcPoint2d& min, FcPoint2d& max, const FcPoint2d& p) {
  min.x = std::min(min.x, p.x);
  min.y = std::min(min.y, p.y);
  max.x = std::max(max.x, p.x);
  max.y = std::max(max.y, p.y);
}

}  // namespace

int HatchChordCount(double tolerance, double radius, double span) {
  // Written as a negation so that a NaN tolerance also ends here. For finite input that passes,
  // the value under the root below is positive.
  if (!(tolerance > 0.0) || tolerance >= radius) return kMinChords;
  // A chord over the angle v lies up to r * (1 - cos(v / 2)) off its arc; solved for v, this is
  // four times the arctangent of the tolerance over half the chord. Radius 1, tolerance 0.01 and a
  // whole turn give an angle of about 0.283, hence 22.2 chords, cut to 22.
  const double angle = 4.0 * std::atan(tolerance / std::sqrt(2.0 * tolerance * radius - tolerance * tolerance));
  if (!(angle > 0.0)) return kMinChords;
  const double n = std::trunc(std::fabs(span) / angle);
  // Catches a NaN count too. The upper limit is applied while n is still a double, because casting
  // a value beyond the range of int is undefined.
  if (!(n >= kMinChords)) return kMinChords;
  return n > kMaxChords ? kMaxChords : static_cast<int>(n);
}

void AppendArcPoints(int n, double radius, double start, double end, bool counterClockwise,
                     std::vector<FcPoint2d>& points, const FcPoint2d& centre) {
  if (n < 0 || !std::isfinite(start) || !std::isfinite(end)) return;
  NormalizeAngle(start);
  NormalizeAngle(end);
  // Equal angles become a whole turn here, not an empty arc. Counter-clockwise from 3*pi/2 to pi/2
  // the end is raised to 5*pi/2, so six chords advance by pi/6 each and pass through angle zero.
  if (counterClockwise) {
    while (end <= start) end += kTwoPi;
  } else {
    while (end >= start) end -= kTwoPi;
  }
  // With n at zero there is one point, at the start, and no division.
  const double step = n > 0 ? (end - start) / n : 0.0;
  for (int i = 0; i <= n; ++i) points.push_back(PointAtPolar(centre, radius, start + step * i));
}

void UniteBoxes(FcPoint2d& min, FcPoint2d& max, const FcPoint2d& otherMin, const FcPoint2d& otherMax) {
  IncludePoint(min, max, otherMin);
  IncludePoint(min, max, otherMax);
}

// Line edge.

void FcLineEdge::IntersectLine(const FcPoint2d& p1, const FcPoint2d& p2, std::vector<FcPoint2d>& hits) const {
  CrossingLine(p1, p2).AppendSegmentCrossings(start_, end_, hits);
}

std::unique_ptr<FcHatchEdge> FcLineEdge::Clone() const { return std::make_unique<FcLineEdge>(*this); }

// A straight edge needs no chords, so the tolerance is ignored. Both ends are added, so a chain
// built from adjoining edges holds their common corner twice unless the caller drops it.
bool FcLineEdge::AppendPoints(double, std::vector<FcPoint2d>& points) const {
  points.push_back(start_);
  points.push_back(end_);
  return true;
}

bool FcLineEdge::StartPoint(FcPoint2d& out) const {
  out = start_;
  return true;
}

bool FcLineEdge::EndPoint(FcPoint2d& out) const {
  out = end_;
  return true;
}

bool FcLineEdge::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  min = start_;
  max = start_;
  IncludePoint(min, max, end_);
  return true;
}

void FcLineEdge::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, start_);
  TransformPoint(matrix, end_);
}

void FcLineEdge::Reverse() { std::swap(start_, end_); }

// Arcs of both kinds.

void FcCurvedEdge::TrueRange(double& low, double& high) const {
  // Negating the angles of a clockwise arc also swaps their roles: its end gives the low bound and
  // its start the high one.
  low = counterClockwise_ != 0 ? start_ : kTwoPi - end_;
  high = counterClockwise_ != 0 ? end_ : kTwoPi - start_;
  if (!std::isfinite(low) || !std::isfinite(high)) {
    low = 0.0;
    high = kTwoPi;
    return;
  }
  // The span may be negative, since a clockwise elliptic edge keeps its end below its start.
  // Stored 0 and -3*pi/2 give low 7*pi/2 and high 2*pi, a span of -3*pi/2; low becomes 3*pi/2,
  // high becomes 0 and is raised to 2*pi, leaving the quarter turn the arc covers.
  const double span = std::min(high - low, kTwoPi);
  NormalizeAngle(low);
  high = low + span;
  while (high <= low) high += kTwoPi;
}

double FcCurvedEdge::TrueStart() const { return counterClockwise_ != 0 ? start_ : kTwoPi - start_; }

double FcCurvedEdge::TrueEnd() const { return counterClockwise_ != 0 ? end_ : kTwoPi - end_; }

// Swapping the ends and flipping the flag also changes the sign convention, so each angle is
// negated on the way. A counter-clockwise arc from 0 to pi/2 becomes a clockwise one stored as
// 3*pi/2 and 2*pi, whose true start is pi/2 and true end 0.
void FcCurvedEdge::Reverse() {
  const double oldStart = start_;
  start_ = kTwoPi - end_;
  end_ = kTwoPi - oldStart;
  counterClockwise_ = counterClockwise_ != 0 ? 0 : 1;
  NormalizeAngles();
}

FcArcEdge::FcArcEdge(const FcPoint2d& centre, double radius, double start, double end, bool counterClockwise)
    : FcCurvedEdge(kHatchArcEdge), centre_(centre), radius_(radius) {
  // Set in the body because the angles belong to the base class, which takes only the type. The
  // virtual call below runs this class's own NormalizeAngles.
  start_ = start;
  end_ = end;
  counterClockwise_ = counterClockwise ? 1 : 0;
  NormalizeAngles();
}

bool FcCurvedEdge::NormalizeBoth() {
  if (!std::isfinite(start_) || !std::isfinite(end_)) {
    start_ = 0.0;
    end_ = kTwoPi;
    // False tells the caller to leave the whole turn as it is and skip its own adjustment of the
    // end.
    return false;
  }
  NormalizeAngle(start_);
  NormalizeAngle(end_);
  return true;
}

void FcArcEdge::NormalizeAngles() {
  if (!NormalizeBoth()) return;
  while (end_ <= start_) end_ += kTwoPi;
}

FcPoint2d FcArcEdge::PointAt(double angle) const { return PointAtPolar(centre_, radius_, angle); }

void FcArcEdge::IntersectLine(const FcPoint2d& p1, const FcPoint2d& p2, std::vector<FcPoint2d>& hits) const {
  double low = 0.0;
  double high = 0.0;
  TrueRange(low, high);
  // With two equal perpendicular semi-axes along x and y the conic's parameter is the polar angle
  // itself, so the true range needs no conversion.
  CrossingLine(p1, p2).AppendConicCrossings(centre_, {radius_, 0.0}, {0.0, radius_}, low, high, hits);
}

std::unique_ptr<FcHatchEdge> FcArcEdge::Clone() const { return std::make_unique<FcArcEdge>(*this); }

bool FcArcEdge::AppendPoints(double tolerance, std::vector<FcPoint2d>& points) const {
  // The stored difference serves for both directions, as NormalizeAngles keeps the end of a
  // circular edge above its start.
  const int n = HatchChordCount(tolerance, radius_, end_ - start_);
  if (counterClockwise_ != 0) {
    AppendArcPoints(n, radius_, start_, end_, true, points, centre_);
  } else {
    AppendArcPoints(n, radius_, kTwoPi - start_, kTwoPi - end_, false, points, centre_);
  }
  return true;
}

bool FcArcEdge::StartPoint(FcPoint2d& out) const {
  out = PointAt(TrueStart());
  return true;
}

bool FcArcEdge::EndPoint(FcPoint2d& out) const {
  out = PointAt(TrueEnd());
  return true;
}

bool FcArcEdge::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  double low = 0.0;
  double high = 0.0;
  TrueRange(low, high);
  ArcBoundingBox(centre_, radius_, low, high, min, max);
  return true;
}

void FcArcEdge::Transform(const FcMatrix2d& matrix) {
  // Kept because the directions of the ends are taken from the old centre after centre_ has moved.
  const FcPoint2d oldCentre = centre_;
  TransformPoint(matrix, centre_);
  radius_ *= std::sqrt(matrix.a * matrix.a + matrix.d * matrix.d);
  // Both true angles must be read before the flag is flipped, since the flag decides whether the
  // stored angles are negated.
  double start = MappedDirection(matrix, oldCentre, centre_, TrueStart());
  double end = MappedDirection(matrix, oldCentre, centre_, TrueEnd());
  // A mirror turns the way the edge runs, not its ends: swapping them would
  // break the chain of the loop it belongs to.
  if (IsMirroringMatrix(matrix)) counterClockwise_ = counterClockwise_ != 0 ? 0 : 1;
  // The images are true directions and go back into the stored form of the new flag. Mirrored in
  // the x axis, a counter-clockwise arc from 0 to pi/2 has ends at 0 and 3*pi/2 and is stored
  // clockwise as 0 and pi/2.
  if (counterClockwise_ == 0) {
    start = kTwoPi - start;
    end = kTwoPi - end;
  }
  start_ = start;
  end_ = end;
  NormalizeAngles();
}

std::unique_ptr<FcHatchEdge> FcArcEdge::AsEllipse() const {
  // The major axis lies along x, so angles measured from it equal the arc's own and pass
  // unchanged; the constructor then lowers the end of a clockwise edge.
  return std::make_unique<FcEllipseEdge>(centre_, FcPoint2d{radius_, 0.0}, 1.0, start_, end_, counterClockwise_ != 0);
}

// Elliptic arc.

FcEllipseEdge::FcEllipseEdge(const FcPoint2d& centre, const FcPoint2d& majorAxis, double ratio, double start,
                             double end, bool counterClockwise)
    : FcCurvedEdge(kHatchEllipseEdge), centre_(centre), majorAxis_(majorAxis), ratio_(ratio) {
  start_ = start;
  end_ = end;
  counterClockwise_ = counterClockwise ? 1 : 0;
  NormalizeAngles();
}

void FcEllipseEdge::NormalizeAngles() {
  if (!NormalizeBoth()) return;
  if (counterClockwise_ != 0) {
    while (end_ <= start_) end_ += kTwoPi;
  } else {
    while (end_ >= start_) end_ -= kTwoPi;
  }
}

bool FcEllipseEdge::HasShape() const {
  // Guards the divisions by either semi-axis in the callers; a NaN in the axis or the ratio fails
  // the comparisons as well.
  const double length = std::hypot(majorAxis_.x, majorAxis_.y);
  return length > 0.0 && std::isfinite(length) && ratio_ > 0.0 && std::isfinite(ratio_);
}

FcPoint2d FcEllipseEdge::PointAt(double angle) const {
  FcPoint2d point = centre_;
  EllipsePointAtAngle(point, majorAxis_, centre_, ratio_, angle);
  return point;
}

void FcEllipseEdge::IntersectLine(const FcPoint2d& p1, const FcPoint2d& p2, std::vector<FcPoint2d>& hits) const {
  if (!HasShape()) return;
  double first = 0.0;
  double last = 0.0;
  ParameterRange(first, last);
  // The major axis turned a quarter counter-clockwise and scaled by the ratio. The range passed
  // along is in ellipse parameters, not polar angles.
  const FcPoint2d minorAxis{-ratio_ * majorAxis_.y, ratio_ * majorAxis_.x};
  CrossingLine(p1, p2).AppendConicCrossings(centre_, majorAxis_, minorAxis, first, last, hits);
}

std::unique_ptr<FcHatchEdge> FcEllipseEdge::Clone() const { return std::make_unique<FcEllipseEdge>(*this); }

bool FcEllipseEdge::AppendPoints(double tolerance, std::vector<FcPoint2d>& points) const {
  if (!HasShape()) return false;
  const double a = std::hypot(majorAxis_.x, majorAxis_.y);
  const double b = a * ratio_;
  // The points are taken on a circle of this mean radius and then stretched along the axes.
  // Semi-axes 4 and 1 give radius 2, stretch 2 and squeeze 0.5, so (2, 0) goes to (4, 0) and (0,
  // 2) to (0, 1).
  const double r = std::sqrt(a * b);
  const double rotation = std::atan2(majorAxis_.y, majorAxis_.x);
  double low = 0.0;
  double high = 0.0;
  TrueRange(low, high);
  const int n = HatchChordCount(tolerance, r, high - low);
  const double startParameter = EllipseAngleToParameter(a, b, TrueStart());
  const double endParameter = EllipseAngleToParameter(a, b, TrueEnd());
  std::vector<FcPoint2d> circle;
  const bool full = high - low >= kTwoPi - kTolerance;
  // Passing the same parameter twice makes AppendArcPoints go round once; two converted ends
  // differing by a rounding error could give a sliver instead.
  if (full) {
    AppendArcPoints(n, r, startParameter, startParameter, counterClockwise_ != 0, circle, {});
  } else {
    AppendArcPoints(n, r, startParameter, endParameter, counterClockwise_ != 0, circle, {});
  }
  const double stretch = std::sqrt(a / b);
  const double squeeze = std::sqrt(b / a);
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  for (const FcPoint2d& p : circle) {
    const double x = p.x * stretch;
    const double y = p.y * squeeze;
    points.push_back({centre_.x + c * x - s * y, centre_.y + s * x + c * y});
  }
  return true;
}

void FcEllipseEdge::ParameterRange(double& first, double& last) const {
  const double a = std::hypot(majorAxis_.x, majorAxis_.y);
  const double b = a * ratio_;
  double low = 0.0;
  double high = 0.0;
  TrueRange(low, high);
  // Decided before the conversion, because normalising the two parameters loses the difference
  // between a whole turn and none.
  const bool full = high - low >= kTwoPi - kTolerance;
  first = EllipseAngleToParameter(a, b, low);
  last = EllipseAngleToParameter(a, b, high);
  NormalizeAngle(first);
  NormalizeAngle(last);
  while (last <= first) last += kTwoPi;
  if (full) last = first + kTwoPi;
}

bool FcEllipseEdge::StartPoint(FcPoint2d& out) const {
  if (!HasShape()) return false;
  out = PointAt(TrueStart());
  return true;
}

bool FcEllipseEdge::EndPoint(FcPoint2d& out) const {
  if (!HasShape()) return false;
  out = PointAt(TrueEnd());
  return true;
}

bool FcEllipseEdge::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  if (!HasShape()) return false;
  // x(t) and y(t) of the rotated ellipse are extreme where their
  // derivatives vanish, at two parameters each, half a turn apart.
  const double a = std::hypot(majorAxis_.x, majorAxis_.y);
  const double b = a * ratio_;
  const double rotation = std::atan2(majorAxis_.y, majorAxis_.x);
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  double first = 0.0;
  double last = 0.0;
  ParameterRange(first, last);
  auto pointAt = [&](double t) {
    const double x = a * std::cos(t);
    const double y = b * std::sin(t);
    return FcPoint2d{centre_.x + c * x - s * y, centre_.y + s * x + c * y};
  };
  min = pointAt(first);
  max = min;
  IncludePoint(min, max, pointAt(last));
  // The first parameter is where x is extreme, the second where y is. Both ends are already in the
  // box, so just the extremes inside the arc are missing.
  const double extremes[2] = {std::atan2(-b * s, a * c), std::atan2(b * c, a * s)};
  for (double extreme : extremes) {
    // Each candidate is brought into the turn that begins at first, so one comparison with last
    // decides. For an arc from 5 to 7, an extreme at 0.5 becomes 6.78 and counts, while its
    // opposite at 3.64 becomes 9.92 and does not.
    for (double t = extreme; t < extreme + kTwoPi; t += kPi) {
      double candidate = t;
      while (candidate < first) candidate += kTwoPi;
      while (candidate >= first + kTwoPi) candidate -= kTwoPi;
      if (candidate <= last) IncludePoint(min, max, pointAt(candidate));
    }
  }
  return true;
}

void FcEllipseEdge::Transform(const FcMatrix2d& matrix) {
  const bool partial = std::fabs(end_ - start_) < kTwoPi - kTolerance;
  const bool keepsCircles = KeepsCircles(matrix);
  // The ends are taken before the centre and axis change, as PointAt works from those members.
  FcPoint2d startPoint = PointAt(TrueStart());
  FcPoint2d endPoint = PointAt(TrueEnd());
  if (keepsCircles) {
    // Subtracting two mapped points cancels the matrix's translation, leaving the axis a pure
    // vector. The ratio stays, since both axes scale alike.
    FcPoint2d axisEnd = centre_ + majorAxis_;
    TransformPoint(matrix, centre_);
    TransformPoint(matrix, axisEnd);
    majorAxis_ = axisEnd - centre_;
    if (!partial) return;
  } else {
    // The images of the axes are conjugate semi-diameters of the image,
    // whose own axes lie elsewhere.
    const FcPoint2d minorAxis{-ratio_ * majorAxis_.y, ratio_ * majorAxis_.x};
    FcPoint2d major;
    FcPoint2d minor;
    double shift = 0.0;
    EllipseAxesOfConjugates(TransformVector(matrix, majorAxis_), TransformVector(matrix, minorAxis), major, minor,
                            shift);
    TransformPoint(matrix, centre_);
    // A major axis of zero length would divide by zero; the ratio then becomes 1 and HasShape
    // refuses the edge.
    const double majorLength = std::hypot(major.x, major.y);
    majorAxis_ = major;
    // Seen edge on the ellipse is a line: the thinnest ellipse keeps it.
    ratio_ = majorLength > 0.0 ? std::max(std::hypot(minor.x, minor.y) / majorLength, kSmallestEllipseRatio) : 1.0;
  }
  double phi = std::atan2(majorAxis_.y, majorAxis_.x);
  NormalizeAngle(phi);
  TransformPoint(matrix, startPoint);
  TransformPoint(matrix, endPoint);
  const double startDirection = AngleFromTo(centre_, startPoint);
  const double endDirection = AngleFromTo(centre_, endPoint);
  // As for a circular edge, a mirror turns the direction and keeps the ends.
  if (IsMirroringMatrix(matrix)) counterClockwise_ = counterClockwise_ != 0 ? 0 : 1;
  // Stored angles count from the new major axis, negated for a clockwise edge. Direction 2.0 with
  // phi 0.5 gives 1.5, or -1.5 when clockwise, which NormalizeAngles turns into about 4.78.
  double start = counterClockwise_ != 0 ? startDirection - phi : phi - startDirection;
  double end = counterClockwise_ != 0 ? endDirection - phi : phi - endDirection;
  start_ = start;
  // A whole ellipse stays whole, however its ends' images round.
  end_ = partial ? end : start;
  NormalizeAngles();
}

std::unique_ptr<FcHatchEdge> FcSPLineEdge::Clone() const { return std::make_unique<FcSPLineEdge>(*this); }
