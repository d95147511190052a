/*
 * Keeps a spline's two descriptions in step: its fit points, and the control points, knots and
 * weights that are computed from them or stand alone. Edits of the fit points go through
 * InvalidateCurve, which drops the computed data, and ComputeControlPoints makes them again when
 * Tessellate or another caller needs them. SetWeight, Close and Open edit the control data
 * instead, and clear the fit points before they call InvalidateCurve so that it leaves their
 * result alone. GetCurveData serves const callers with copies, and SettleReadData decides which
 * description a read spline keeps.
 */
#include "entities/curves/spline.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <span>

#include "core/geometry_basics.h"
#include "core/intersections.h"
#include "core/intersection_kinds.h"
#include "core/point_ops.h"
#include "core/splines.h"
#include "entities/entity_clone.h"

namespace {

// Higher degrees cost every evaluation the square of the order; no writer
// makes them, so a file that claims one is taken as damaged.
constexpr int kMaxDegree = 25;

// A fit is taken for the kept control data when it lands this close, in
// parts of their size: rounding leaves less, another fit's tangents more.
constexpr double kSameCurveTolerance = 1e-10;

// Compares per axis, not by distance: points 0.9e-7 apart in both x and y count as the same
// although they lie about 1.27e-7 apart.
bool SameWithin(const FcPoint2d& p, const FcPoint2d& q) {
  return std::fabs(p.x - q.x) <= 1e-7 && std::fabs(p.y - q.y) <= 1e-7;
}

// The fit points without consecutive duplicates.
std::vector<FcPoint2d> WithoutRepeats(const std::vector<FcPoint2d>& points) {
  std::vector<FcPoint2d> kept;
  kept.reserve(points.size());
  for (const FcPoint2d& p : points) {
    // The comparison is with the last point kept, not the last one seen. For x = 0, 0.6e-7 and
    // 1.2e-7 the second is dropped and the third kept, so a run of tiny steps cannot vanish whole.
    if (kept.empty() || !SameWithin(kept.back(), p)) kept.push_back(p);
  }
  return kept;
}

}  // namespace

FcSPline::FcSPline() {
  SetRecordName(kRecordName);
  SetKind(kEntitySpline);
  SetDwgType(kDwgType);
}

FcSPline::FcSPline(const FcSPline& other) : FcSPline() { Copy(&other); }

FcObject* FcSPline::Create() { return new (std::nothrow) FcSPline; }

void FcSPline::Clear() {
  fitPoints_.clear();
  curvePoints_.clear();
  controlPoints_.clear();
  knots_.clear();
  weights_.clear();
}

void FcSPline::InvalidateCurve() {
  curvePoints_.clear();
  // With at most one fit point the control data are the spline's own definition and nothing could
  // compute them again, so they stay.
  if (fitPoints_.size() <= 1) return;
  controlPoints_.clear();
  knots_.clear();
  weights_.clear();
}

void FcSPline::AppendFitPoint(const FcPoint2d& point) {
  fitPoints_.push_back(point);
  InvalidateCurve();
}

void FcSPline::InsertFitPoint(const FcPoint2d& point, int index) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) + 1 >= fitPoints_.size()) {
    AppendFitPoint(point);
  } else {
    // The new point goes behind the indexed one: with four fit points, index 1 puts it at position
    // 2.
    fitPoints_.insert(fitPoints_.begin() + index + 1, point);
  }
  InvalidateCurve();
  knots_.clear();
  weights_.clear();
}

void FcSPline::RemoveFitPoint(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fitPoints_.size() || fitPoints_.size() < 3) return;
  fitPoints_.erase(fitPoints_.begin() + index);
  InvalidateCurve();
  knots_.clear();
  weights_.clear();
}

void FcSPline::RemoveLastFitPoint() {
  if (fitPoints_.empty()) return;
  if (fitPoints_.size() == 1) {
    Clear();
    return;
  }
  fitPoints_.pop_back();
  InvalidateCurve();
}

void FcSPline::MoveLastFitPoint(const FcPoint2d& point) {
  if (fitPoints_.empty()) return;
  fitPoints_.back() = point;
  InvalidateCurve();
}

