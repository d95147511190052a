/*
 * Keeps a glyph's outline either as the node's own points or as a shared outline plus up to four
 * waiting matrices. CopyShape starts the borrowing, Transform and Scale queue their steps through
 * Defer, and a fifth step, a reader of the points or an edit makes OwnPoints place a copy. After
 * that copy the node still remembers its shape and placement, until a point is added or a contour
 * closed. A box of extents travels along, so that GetExtents can often answer without visiting the
 * points.
 */
#include "fonts/point_chain.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kPointStep = 64;
constexpr int kContourStep = 8;

// Comparison takes -0 and +0 as equal, so the sign bit has to be asked as well.
bool IsNegativeZero(double value) { return value == 0.0 && std::signbit(value); }

}  // namespace

bool PlacesBoxExactly(const FcMatrix2d& m) {
  if (m.b != 0.0 || m.d != 0.0) return false;
  if (!IsFinitePoint({m.a, m.e}) || !IsFinitePoint({m.c, m.f})) return false;
  return !IsNegativeZero(m.c) && !IsNegativeZero(m.f);
}

void PointChain::Init() {
  Free();
  kind = kFilled;
  colour = -1;
  next = nullptr;
}

template <typename Visit>
void PointChain::ForEachPoint(Visit visit) const {
  if (!PointsLent()) {
    for (const FcPoint2d& p : points_) visit(p);
    return;
  }
  // Each point takes the steps in the order they came, as a copy that
  // took each step at once would have: the same roundings.
  for (FcPoint2d p : shape_->Points()) {
    for (int i = 0; i < pendingCount_; ++i) {
      // Bit i marks step i as a scale: 5, binary 101, means steps 0 and 2 multiply the point
      // directly.
      if ((scaleSteps_ >> i & 1u) != 0) {
        p *= pending_[static_cast<std::size_t>(i)].a;
      } else {
        TransformPoint(pending_[static_cast<std::size_t>(i)], p);
      }
    }
    visit(p);
  }
}

FcMatrix2d PointChain::ShapePlacement() const {
  if (!PointsLent()) return pending_[0];
  FcMatrix2d placement;
  for (int i = 0; i < pendingCount_; ++i) MultiplyMatrix(placement, pending_[static_cast<std::size_t>(i)]);
  return placement;
}

// Const because Points() calls it on the first reading. The shape stays held, so the contours are
// still borrowed and the placement can still be asked for.
void PointChain::OwnPoints() const {
  if (!PointsLent()) return;
  std::vector<FcPoint2d> placed;
  placed.reserve(static_cast<std::size_t>(shape_->PointCount()));
  ForEachPoint([&](const FcPoint2d& p) { placed.push_back(p); });
  points_ = std::move(placed);
  // Must come before the count becomes -1: ShapePlacement multiplies the waiting steps only while
  // the points still count as lent.
  pending_[0] = ShapePlacement();
  pendingCount_ = -1;
}

void PointChain::OwnContours() {
  if (shape_ != nullptr) contourSizes_ = shape_->ContourSizes();
}

bool PointChain::Defer(const FcMatrix2d& m, bool scale) {
  if (!PointsLent()) return false;
  if (pendingCount_ == kPendingSteps) {
    // The fifth step finds no slot: the first four are applied here, and false tells the caller to
    // apply its own step to the points.
    OwnPoints();
    return false;
  }
  const auto bit = static_cast<std::uint8_t>(1u << pendingCount_);
  scaleSteps_ = scale ? scaleSteps_ | bit : scaleSteps_ & static_cast<std::uint8_t>(~bit);
  pending_[static_cast<std::size_t>(pendingCount_)] = m;
  ++pendingCount_;
  return true;
}

void PointChain::Grow(int n) {
  if (n < 0) return;
  OwnPoints();
  const std::size_t count = points_.size();
  // The test is strict, so an exact fit grows too: with 63 points and room for 64, one more point
  // reserves 128.
  if (count + static_cast<std::size_t>(n) < points_.capacity()) return;
  const int step = n <= kPointStep ? kPointStep : n + kPointStep;
  points_.reserve(points_.capacity() + static_cast<std::size_t>(step));
}

void PointChain::AddPoint(int mode, double x, double y) {
  // Points and contours are copied out of the shape first; once it is reset they could not be
  // reached.
  OwnPoints();
  OwnContours();
  shape_.reset();
  placedBox.known = false;
  Grow(1);
  points_.push_back({x, y});
  ++openCount;
  if (mode == kCloseContour) CloseContour();
}

void PointChain::CloseContour() {
  OwnPoints();
  OwnContours();
  shape_.reset();
  placedBox.known = false;
  if (contourSizes_.size() + 1 >= contourSizes_.capacity()) {
    contourSizes_.reserve(contourSizes_.capacity() + kContourStep);
  }
  contourSizes_.push_back(openCount);
  openCount = 0;
}

