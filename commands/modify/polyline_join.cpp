#include "commands/modify/polyline_join.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "commands/modify/polyline_conversion.h"
#include "core/table_home.h"
#include "entities/polylines/polyline.h"

namespace {

constexpr double kTouch = 1e-7;

bool Touches(const PolylineVertex& a, const PolylineVertex& b) {
  return std::fabs(a.x - b.x) <= kTouch && std::fabs(a.y - b.y) <= kTouch;
}

// The vertices a polyline piece draws: a fitted one's fitted points, as
// Break and Trim take them too.
const std::vector<PolylineVertex>& DrawnVertices(const FcPolyline& polyline) {
  if (polyline.IsFitted() && !polyline.GetFitVertices().empty()) return polyline.GetFitVertices();
  return polyline.GetVertices();
}

// The piece as an open chain of vertices from its start to its end; null
// for a kind that cannot be joined or a piece without free ends.
std::unique_ptr<FcPolyline> ChainOf(const FcEntity& piece) {
  std::unique_ptr<FcPolyline> chain;
  if (piece.GetKind() == kEntityLine || piece.GetKind() == kEntityArc) {
    chain.reset(ConvertToPolyline(piece));
  } else if (const auto* other = dynamic_cast<const FcPolyline*>(&piece)) {
    chain = std::make_unique<FcPolyline>();
    for (PolylineVertex v : DrawnVertices(*other)) {
      // The piece keeps its own vertex handles until it is deleted, and a
      // fitted point's flags would make a plain vertex of the polyline one.
      v.handle = 0;
      v.flags = 0;
      chain->AppendVertexWithoutHandle(v);
    }
    if (other->IsClosed()) chain->SetClosed(true);
  }
  if (chain == nullptr || chain->IsClosed() || chain->GetVertexCount() < 2) return nullptr;
  return chain;
}

// The chain walked from its end; what its old first vertex carried for
// the first segment has moved to the vertex before it.
void Reverse(FcPolyline& chain) {
  chain.Reverse();
  PolylineVertex& last = *chain.GetVertex(chain.GetVertexCount() - 1);
  last.bulge = 0.0;
  last.startWidth = 0.0;
  last.endWidth = 0.0;
}

// The chain's segments after the polyline's last vertex, which the chain
// starts at.
void Append(FcPolyline& polyline, const FcPolyline& chain) {
  const PolylineVertex& first = chain.GetVertices().front();
  PolylineVertex& last = *polyline.GetVertex(polyline.GetVertexCount() - 1);
  last.bulge = first.bulge;
  last.startWidth = first.startWidth;
  last.endWidth = first.endWidth;
  for (int i = 1; i < chain.GetVertexCount(); ++i) {
    PolylineVertex v = *chain.GetVertex(i);
    v.handle = 0;
    polyline.AppendVertexCopy(v);
  }
}

// The chain's segments before the polyline's first vertex, which the chain
// ends at.
void Prepend(FcPolyline& polyline, const FcPolyline& chain) {
  for (int i = chain.GetVertexCount() - 2; i >= 0; --i) polyline.PrependVertexCopy(*chain.GetVertex(i));
}

// The pieces by where their ends lie, on a grid of cells wider than the
// reach of a touch, so that the pieces that may touch a point are found
// without going through them all.
class PieceEnds {
 public:
  explicit PieceEnds(const std::vector<FcEntity*>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] == nullptr) continue;
      const std::unique_ptr<FcPolyline> chain = ChainOf(*pieces[i]);
      if (chain == nullptr) continue;
      Add(chain->GetVertices().front(), i);
      Add(chain->GetVertices().back(), i);
    }
  }

  // The pieces with an end that may touch the vertex, in their order; some
  // may lie farther away.
  std::vector<std::size_t> Near(const PolylineVertex& v) const {
    std::vector<std::size_t> found;
    // The reach is widened so that rounding on the way to a cell loses
    // no piece.
    for (std::int64_t x = CellOf(v.x - 2 * kTouch); x <= CellOf(v.x + 2 * kTouch); ++x) {
      for (std::int64_t y = CellOf(v.y - 2 * kTouch); y <= CellOf(v.y + 2 * kTouch); ++y) {
        const auto cell = cells_.find({x, y});
        if (cell != cells_.end()) found.insert(found.end(), cell->second.begin(), cell->second.end());
      }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  using Cell = std::pair<std::int64_t, std::int64_t>;
  // Both coordinates mixed whole: x * 31 + y gave ends along a slope of
  // -31 cells one bucket.
  struct CellHash {
    std::size_t operator()(const Cell& cell) const {
      return static_cast<std::size_t>(
          MixedKey(MixedKey(static_cast<std::uint64_t>(cell.first)) + static_cast<std::uint64_t>(cell.second)));
    }
  };
  static constexpr double kCell = 1e-6;

  // Coordinates far beyond any drawing share the outermost cells, where
  // the touch test still tells them apart.
  static std::int64_t CellOf(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(value / kCell, -1e15, 1e15)));
  }

  void Add(const PolylineVertex& end, std::size_t piece) { cells_[{CellOf(end.x), CellOf(end.y)}].push_back(piece); }

  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
};

}  // namespace

int JoinPiece(FcPolyline& polyline, const FcEntity& piece) {
  const int n = polyline.GetVertexCount();
  if (n == 0 || &piece == &polyline) return 0;
  std::unique_ptr<FcPolyline> chain = ChainOf(piece);
  if (chain == nullptr) return 0;
  const PolylineVertex& first = polyline.GetVertices().front();
  const PolylineVertex& last = polyline.GetVertices().back();
  const PolylineVertex& a = chain->GetVertices().front();
  const PolylineVertex& b = chain->GetVertices().back();
  const int added = chain->GetVertexCount() - 1;
  if (Touches(first, a)) {
    Reverse(*chain);
    Prepend(polyline, *chain);
  } else if (Touches(last, a)) {
    Append(polyline, *chain);
  } else if (Touches(first, b)) {
    Prepend(polyline, *chain);
  } else if (Touches(last, b)) {
    Reverse(*chain);
    Append(polyline, *chain);
  } else {
    return 0;
  }
  return added;
}

int JoinPieces(FcPolyline& polyline, const std::vector<FcEntity*>& pieces, std::vector<FcEntity*>& joined) {
  const PieceEnds ends(pieces);
  std::vector<bool> taken(pieces.size(), false);
  int added = 0;
  for (bool joining = polyline.GetVertexCount() > 0; joining;) {
    joining = false;
    std::vector<std::size_t> near = ends.Near(polyline.GetVertices().front());
    const std::vector<std::size_t> nearLast = ends.Near(polyline.GetVertices().back());
    near.insert(near.end(), nearLast.begin(), nearLast.end());
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (const std::size_t i : near) {
      if (taken[i]) continue;
      const int segments = JoinPiece(polyline, *pieces[i]);
      if (segments == 0) continue;
      taken[i] = true;
      joined.push_back(pieces[i]);
      added += segments;
      joining = true;
      break;
    }
  }
  return added;
}
