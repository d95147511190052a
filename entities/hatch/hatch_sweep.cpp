/*
 * Finds where a family of parallel lines crosses a hatch's loops without testing every edge
 * against every line. The constructor splits the loops into pieces, works out the range of line
 * numbers each can meet, and sorts them by the first. AppendCrossings then keeps a list of the
 * pieces in reach of the current line, so lines must be asked for in rising order: a piece once
 * dropped does not come back. Pieces point into the loops, which must stay alive and unchanged
 * during the sweep.
 */
#include "entities/hatch/hatch_sweep.h"

#include <algorithm>
#include <cmath>

#include "core/vector_products.h"
#include "entities/hatch/hatch_crossings.h"

namespace {

// The larger coordinate without its sign, a measure of size for rounding and not a length: (3, -4)
// gives 4.
double Magnitude(const FcPoint2d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

}  // namespace

HatchLineSweep::HatchLineSweep(const FcHatchEdgeList& loops, const FcPoint2d& base, const FcPoint2d& step,
                               const FcPoint2d& direction, std::int64_t lastLine)
    : base_(base), step_(step), direction_(direction), lastLine_(lastLine) {
  const double length = std::hypot(direction.x, direction.y);
  normal_ = {-direction.y / length, direction.x / length};
  // The normal has unit length, so these are true distances: line k lies at firstOffset_ + k *
  // offsetStep_ along it.
  firstOffset_ = Dot(normal_, base);
  offsetStep_ = Dot(normal_, step);
  // Each line's crossing test works with a normal of its own, rounded from
  // its own points; the pieces are widened far beyond that rounding and
  // the side tolerance.
  double scale = std::max(Magnitude(base), Magnitude(base + static_cast<double>(lastLine) * step));
  for (const auto& loop : loops.GetLoops()) {
    FcPoint2d min;
    FcPoint2d max;
    if (loop->GetExtents(min, max)) scale = std::max({scale, Magnitude(min), Magnitude(max)});
  }
  // Must be set before the edges are added, since AddPiece widens by it. Coordinates near 1e6 give
  // about 0.001.
  reach_ = 1e-6 + 1e-9 * scale;
  for (const auto& loop : loops.GetLoops()) AddEdge(*loop);
  std::sort(pieces_.begin(), pieces_.end(),
            [](const Piece& a, const Piece& b) { return a.firstLine < b.firstLine; });
}

// Chains are taken apart, so each member gets a narrow range of its own. The last argument of
// AddPiece is the most times one line can cross the piece: 1 if straight, 2 if curved.
void HatchLineSweep::AddEdge(const FcHatchEdge& edge) {
  if (const auto* polyline = dynamic_cast<const FcPLineEdge*>(&edge)) {
    const int segments = polyline->SegmentCount();
    for (int i = 0; i < segments; ++i) {
      const FcPLineEdge::Segment segment = polyline->GetSegment(i);
      Piece piece;
      piece.polyline = polyline;
      piece.segment = i;
      if (segment.arc) {
        // The whole circle is used however short the arc is; a range too wide costs needless tests
        // but loses no crossing.
        const double centre = Dot(normal_, segment.centre);
        AddPiece(piece, centre - segment.radius, centre + segment.radius, 2.0);
        continue;
      }
      const double a = Dot(normal_, segment.start);
      const double b = Dot(normal_, segment.end);
      AddPiece(piece, std::min(a, b), std::max(a, b), 1.0);
    }
    return;
  }
  if (const auto* chain = dynamic_cast<const FcOtherEdge*>(&edge)) {
    for (const auto& member : chain->GetEdges()) AddEdge(*member);
    return;
  }
  // A spline edge keeps no geometry and crosses nothing.
  if (dynamic_cast<const FcSPLineEdge*>(&edge) != nullptr) return;
  Piece piece;
  piece.edge = &edge;
  if (const auto* line = dynamic_cast<const FcLineEdge*>(&edge)) {
    const double a = Dot(normal_, line->GetStart());
    const double b = Dot(normal_, line->GetEnd());
    AddPiece(piece, std::min(a, b), std::max(a, b), 1.0);
    return;
  }
  if (const auto* arc = dynamic_cast<const FcArcEdge*>(&edge)) {
    const double centre = Dot(normal_, arc->GetCentre());
    // With a negative radius low and high would change places, and the widening would narrow the
    // range instead.
    const double radius = std::fabs(arc->GetRadius());
    AddPiece(piece, centre - radius, centre + radius, 2.0);
    return;
  }
  if (const auto* ellipse = dynamic_cast<const FcEllipseEdge*>(&edge)) {
    // The whole ellipse lies within its longer semi-axis of the centre.
    const double centre = Dot(normal_, ellipse->GetCentre());
    const FcPoint2d axis = ellipse->GetMajorAxis();
    const double radius = std::hypot(axis.x, axis.y) * std::max(1.0, std::fabs(ellipse->GetRatio()));
    AddPiece(piece, centre - radius, centre + radius, 2.0);
    return;
  }
  // An edge of another kind may cross a line any number of times.
  constexpr double kAny = INFINITY;
  FcPoint2d min;
  FcPoint2d max;
  if (!edge.GetExtents(min, max)) {
    // NAN makes AddPiece give the piece every line.
    AddPiece(piece, NAN, NAN, kAny);
    return;
  }
  // Under a slanted normal any corner may be the extreme one: with (0.6, -0.8) and a box from (0,
  // 0) to (10, 10) the range is -8 to 6, found at the other two corners.
  const double corners[] = {Dot(normal_, min), Dot(normal_, max), Dot(normal_, {min.x, max.y}),
                            Dot(normal_, {max.x, min.y})};
  AddPiece(piece, *std::min_element(std::begin(corners), std::end(corners)),
           *std::max_element(std::begin(corners), std::end(corners)), kAny);
}

void HatchLineSweep::AddPiece(Piece piece, double low, double high, double crossings) {
  const double a = (low - reach_ - firstOffset_) / offsetStep_;
  const double b = (high + reach_ - firstOffset_) / offsetStep_;
  const double last = static_cast<double>(lastLine_);
  double first = std::floor(std::min(a, b));
  double final = std::ceil(std::max(a, b));
  // A step along the lines themselves makes offsetStep_ zero and the quotients infinite or NaN;
  // the piece is then tested against every line.
  if (!std::isfinite(first) || !std::isfinite(final)) {
    first = 0.0;
    final = last;
  }
  if (final < 0.0 || first > last) return;
  // Limited while still a double, as a value too large for the integer could not be converted.
  piece.firstLine = static_cast<std::int64_t>(std::max(first, 0.0));
  piece.lastLine = static_cast<std::int64_t>(std::min(final, last));
  crossingBound_ += crossings * static_cast<double>(piece.lastLine - piece.firstLine + 1);
  pieces_.push_back(piece);
}

void HatchLineSweep::AppendCrossings(std::int64_t line, std::vector<FcPoint2d>& hits) {
  while (nextPiece_ < pieces_.size() && pieces_[nextPiece_].firstLine <= line) active_.push_back(nextPiece_++);
  // Multiplied out from the base rather than added up line by line, so rounding does not build up.
  const FcPoint2d p = base_ + static_cast<double>(line) * step_;
  const FcPoint2d q = p + direction_;
  const CrossingLine crossing(p, q);
  for (std::size_t i = 0; i < active_.size();) {
    const Piece& piece = pieces_[active_[i]];
    if (piece.lastLine < line) {
      // The last entry takes the dropped one's place and i stays, so that it is tested next. This
      // shuffles active_, so the hits come in no set order along the line.
      active_[i] = active_.back();
      active_.pop_back();
      continue;
    }
    ++pieceTests_;
    if (piece.polyline != nullptr) {
      AppendPolylineSegmentCrossings(crossing, piece.polyline->GetSegment(piece.segment), hits);
    } else {
      piece.edge->IntersectLine(p, q, hits);
    }
    ++i;
  }
}
