/*
 * Measures, moves and explodes runs of glyph chains held in one vector, and builds the straight
 * strokes that stand beside the glyphs. The range helpers take a half-open index range and stop at
 * the vector's end if the range runs past it. A stroke is one shared unit outline under a matrix
 * of its own, and a decoration line becomes such a stroke once its second end is known.
 */
#include "entities/text/text_chains.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/layer.h"
#include "entities/polylines/polyline.h"

double ObliqueShear(double angle) {
  // std::remainder brings the angle between -90 and 90 degrees: 100 degrees becomes -80, whose
  // tangent is about -5.67. An angle that is not finite gives no lean.
  if (!std::isfinite(angle)) return 0.0;
  const double lean = std::remainder(angle, kPi);
  return std::fabs(lean) > 85.0 * kDegToRad ? 0.0 : std::tan(lean);
}

bool ChainExtents(const std::vector<PointChain>& chains, std::size_t first, std::size_t last, FcPoint2d& min,
                  FcPoint2d& max) {
  bool found = false;
  for (std::size_t i = first; i < last && i < chains.size(); ++i) {
    if (chains[i].PointCount() == 0) continue;
    FcPoint2d low, high;
    chains[i].GetExtents(low, high);
    // The first chain with points seeds the box, so what the caller had in min and max does not
    // count; when no chain has a point, both stay untouched.
    min = found ? FcPoint2d{std::min(min.x, low.x), std::min(min.y, low.y)} : low;
    max = found ? FcPoint2d{std::max(max.x, high.x), std::max(max.y, high.y)} : high;
    found = true;
  }
  return found;
}

void TransformChains(std::vector<PointChain>& chains, std::size_t first, std::size_t last, const FcMatrix2d& m) {
  for (std::size_t i = first; i < last && i < chains.size(); ++i) chains[i].Transform(m);
}

void ExplodeTextChains(const std::vector<PointChain>& chains, const FcEntity& source, FcEntitySets& target) {
  for (const PointChain& chain : chains) {
    // A chain's points lie in one flat array, contour after contour: with sizes 4 and 3, the
    // second contour starts at index 4.
    std::size_t at = 0;
    for (const int size : chain.ContourSizes()) {
      auto* polyline = new (std::nothrow) FcPolyline;
      if (polyline == nullptr) return;
      // Grown one point at a time, a contour's array would keep up to as
      // much room again unused for as long as the outline lives.
      polyline->ReserveRoomFor(size);
      for (int i = 0; i < size; ++i) polyline->AppendVertex(chain.Points()[at + i], 0.0, 0.0, 0.0);
      at += static_cast<std::size_t>(size);
      polyline->SetLinetype(source.GetLinetype());
      if (source.GetLinetypeScale() > 0.0) polyline->SetLinetypeScale(source.GetLinetypeScale());
      if (source.GetColor() >= 0 && source.GetColor() <= 256) polyline->SetColor(source.GetColor());
      polyline->CopyLineweightAndPlotStyle(source);
      if (source.GetLayer() != nullptr) polyline->SetLayer(source.GetLayer());
      target.AddNew(polyline);
    }
  }
}

namespace {

// The stroke from (0, 0) to (1, 0) that every text's strokes are placed
// from, listed once for the process.
const std::shared_ptr<const PointChain>& UnitStroke() {
  static const std::shared_ptr<const PointChain> stroke = [] {
    auto chain = std::make_shared<PointChain>();
    chain->kind = PointChain::kStrokes;
    chain->AddPoint(0, 0.0, 0.0);
    chain->AddPoint(PointChain::kCloseContour, 1.0, 0.0);
    chain->MeasureOutline();
    return std::shared_ptr<const PointChain>(std::move(chain));
  }();
  return stroke;
}

}  // namespace

PointChain StrokeChain(const FcPoint2d& a, const FcPoint2d& b) {
  PointChain chain;
  chain.kind = PointChain::kStrokes;
  chain.CopyShape(UnitStroke());
  // A turn and scale, which takes (1, 0) to b - a.
  const FcPoint2d run = b - a;
  // With a = (2, 3) and b = (5, 7) the run is (3, 4), and (1, 0) lands on (3 + 2, 4 + 3) = (5, 7).
  chain.Transform(FcMatrix2d{run.x, -run.y, a.x, run.y, run.x, a.y});
  return chain;
}

void ToggleDecoration(TextDecoration& decoration, double x, double y, std::vector<PointChain>& chains) {
  if (!decoration.on) {
    // Only x is kept at the start; the height of the whole line is the y of the call that ends it.
    decoration = {true, x};
    return;
  }
  decoration.on = false;
  chains.push_back(StrokeChain({decoration.startX, y}, {x, y}));
}
