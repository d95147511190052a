#include "fonts/point_chain.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kPointStep = 64;
constexpr int kContourStep = 8;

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

void PointChain::Grow(int n) {
  if (n < 0) return;
  const std::size_t count = points.size();
  if (count + static_cast<std::size_t>(n) < points.capacity()) return;
  const int step = n <= kPointStep ? kPointStep : n + kPointStep;
  points.reserve(points.capacity() + static_cast<std::size_t>(step));
}

void PointChain::AddPoint(int mode, double x, double y) {
  shape.reset();
  placedBox.known = false;
  Grow(1);
  points.push_back({x, y});
  ++openCount;
  if (mode == kCloseContour) CloseContour();
}

void PointChain::CloseContour() {
  shape.reset();
  placedBox.known = false;
  if (contourSizes.size() + 1 >= contourSizes.capacity()) contourSizes.reserve(contourSizes.capacity() + kContourStep);
  contourSizes.push_back(openCount);
  openCount = 0;
}

int PointChain::Transform(const FcMatrix2d& m) {
  for (FcPoint2d& p : points) TransformPoint(m, p);
  if (shape != nullptr) MultiplyMatrix(shapePlacement, m);
  if (!placedBox.known) return PointCount();
  if (!PlacesBoxExactly(m)) {
    placedBox.known = false;
    return PointCount();
  }
  TransformPoint(m, placedBox.min);
  TransformPoint(m, placedBox.max);
  if (m.a < 0.0) std::swap(placedBox.min.x, placedBox.max.x);
  if (m.e < 0.0) std::swap(placedBox.min.y, placedBox.max.y);
  // A coordinate grown past the largest number would meet a zero of the
  // next matrix.
  placedBox.known = IsFinitePoint(placedBox.min) && IsFinitePoint(placedBox.max);
  placedBox.zeroSignsLoose = false;
  return PointCount();
}

int PointChain::Scale(double factor) {
  for (FcPoint2d& p : points) p *= factor;
  if (placedBox.known) {
    placedBox.min *= factor;
    placedBox.max *= factor;
    if (factor < 0.0) std::swap(placedBox.min, placedBox.max);
    placedBox.known = IsFinitePoint(placedBox.min) && IsFinitePoint(placedBox.max);
    const auto zero = [](const FcPoint2d& p) { return p.x == 0.0 || p.y == 0.0; };
    placedBox.zeroSignsLoose = zero(placedBox.min) || zero(placedBox.max);
  }
  if (shape != nullptr) {
    FcMatrix2d scale;
    ScaleMatrix(factor, factor, scale);
    MultiplyMatrix(shapePlacement, scale);
  }
  return PointCount();
}

void PointChain::GetExtents(FcPoint2d& min, FcPoint2d& max) const {
  if (placedBox.known && !placedBox.zeroSignsLoose) {
    min = placedBox.min;
    max = placedBox.max;
    return;
  }
  if (points.empty()) {
    min = max = FcPoint2d{};
    return;
  }
  min = max = points.front();
  for (const FcPoint2d& p : points) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
  }
}

void PointChain::MeasureOutline() {
  placedBox = {};
  if (points.empty() || !std::all_of(points.begin(), points.end(), IsFinitePoint)) return;
  GetExtents(placedBox.min, placedBox.max);
  placedBox.known = true;
}

void PointChain::Free() {
  std::vector<FcPoint2d>().swap(points);
  std::vector<int>().swap(contourSizes);
  openCount = 0;
  shape.reset();
  shapePlacement = FcMatrix2d{};
  placedBox = {};
}

void PointChain::CopyShape(std::shared_ptr<const PointChain> outline) {
  Free();
  if (outline == nullptr) return;
  points = outline->points;
  contourSizes = outline->contourSizes;
  openCount = outline->openCount;
  placedBox = outline->placedBox;
  shape = std::move(outline);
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