bool FcSPline::HasWeightOtherThanOne() const {
  return std::any_of(weights_.begin(), weights_.end(), [](double w) { return w != 1.0; });
}

void FcSPline::UpdateRationalFlag() {
  if (HasWeightOtherThanOne()) {
    flags_ = static_cast<std::int16_t>(flags_ | kSplineRational);
  } else {
    flags_ = static_cast<std::int16_t>(flags_ & ~kSplineRational);
  }
}

void FcSPline::SetWeight(double weight, int index) {
  const int count = static_cast<int>(weights_.size());
  // The negated comparison also turns away a NaN. The index is checked against weights_, which is
  // empty until something fills it, so a fit-point spline that was never computed ignores the
  // call.
  if (!(weight >= 0.0) || !std::isfinite(weight) || index < 0 || index >= count) return;
  // An end weight of 0 would leave the curve without its end point.
  if ((index == 0 || index == count - 1) && weight <= 1e-7) return;
  weights_[static_cast<std::size_t>(index)] = weight;
  // The fit points must go before InvalidateCurve runs; with two or more of them left it would
  // drop the control data and the new weight with them.
  ClearFitPoints();
  InvalidateCurve();
  UpdateRationalFlag();
}

void FcSPline::MakeUniformKnots() {
  // FillClampedKnots reads degree_, so it is set first. The plain assignment to flags_ further
  // down also drops the closed, periodic and rational bits.
  degree_ = 3;
  FillClampedKnots();
  weights_.assign(controlPoints_.size(), 1.0);
  flags_ = kSplinePlanar;
}

void FcSPline::FillClampedKnots() {
  const int count = static_cast<int>(controlPoints_.size());
  const int degree = degree_;
  knots_.assign(static_cast<std::size_t>(count + degree + 1), 0.0);
  for (int i = 0; i <= count + degree; ++i) {
    // Five control points of degree 3 give the nine knots 0 0 0 0 1 2 2 2 2: degree + 1 equal
    // knots at both ends hold the curve to its end control points. With too few points the upper
    // bound stays at 0, which keeps the clamp's range valid.
    knots_[static_cast<std::size_t>(i)] = std::clamp(i - degree, 0, std::max(count - degree, 0));
  }
}

void FcSPline::MakeUnclampedKnots(int degree) {
  knots_.resize(controlPoints_.size() + static_cast<std::size_t>(degree) + 1);
  // Five control points of degree 3 get the knots 0 to 8, and the curve runs from knot 3 to knot
  // 5.
  std::iota(knots_.begin(), knots_.end(), 0.0);
  weights_.assign(controlPoints_.size(), 1.0);
  degree_ = static_cast<std::int16_t>(degree);
  flags_ = kSplinePlanar;
}

bool FcSPline::CanClose() const {
  const std::size_t n = controlPoints_.size();
  if (n < 4) return false;
  const FcPoint2d& first = controlPoints_[0];
  const FcPoint2d& second = controlPoints_[1];
  const FcPoint2d& last = controlPoints_[n - 1];
  // One end leg that is out of line with the chord between the ends is enough.
  return Orientation3(first, second, last) != 0 || Orientation3(first, controlPoints_[n - 2], last) != 0;
}

