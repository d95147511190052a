#include "display/display_outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "display/display_surface.h"

namespace {

// The points of the outline's closed contours: those that are drawn.
std::size_t DrawnPointCount(const PointChain& outline) {
  std::size_t drawn = 0;
  for (int size : outline.ContourSizes()) drawn += static_cast<std::size_t>(size);
  return drawn;
}

// Calls visit with every drawn point of the outline as the matrix places it.
template <typename Visit>
void ForEachPlacedPoint(const PointChain& outline, const FcMatrix2d& matrix, Visit visit) {
  const std::vector<FcPoint2d>& points = outline.Points();
  const std::size_t drawn = std::min(DrawnPointCount(outline), points.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    FcPoint2d p = points[i];
    TransformPoint(matrix, p);
    visit(p);
  }
}

}  // namespace

void FcDsPlacedOutlines::Add(const std::shared_ptr<const PointChain>& outline, const FcMatrix2d& matrix) {
  if (outline == nullptr) return;
  const std::size_t drawnPoints = DrawnPointCount(*outline);
  if (drawnPoints == 0 || drawnPoints > outline->Points().size()) return;
  // One pass places the points for both the test and the box: a regen adds
  // millions of glyphs.
  bool finite = true;
  bool boxed = false;
  FcPoint2d low;
  FcPoint2d high;
  ForEachPlacedPoint(*outline, matrix, [&](const FcPoint2d& p) {
    finite = finite && IsFinitePoint(p);
    low = boxed ? FcPoint2d{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
    high = boxed ? FcPoint2d{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
    boxed = true;
  });
  if (!finite) return;
  const std::uint32_t index = LinearIndexOf({matrix.a, matrix.b, matrix.d, matrix.e});
  KeepOwnerOf(outline);
  placed_.Add(NumberOfOutline(*outline), {matrix.c, matrix.f});
  if (rarer_ != nullptr && (index != 0 || !rarer_->glyphLinear.empty())) {
    rarer_->glyphLinear.resize(placed_.Size() - 1, 0);
    rarer_->glyphLinear.push_back(index);
  }
  bool found = extentsValid;
  ExtendBox(found, extentsMin, extentsMax, low, high);
  extentsValid = found;
  deviceCacheValid = false;
}

FcDsPlacedOutlines::Rarer& FcDsPlacedOutlines::MakeRarer() {
  if (rarer_ == nullptr) rarer_ = std::make_unique<Rarer>();
  return *rarer_;
}

void FcDsPlacedOutlines::KeepOwnerOf(const std::shared_ptr<const PointChain>& outline) {
  const auto sameOwner = [&](const std::shared_ptr<const PointChain>& owner) {
    return !owner.owner_before(outline) && !outline.owner_before(owner);
  };
  if (firstOwner_ == nullptr) {
    firstOwner_ = outline;
    return;
  }
  if (sameOwner(firstOwner_)) return;
  if (rarer_ != nullptr && std::any_of(rarer_->owners.rbegin(), rarer_->owners.rend(), sameOwner)) return;
  MakeRarer().owners.push_back(outline);
}

FcDsPlacedOutlines::Linear FcDsPlacedOutlines::LinearAt(std::uint32_t index) const {
  return index == 0 ? placed_.FirstLinear() : rarer_->linears[index - 1];
}

std::uint32_t FcDsPlacedOutlines::LinearIndexOf(const Linear& linear) {
  const auto sameLinear = [&](const Linear& m) {
    return m.a == linear.a && m.b == linear.b && m.d == linear.d && m.e == linear.e;
  };
  if (placed_.Empty() && (rarer_ == nullptr || rarer_->linears.empty())) {
    placed_.SetFirstLinear(linear);
    return 0;
  }
  if (rarer_ != nullptr) {
    const std::vector<Linear>& linears = rarer_->linears;
    const auto found = std::find_if(linears.rbegin(), linears.rend(), sameLinear);
    if (found != linears.rend()) return static_cast<std::uint32_t>(linears.rend() - found);
  }
  if (sameLinear(LinearAt(0))) return 0;
  Rarer& rarer = MakeRarer();
  rarer.linears.push_back(linear);
  return static_cast<std::uint32_t>(rarer.linears.size());
}

FcMatrix2d FcDsPlacedOutlines::MatrixOf(std::size_t glyph) const {
  const bool rare = rarer_ != nullptr && !rarer_->glyphLinear.empty();
  const Linear linear = LinearAt(rare ? rarer_->glyphLinear[glyph] : 0);
  const FcPoint2d origin = placed_.OriginOf(glyph);
  return {linear.a, linear.b, origin.x, linear.d, linear.e, origin.y};
}

void FcDsPlacedOutlines::ExtendExtents(std::size_t glyph) {
  bool found = extentsValid;
  ForEachPlacedPoint(OutlineAt(glyph), MatrixOf(glyph),
                     [&](const FcPoint2d& p) { ExtendBox(found, extentsMin, extentsMax, p, p); });
  extentsValid = found;
}

void FcDsPlacedOutlines::Transform(const FcMatrix2d& matrix) {
  extentsValid = false;
  deviceCacheValid = false;
  const auto transformLinear = [&](Linear& linear) {
    FcMatrix2d full{linear.a, linear.b, 0.0, linear.d, linear.e, 0.0};
    MultiplyMatrix(full, matrix);
    linear = {full.a, full.b, full.d, full.e};
  };
  Linear first = LinearAt(0);
  transformLinear(first);
  placed_.SetFirstLinear(first);
  if (rarer_ != nullptr) {
    for (Linear& linear : rarer_->linears) transformLinear(linear);
  }
  std::vector<FcPoint2d> origins(placed_.Size());
  for (std::size_t glyph = 0; glyph < origins.size(); ++glyph) {
    origins[glyph] = placed_.OriginOf(glyph);
    TransformPoint(matrix, origins[glyph]);
  }
  placed_.MoveOrigins(origins);
  for (std::size_t glyph = 0; glyph < origins.size(); ++glyph) ExtendExtents(glyph);
}

namespace {

// The most points one part of a text's glyphs takes: a long word gathered
// into one set of strokes or rings took its whole length's points at once
// every time it was drawn, where a text of words takes them a few at a
// time. Sets cut there draw as the whole set would.
constexpr std::size_t kMostPointsInAPart = 4096;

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
    Dress(part);
    visit(part);
  };
  std::unique_ptr<FcDsStrokes> strokes;
  const auto flushStrokes = [&] {
    if (strokes != nullptr && !strokes->GetStrokeCounts().empty()) dress(*strokes);
    strokes.reset();
  };
  // The sets' lists take the room of the filled glyphs of a part at once
  // and lend it to each set's part in turn: grown glyph by glyph, a text's
  // points were copied again and again into fresh memory.
  RingRun run;
  std::size_t filledPoints = 0;
  std::size_t filledContours = 0;
  for (std::size_t index = 0; index < placed_.Size() && filledPoints < kMostPointsInAPart; ++index) {
    const PointChain& outline = OutlineAt(index);
    if (outline.kind == PointChain::kStrokes) continue;
    filledPoints += std::min(DrawnPointCount(outline), outline.Points().size());
    filledContours += outline.ContourSizes().size();
  }
  run.points.reserve(filledPoints);
  run.counts.reserve(filledContours);
  const auto flushRings = [&] {
    if (run.counts.empty()) return;
    FcDsPolyPolygon rings(entityHandle, partTag);
    rings.SetRings(std::move(run.points), std::move(run.counts));
    if (!rings.GetPoints().empty()) dress(rings);
    rings.GiveBackRings(run.points, run.counts);
    run.points.clear();
    run.counts.clear();
    run.boxes.clear();
  };
  std::vector<FcPoint2d> glyph;
  for (std::size_t index = 0; index < placed_.Size(); ++index) {
    const PointChain& outline = OutlineAt(index);
    const FcMatrix2d matrix = MatrixOf(index);
    if (outline.kind == PointChain::kStrokes) {
      flushRings();
      if (strokes != nullptr && strokes->GetPoints().size() >= kMostPointsInAPart) flushStrokes();
      if (strokes == nullptr) strokes = std::make_unique<FcDsStrokes>(entityHandle, partTag);
      const FcPoint2d* points = outline.Points().data();
      for (const int size : outline.ContourSizes()) {
        strokes->AddStroke(points, size, matrix);
        points += size;
      }
      continue;
    }
    flushStrokes();
    glyph.clear();
    ForEachPlacedPoint(outline, matrix, [&](const FcPoint2d& p) { glyph.push_back(p); });
    FcPoint2d min;
    FcPoint2d max;
    BoxOfPoints(glyph, min, max);
    if (run.points.size() >= kMostPointsInAPart || run.Meets(min, max)) flushRings();
    run.points.insert(run.points.end(), glyph.begin(), glyph.end());
    run.counts.insert(run.counts.end(), outline.ContourSizes().begin(), outline.ContourSizes().end());
    run.boxes.emplace_back(min, max);
  }
  flushStrokes();
  flushRings();
}

void AddPlacedOutlinesToSurface(FcDisplaySurface* surface, const PointChain* nodes, std::size_t count,
                                FcHandle handle, int partTag) {
  if (surface == nullptr || nodes == nullptr || count == 0) return;
  auto outlines = std::make_unique<FcDsPlacedOutlines>(handle, partTag);
  // Spaces and the like have no shape: the room is for the glyphs alone.
  outlines->Reserve(static_cast<std::size_t>(
      std::count_if(nodes, nodes + count, [](const PointChain& node) { return node.Shape() != nullptr; })));
  for (std::size_t i = 0; i < count; ++i) {
    FcMatrix2d matrix = nodes[i].ShapePlacement();
    MultiplyMatrix(matrix, surface->insertMatrix);
    outlines->Add(nodes[i].Shape(), matrix);
  }
  if (outlines->GetGlyphCount() == 0) return;
  surface->AddPrimitive(std::move(outlines));
}