int PointChain::Transform(const FcMatrix2d& m) {
  if (!Defer(m, false)) {
    for (FcPoint2d& p : points_) TransformPoint(m, p);
    // The points are the node's own here, so the first slot is the shape's whole placement and
    // takes the step too.
    if (shape_ != nullptr) MultiplyMatrix(pending_[0], m);
  }
  if (!placedBox.known) return PointCount();
  if (!PlacesBoxExactly(m)) {
    placedBox.known = false;
    return PointCount();
  }
  TransformPoint(m, placedBox.min);
  TransformPoint(m, placedBox.max);
  // A mirror swaps the ends: x from 0 to 10 with a = -1 and c = 5 becomes 5 and -5, put back as -5
  // to 5.
  if (m.a < 0.0) std::swap(placedBox.min.x, placedBox.max.x);
  if (m.e < 0.0) std::swap(placedBox.min.y, placedBox.max.y);
  // A coordinate grown past the largest number would meet a zero of the
  // next matrix.
  placedBox.known = IsFinitePoint(placedBox.min) && IsFinitePoint(placedBox.max);
  placedBox.zeroSignsLoose = false;
  return PointCount();
}

int PointChain::Scale(double factor) {
  FcMatrix2d scale;
  ScaleMatrix(factor, factor, scale);
  if (!Defer(scale, true)) {
    for (FcPoint2d& p : points_) p *= factor;
    if (shape_ != nullptr) MultiplyMatrix(pending_[0], scale);
  }
  if (placedBox.known) {
    placedBox.min *= factor;
    placedBox.max *= factor;
    if (factor < 0.0) std::swap(placedBox.min, placedBox.max);
    placedBox.known = IsFinitePoint(placedBox.min) && IsFinitePoint(placedBox.max);
    const auto zero = [](const FcPoint2d& p) { return p.x == 0.0 || p.y == 0.0; };
    placedBox.zeroSignsLoose = zero(placedBox.min) || zero(placedBox.max);
  }
  return PointCount();
}

void PointChain::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  if (placedBox.known && !placedBox.zeroSignsLoose) {
    min = placedBox.min;
    max = placedBox.max;
    return;
  }
  min = max = FcPoint2d{};
  bool first = true;
  ForEachPoint([&](const FcPoint2d& p) {
    if (first) {
      min = max = p;
      first = false;
    }
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
  });
}

void PointChain::MeasureOutline() {
  // Clearing the box makes GetExtents walk the points instead of returning the old box.
  placedBox = {};
  if (PointCount() == 0) return;
  bool finite = true;
  ForEachPoint([&](const FcPoint2d& p) { finite = finite && IsFinitePoint(p); });
  if (!finite) return;
  GetExtents(placedBox.min, placedBox.max);
  placedBox.known = true;
}

void PointChain::Free() {
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<FcPoint2d>().swap(points_);
  std::vector<int>().swap(contourSizes_);
  openCount = 0;
  shape_.reset();
  pending_[0] = FcMatrix2d{};
  placedBox = {};
  pendingCount_ = -1;
  scaleSteps_ = 0;
}

// Taken by value, so the outline survives Free even when the caller passes this node's own shape.
// A null outline leaves the node empty.
void PointChain::CopyShape(std::shared_ptr<const PointChain> outline) {
  Free();
  if (outline == nullptr) return;
  openCount = outline->openCount;
  placedBox = outline->placedBox;
  shape_ = std::move(outline);
  pendingCount_ = 0;
}

void PointChain::TakeOutlineOf(PointChain& other) {
  if (&other == this) return;
  points_ = std::move(other.points_);
  contourSizes_ = std::move(other.contourSizes_);
  openCount = other.openCount;
  shape_ = std::move(other.shape_);
  placedBox = other.placedBox;
  pending_ = other.pending_;
  pendingCount_ = other.pendingCount_;
  scaleSteps_ = other.scaleSteps_;
  // Resets the other's step count to -1; left lent with its shape moved away, it would read
  // through a null pointer.
  other.Free();
}

void PointChain::Delete(PointChain* node, bool freeNode) {
  if (node == nullptr) return;
  node->Free();
  if (freeNode) delete node;
}

void MakeMissingGlyph(PointChain& node) {
  static constexpr FcPoint2d kDot[] = {{25, 0}, {25, 10}};
  static constexpr FcPoint2d kHook[] = {{25, 20}, {25, 40}, {40, 60}, {40, 90},
                                        {35, 100}, {15, 100}, {10, 90}, {10, 70}};
  node.Free();
  node.kind = PointChain::kStrokes;
  for (const FcPoint2d& p : kDot) node.AddPoint(0, p.x, p.y);
  node.CloseContour();
  for (const FcPoint2d& p : kHook) node.AddPoint(0, p.x, p.y);
  node.CloseContour();
}