void FcSPline::Close() {
  if (!CanClose()) return;
  const std::size_t n = controlPoints_.size();
  const FcPoint2d p0 = controlPoints_[0];
  const FcPoint2d p1 = controlPoints_[1];
  const FcPoint2d last = controlPoints_[n - 1];
  const FcPoint2d beforeLast = controlPoints_[n - 2];
  const FcPoint2d startExtension = p0 + (p0 - p1);
  const FcPoint2d endExtension = last + (last - beforeLast);
  // Brings the weights to one per control point before the three new points come; surplus weights
  // would otherwise become theirs.
  FillWeights();
  const double lastKnot = knots_.empty() ? 0.0 : knots_.back();
  FcPoint2d crossing;
  const bool meets = IntersectLines(kInfiniteLines, p0, startExtension, last, endExtension, crossing);
  const auto dot = [](const FcPoint2d& u, const FcPoint2d& v) { return u.x * v.x + u.y * v.y; };
  FcPoint2d towardsEnd = endExtension;
  FcPoint2d towardsStart = startExtension;
  // The crossing serves when it lies ahead along both end legs, seen from the second and the last
  // but one control point. Otherwise each end leg is carried on by its own length.
  if (meets && dot(p0 - p1, crossing - p1) >= 0.0 && dot(last - beforeLast, crossing - beforeLast) >= 0.0) {
    // Two thirds of the way to the crossing from each end gives the cubic form of the parabola
    // whose middle control point is the crossing, so the closing piece leaves both ends along
    // their legs.
    towardsEnd = last + (2.0 / 3.0) * (crossing - last);
    towardsStart = p0 + (2.0 / 3.0) * (crossing - p0);
  }
  controlPoints_.push_back(towardsEnd);
  controlPoints_.push_back(towardsStart);
  controlPoints_.push_back(p0);
  weights_.resize(controlPoints_.size(), 1.0);
  knots_.resize(controlPoints_.size() + static_cast<std::size_t>(degree_) + 1, lastKnot);
  const double closedEnd = lastKnot + DistanceBetween(p0, last);
  // Three new points need three more knots, and the old last knot moves as well. Knots 0 0 0 0 1 1
  // 1 1 with ends 5 apart become 0 0 0 0 1 1 1 6 6 6 6; the three 1s left in the middle make the
  // closing piece a span of its own that starts at the old end point.
  for (std::size_t i = knots_.size() >= 4 ? knots_.size() - 4 : 0; i < knots_.size(); ++i) knots_[i] = closedEnd;
  flags_ = static_cast<std::int16_t>(flags_ | kSplineClosed);
  ClearFitPoints();
  InvalidateCurve();
}

void FcSPline::Open() {
  if (controlPoints_.size() < 7 || knots_.size() < 7) return;
  flags_ = static_cast<std::int16_t>(flags_ & ~kSplineClosed);
  controlPoints_.resize(controlPoints_.size() - 3);
  knots_.resize(knots_.size() - 3);
  if (weights_.size() > controlPoints_.size()) weights_.resize(controlPoints_.size());
  // Undoes the knots of Close: 0 0 0 0 1 1 1 6 6 6 6 is cut to 0 0 0 0 1 1 1 6, the last but one
  // is 1, and the final four become 1 again.
  const double end = knots_[knots_.size() - 2];
  for (std::size_t i = knots_.size() - 4; i < knots_.size(); ++i) knots_[i] = end;
  ClearFitPoints();
  InvalidateCurve();
}

