#include "display/display_outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
  if (outline == nullptr) return;
  const std::size_t drawnPoints = DrawnPointCount(*outline);
  if (drawnPoints == 0 || drawnPoints > outline->points.size()) return;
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

namespace {

// Filled glyphs gathered into one set of rings while their boxes stay
// apart: the rings fill even-odd, so glyphs that neither overlap nor touch
// fill together exactly as each alone. A glyph that meets one of the set
// starts a new set.
struct RingRun {
  std::vector<FcPoint2d> points;
  std::vector<std::int32_t> counts;
  std::vector<std::pair<FcPoint2d, FcPoint2d>> boxes;

  bool Meets(const FcPoint2d& min, const FcPoint2d& max) const {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const auto& box) { return BoxesOverlap(min, max, box.first, box.second); });
  }
};

}  // namespace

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
  RingRun run;
  const auto flushRings = [&] {
    if (run.counts.empty()) return;
    FcDsPolyPolygon rings(entityHandle, partTag);
    rings.SetRings(static_cast<int>(run.counts.size()), run.points.data(), run.counts.data());
    run.points.clear();
    run.counts.clear();
    run.boxes.clear();
    if (!rings.GetPoints().empty()) dress(rings);
  };
  std::vector<FcPoint2d> glyph;
  for (const Placed& placed : placed_) {
    const PointChain& outline = *placed.outline;
    const FcMatrix2d matrix = MatrixOf(placed);
    if (outline.kind == PointChain::kStrokes) {
      flushRings();
      if (strokes == nullptr) strokes = std::make_unique<FcDsStrokes>(entityHandle, partTag);
      const FcPoint2d* points = outline.points.data();
      for (const int size : outline.contourSizes) {
        strokes->AddStroke(points, size, matrix);
        points += size;
      }
      continue;
    }
    flushStrokes();
    glyph.clear();
    ForEachPlacedPoint(outline, matrix, [&](const FcPoint2d& p) { glyph.push_back(p); });
    FcPoint2d min = glyph.front();
    FcPoint2d max = glyph.front();
    for (const FcPoint2d& p : glyph) {
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    if (run.Meets(min, max)) flushRings();
    run.points.insert(run.points.end(), glyph.begin(), glyph.end());
    run.counts.insert(run.counts.end(), outline.contourSizes.begin(), outline.contourSizes.end());
    run.boxes.emplace_back(min, max);
  }
  flushStrokes();
  flushRings();
}

void FcDsPlacedOutlines::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  if (placement == Placement::kInside && DrawWhollyInView(surface)) return;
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
