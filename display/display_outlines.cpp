#include "display/display_outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/display_surface.h"

namespace {

bool IsFinite(const FcPoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The points of the outline's closed contours: those that are drawn.
std::size_t DrawnPointCount(const PointChain& outline) {
  std::size_t drawn = 0;
  for (int size : outline.contourSizes) drawn += static_cast<std::size_t>(size);
  return drawn;
}

// Calls visit with every drawn point of the outline as the matrix places it.
template <typename Visit>
void ForEachPlacedPoint(const PointChain& outline, const FcMatrix2d& matrix, Visit visit) {
  const std::size_t drawn = std::min(DrawnPointCount(outline), outline.points.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    FcPoint2d p = outline.points[i];
    TransformPoint(matrix, p);
    visit(p);
  }
}

}  // namespace

void FcDsPlacedOutlines::Add(const std::shared_ptr<const PointChain>& outline, const FcMatrix2d& matrix) {
  if (outline == nullptr || outline->contourSizes.empty() || DrawnPointCount(*outline) > outline->points.size())
    return;
  bool finite = true;
  ForEachPlacedPoint(*outline, matrix, [&](const FcPoint2d& p) { finite = finite && IsFinite(p); });
  if (!finite) return;
  FcMatrix2d linear = matrix;
  linear.c = 0.0;
  linear.f = 0.0;
  const auto sameLinear = [&](const FcMatrix2d& m) {
    return m.a == linear.a && m.b == linear.b && m.d == linear.d && m.e == linear.e;
  };
  auto found = std::find_if(linears_.rbegin(), linears_.rend(), sameLinear);
  if (found == linears_.rend()) {
    linears_.push_back(linear);
    found = linears_.rbegin();
  }
  const auto index = static_cast<std::uint32_t>(linears_.rend() - found - 1);
  // Outlines that share an owner (the glyphs of one shape font) are kept
  // alive by one of them.
  const bool owned = std::any_of(owners_.rbegin(), owners_.rend(), [&](const std::shared_ptr<const PointChain>& owner) {
    return !owner.owner_before(outline) && !outline.owner_before(owner);
  });
  if (!owned) owners_.push_back(outline);
  placed_.push_back({outline.get(), {matrix.c, matrix.f}, index});
  ExtendExtents(placed_.back());
  deviceCacheValid = false;
}

FcMatrix2d FcDsPlacedOutlines::MatrixOf(const Placed& placed) const {
  FcMatrix2d matrix = linears_[placed.linear];
  matrix.c = placed.origin.x;
  matrix.f = placed.origin.y;
  return matrix;
}

void FcDsPlacedOutlines::ExtendExtents(const Placed& placed) {
  ForEachPlacedPoint(*placed.outline, MatrixOf(placed), [&](const FcPoint2d& p) {
    if (!extentsValid) {
      extentsMin = extentsMax = p;
      extentsValid = true;
      return;
    }
    extentsMin = {std::min(extentsMin.x, p.x), std::min(extentsMin.y, p.y)};
    extentsMax = {std::max(extentsMax.x, p.x), std::max(extentsMax.y, p.y)};
  });
}

void FcDsPlacedOutlines::Transform(const FcMatrix2d& matrix) {
  extentsValid = false;
  deviceCacheValid = false;
  for (FcMatrix2d& linear : linears_) {
    MultiplyMatrix(linear, matrix);
    linear.c = 0.0;
    linear.f = 0.0;
  }
  for (Placed& placed : placed_) {
    TransformPoint(matrix, placed.origin);
    ExtendExtents(placed);
  }
}

void FcDsPlacedOutlines::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  if (!extentsValid) return;
  GetCachedExtents(min, max);
}

void FcDsPlacedOutlines::ForEachPart(const std::function<void(FcDsEntity& part)>& visit) const {
  const auto dress = [&](FcDsEntity& part) {
    part.insertCell = insertCell;
    part.trueColor = trueColor;
    part.colorIndex = colorIndex;
    part.visible = visible;
    part.drawn = drawn;
    visit(part);
  };
  std::unique_ptr<FcDsStrokes> strokes;
  const auto flushStrokes = [&] {
    if (strokes != nullptr && !strokes->GetStrokeCounts().empty()) dress(*strokes);
    strokes.reset();
  };
  for (const Placed& placed : placed_) {
    const PointChain& outline = *placed.outline;
    if (outline.kind == PointChain::kStrokes) {
      if (strokes == nullptr) strokes = std::make_unique<FcDsStrokes>(entityHandle, partTag);
      const FcMatrix2d matrix = MatrixOf(placed);
      const FcPoint2d* points = outline.points.data();
      for (const int size : outline.contourSizes) {
        strokes->AddStroke(points, size, matrix);
        points += size;
      }
      continue;
    }
    flushStrokes();
    FcDsPolyPolygon rings(entityHandle, partTag);
    rings.SetRings(outline.ContourCount(), outline.points.data(), outline.contourSizes.data());
    rings.Transform(MatrixOf(placed));
    if (!rings.GetPoints().empty()) dress(rings);
  }
  flushStrokes();
}

void FcDsPlacedOutlines::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (PlaceInView(surface) == Placement::kOutside) return;
  bool any = false;
  ForEachPart([&](FcDsEntity& part) {
    part.Draw(surface);
    any = any || part.drawn;
  });
  drawn = any;
  deviceCacheValid = false;
}

void FcDsPlacedOutlines::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  deviceCacheValid = false;
  ForEachPart([&](FcDsEntity& part) { part.DrawRotated(surface); });
}

bool FcDsPlacedOutlines::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  ForEachPart([&](FcDsEntity& part) { answer = answer || part.CrossesWindow(min, max); });
  return answer;
}

void AddPlacedOutlinesToSurface(FcDisplaySurface* surface, const PointChain* nodes, std::size_t count,
                                FcHandle handle, int partTag) {
  if (surface == nullptr || nodes == nullptr || count == 0) return;
  auto outlines = std::make_unique<FcDsPlacedOutlines>(handle, partTag);
  outlines->Reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    FcMatrix2d matrix = nodes[i].shapePlacement;
    MultiplyMatrix(matrix, surface->insertMatrix);
    outlines->Add(nodes[i].shape, matrix);
  }
  if (outlines->GetPlaced().empty()) return;
  surface->AddPrimitive(std::move(outlines));
}