void FcSPline::RemoveDuplicateFitPoints() {
  if (fitPoints_.size() < 3) return;
  bool removed = true;
  // Neighbours are compared from the back, and passes repeat until one removes nothing. Three
  // equal points shrink to a single one, which the callers must expect.
  while (removed && fitPoints_.size() >= 2) {
    removed = false;
    for (std::size_t i = fitPoints_.size() - 1; i > 0; --i) {
      if (i >= fitPoints_.size() || !SameWithin(fitPoints_[i], fitPoints_[i - 1])) continue;
      fitPoints_.erase(fitPoints_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
}

void FcSPline::ComputeControlPoints() {
  // Repeats are left out of a copy, so fitPoints_ keeps them. Equal neighbours would add no length
  // and so put equal knots inside the curve.
  const std::vector<FcPoint2d> fit = WithoutRepeats(fitPoints_);
  if (fit.size() <= 1) return;
  const std::size_t n = fit.size();
  std::vector<double> knots(n + 6, 0.0);
  double length = 0.0;
  for (std::size_t k = 1; k < n; ++k) {
    length += DistanceBetween(fit[k], fit[k - 1]);
    // The knots are the summed chord lengths between four equal ones at either end. Fit points
    // (0,0), (3,4) and (3,10) have chords 5 and 6 and give 0 0 0 0 5 11 11 11 11.
    knots[k + 3] = length;
  }
  for (std::size_t k = n + 3; k < n + 6; ++k) knots[k] = length;
  FcPoint2dArray control;
  // On failure the spline's members are still untouched; they are assigned only after this test.
  if (SplineFromFitPoints(knots, fit, startTangent_, endTangent_, control) == 0) return;
  degree_ = 3;
  controlPoints_.assign(control.data, control.data + control.count);
  knots_ = std::move(knots);
  weights_.assign(controlPoints_.size(), 1.0);
}

void FcSPline::FillWeights() { weights_.resize(controlPoints_.size(), 1.0); }

bool FcSPline::HasValidControlData() const {
  const std::size_t n = controlPoints_.size();
  if (degree_ < 1 || degree_ > kMaxDegree || n < static_cast<std::size_t>(degree_) + 1) return false;
  if (knots_.size() != n + static_cast<std::size_t>(degree_) + 1) return false;
  for (std::size_t i = 0; i < knots_.size(); ++i) {
    // Equal neighbours are allowed, since clamped ends and corners repeat knots; a knot that falls
    // back is not.
    if (!std::isfinite(knots_[i]) || (i > 0 && knots_[i] < knots_[i - 1])) return false;
  }
  // Knots that are all equal pass the loop above but leave no parameter range to draw.
  if (!(knots_.back() > knots_.front())) return false;
  if (!std::all_of(controlPoints_.begin(), controlPoints_.end(), IsFinitePoint)) return false;
  return std::all_of(weights_.begin(), weights_.end(), [](double w) { return std::isfinite(w) && w >= 0.0; });
}

bool FcSPline::SettleReadData() {
  if (!std::all_of(fitPoints_.begin(), fitPoints_.end(), IsFinitePoint) || !IsFinitePoint(startTangent_) ||
      !IsFinitePoint(endTangent_)) {
    return false;
  }
  // Runs before the emptiness test, so that a record whose fit points all coincide and that has no
  // usable control points counts as empty and is accepted, not refused.
  RemoveDuplicateFitPoints();
  if (IsEmpty()) {
    controlPoints_.clear();
    knots_.clear();
    weights_.clear();
    return true;
  }
  if (controlPoints_.empty() && knots_.empty()) return true;
  // Some writers give the control points alone: the knots are the clamped
  // uniform ones of the degree, as other readers take them.
  if (knots_.empty() && fitPoints_.empty() && degree_ >= 1 && degree_ <= kMaxDegree) FillClampedKnots();
  if (HasValidControlData()) {
    // Missing weights are allowed by the check above and become 1.0 here.
    FillWeights();
    return true;
  }
  if (fitPoints_.size() <= 1) return false;
  controlPoints_.clear();
  knots_.clear();
  weights_.clear();
  // The degree read from the file belonged to the dropped control data; a curve through fit points
  // is cubic.
  degree_ = 3;
  return true;
}

bool FcSPline::GetCurveData(CurveData& data) const {
  if (IsEmpty()) return false;
  if (controlPoints_.size() > 1 && HasValidControlData()) {
    data.control = controlPoints_;
    data.knots = knots_;
    data.weights = weights_;
    // The weights are padded in the copy, since this method may not change the spline; callers can
    // index them by control point.
    data.weights.resize(controlPoints_.size(), 1.0);
    data.order = degree_ + 1;
    return true;
  }
  return GetFittedCurveData(data);
}

bool FcSPline::GetFittedCurveData(CurveData& data) const {
  if (fitPoints_.size() <= 1) return false;
  // ComputeControlPoints writes into its own object, so a temporary spline with the same fit
  // points and tangents does the work and this one keeps its state.
  FcSPline derived;
  derived.fitPoints_ = fitPoints_;
  derived.startTangent_ = startTangent_;
  derived.endTangent_ = endTangent_;
  derived.ComputeControlPoints();
  if (derived.controlPoints_.empty()) return false;
  data.control = std::move(derived.controlPoints_);
  data.knots = std::move(derived.knots_);
  data.weights = std::move(derived.weights_);
  data.order = 4;
  return true;
}

bool FcSPline::FitGivesControlData() const {
  if (controlPoints_.size() <= 1) return true;
  CurveData fitted;
  // A fit gives weights of 1 throughout, so another weight already proves the kept data differ.
  if (!GetFittedCurveData(fitted) || HasWeightOtherThanOne()) return false;
  if (fitted.order != degree_ + 1 || fitted.control.size() != controlPoints_.size() ||
      fitted.knots.size() != knots_.size()) {
    return false;
  }
  // Knots that differ by scale and offset alone draw the same curve.
  const auto spanOf = [](const std::vector<double>& knots) { return knots.back() - knots.front(); };
  const double ownSpan = spanOf(knots_);
  const double fittedSpan = spanOf(fitted.knots);
  if (!(ownSpan > 0.0) || !(fittedSpan > 0.0)) return false;
  for (std::size_t i = 0; i < knots_.size(); ++i) {
    // Both knot vectors are mapped to 0 to 1 before they are compared: knot 5 in the range 0 to 11
    // matches knot 10 in the range 0 to 22.
    const double own = (knots_[i] - knots_.front()) / ownSpan;
    const double derived = (fitted.knots[i] - fitted.knots.front()) / fittedSpan;
    if (std::fabs(own - derived) > kSameCurveTolerance) return false;
  }
  FcPoint2d low = controlPoints_.front();
  FcPoint2d high = low;
  for (const FcPoint2d& p : controlPoints_) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // The allowance grows with the diagonal of the control points' box, so large and small drawings
  // are judged alike.
  const double allowed = kSameCurveTolerance * DistanceBetween(low, high);
  for (std::size_t i = 0; i < controlPoints_.size(); ++i) {
    if (DistanceBetween(controlPoints_[i], fitted.control[i]) > allowed) return false;
  }
  return true;
}

void FcSPline::Tessellate(double tolerance) {
  curvePoints_.clear();
  if (IsEmpty()) return;
  // Here the computed control data are kept in the spline, unlike in GetCurveData, so the next
  // drawing need not fit again.
  if (controlPoints_.size() <= 1) ComputeControlPoints();
  CurveData data;
  if (!GetCurveData(data)) return;
  if (!(tolerance > 0.0)) {
    // Without a view, a thousandth of the control polygon's size.
    double size = 0.0;
    for (std::size_t i = 1; i < data.control.size(); ++i) size += DistanceBetween(data.control[i - 1], data.control[i]);
    tolerance = size > 0.0 ? size * 1e-3 : 1e-3;
  }
  FillWeights();
  FcPoint2dArray points;
  TessellateNurbs(points, data.control, data.order, data.knots, data.weights, tolerance);
  // The vector was emptied at the start, so the vertices are new and carry nothing over from the
  // last drawing beyond x and y.
  curvePoints_.resize(static_cast<std::size_t>(points.count));
  for (int i = 0; i < points.count; ++i) {
    curvePoints_[static_cast<std::size_t>(i)].x = points[i].x;
    curvePoints_[static_cast<std::size_t>(i)].y = points[i].y;
  }
}

FcEntity* FcSPline::Clone() const { return new (std::nothrow) FcSPline(*this); }

void FcSPline::Copy(const FcEntity* other) {
  Clear();
  FcEntity::Copy(other);
  CopyOwnFields(other);
}

FcEntity* FcSPline::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcSPline::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  Clear();
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

void FcSPline::CopyOwnFields(const FcEntity* other) {
  const auto* spline = dynamic_cast<const FcSPline*>(other);
  // For an entity of another type the lists stay empty, as both callers have cleared them;
  // tangents, flags and degree keep their values.
  if (spline == nullptr) return;
  startTangent_ = spline->startTangent_;
  endTangent_ = spline->endTangent_;
  flags_ = spline->flags_;
  degree_ = spline->degree_;
  fitPoints_ = spline->fitPoints_;
  curvePoints_ = spline->curvePoints_;
  controlPoints_ = spline->controlPoints_;
  knots_ = spline->knots_;
  weights_ = spline->weights_;
}

void FcSPline::Transform(const FcMatrix2d& matrix) {
  for (FcPoint2d& p : fitPoints_) TransformPoint(matrix, p);
  for (PolylineVertex& v : curvePoints_) TransformPolylineVertex(matrix, v);
  // Moving the control points moves the whole curve under an affine map, so nothing has to be
  // fitted again.
  for (FcPoint2d& p : controlPoints_) TransformPoint(matrix, p);
  // The end tangents turn with the curve, or the control points computed
  // again from the fit points would no longer match the drawn ones.
  startTangent_ = TransformVector(matrix, startTangent_);
  endTangent_ = TransformVector(matrix, endTangent_);
}
