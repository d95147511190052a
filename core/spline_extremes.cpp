#include "core/spline_extremes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// A point in homogeneous form: the weighted x and y, and the weight.
struct HomogeneousPoint {
  double x = 0.0;
  double y = 0.0;
  double w = 1.0;
};

HomogeneousPoint HomogeneousBetween(const HomogeneousPoint& from, const HomogeneousPoint& to, double t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.w + (to.w - from.w) * t};
}

double ReachAlong(const HomogeneousPoint& p, const FcPoint2d& direction) { return (direction.x * p.x + direction.y * p.y) / p.w; }

// Halvings of one piece at most: a ten-billionth of a piece's reach is
// met after some 20 where the curve is smooth, and a cusp gives up there.
constexpr int kMostPieceHalvings = 48;

// The Bezier pieces of the curve, one per knot span of its range, each of
// order points; the control point of piece s at i is at s * order + i.
class SplineBezierPieces {
 public:
  SplineBezierPieces(std::span<const HomogeneousPoint> control, int order, std::span<const double> knots) : order_(order) {
    const int p = order - 1;
    const int n = static_cast<int>(control.size());
    std::vector<HomogeneousPoint> work;
    for (int j = p; j < n; ++j) {
      if (!(knots[static_cast<std::size_t>(j) + 1] > knots[static_cast<std::size_t>(j)])) continue;
      for (int i = 0; i <= p; ++i) points_.push_back(Blossom(control, knots, j, p, i, work));
    }
  }

  int Order() const { return order_; }
  std::size_t Count() const { return points_.size() / static_cast<std::size_t>(order_); }
  const HomogeneousPoint* Piece(std::size_t s) const { return points_.data() + s * static_cast<std::size_t>(order_); }

 private:
  // The span's Bezier point i: the blossom of the span's p + 1 control
  // points at its start knot p - i times and its end knot i times, by de
  // Boor's steps with those arguments in turn.
  static HomogeneousPoint Blossom(std::span<const HomogeneousPoint> control, std::span<const double> knots, int j, int p, int i,
                          std::vector<HomogeneousPoint>& work) {
    work.assign(control.begin() + (j - p), control.begin() + j + 1);
    const double start = knots[static_cast<std::size_t>(j)];
    const double end = knots[static_cast<std::size_t>(j) + 1];
    for (int r = 1; r <= p; ++r) {
      const double at = r <= p - i ? start : end;
      for (int m = p; m >= r; --m) {
        const double low = knots[static_cast<std::size_t>(j - p + m)];
        const double high = knots[static_cast<std::size_t>(j + m + 1 - r)];
        work[static_cast<std::size_t>(m)] =
            HomogeneousBetween(work[static_cast<std::size_t>(m) - 1], work[static_cast<std::size_t>(m)], (at - low) / (high - low));
      }
    }
    return work[static_cast<std::size_t>(p)];
  }

  int order_;
  std::vector<HomogeneousPoint> points_;
};

// The curve's point farthest along the direction: the ends of the pieces
// first, then the middles of halves whose control points, which hold them,
// still reach past the farthest found by more than the slack.
FcPoint2d FarthestCurvePoint(const SplineBezierPieces& pieces, const FcPoint2d& direction, double slack) {
  const std::size_t order = static_cast<std::size_t>(pieces.Order());
  double best = -std::numeric_limits<double>::infinity();
  HomogeneousPoint farthest;
  const auto take = [&](const HomogeneousPoint& p) {
    const double value = ReachAlong(p, direction);
    if (value > best) {
      best = value;
      farthest = p;
    }
  };
  struct Pending {
    std::vector<HomogeneousPoint> points;
    int halvings;
  };
  std::vector<Pending> pending;
  for (std::size_t s = 0; s < pieces.Count(); ++s) {
    const HomogeneousPoint* piece = pieces.Piece(s);
    take(piece[0]);
    take(piece[order - 1]);
    pending.push_back({{piece, piece + order}, 0});
  }
  std::vector<HomogeneousPoint> steps;
  while (!pending.empty()) {
    Pending piece = std::move(pending.back());
    pending.pop_back();
    double reach = -std::numeric_limits<double>::infinity();
    for (const HomogeneousPoint& p : piece.points) reach = std::max(reach, ReachAlong(p, direction));
    if (reach <= best + slack || piece.halvings >= kMostPieceHalvings) continue;
    // De Casteljau at the middle: the left half's points are the first of
    // each step, the right half's the last, backwards.
    Pending left{{}, piece.halvings + 1};
    Pending right{std::vector<HomogeneousPoint>(order), piece.halvings + 1};
    steps = piece.points;
    for (std::size_t level = 0; level < order; ++level) {
      left.points.push_back(steps[0]);
      right.points[order - 1 - level] = steps[order - 1 - level];
      for (std::size_t i = 0; i + 1 < order - level; ++i) steps[i] = HomogeneousBetween(steps[i], steps[i + 1], 0.5);
    }
    take(left.points.back());
    pending.push_back(std::move(left));
    pending.push_back(std::move(right));
  }
  return {farthest.x / farthest.w, farthest.y / farthest.w};
}

bool ExtremeSearchData(std::span<const FcPoint2d> points, int k, std::span<const double> knots,
                std::span<const double> weights) {
  const std::size_t n = points.size();
  if (k < 2 || n < static_cast<std::size_t>(k) || knots.size() < n + static_cast<std::size_t>(k) ||
      weights.size() < n) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < n + static_cast<std::size_t>(k); ++i) {
    if (!std::isfinite(knots[i]) || !(knots[i + 1] >= knots[i])) return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsFinitePoint(points[i]) || !std::isfinite(weights[i])) return false;
    // The ends' weights are taken as 1 where they are not positive, as
    // the curve is drawn.
    if (!(weights[i] > 0.0) && i != 0 && i + 1 != n) return false;
  }
  return true;
}

}  // namespace

bool NurbsExtremePoints(std::span<const FcPoint2d> points, int k, std::span<const double> knots,
                        std::span<const double> weights, std::span<const FcPoint2d> directions,
                        FcPoint2dArray& out) {
  if (!ExtremeSearchData(points, k, knots, weights)) return false;
  const std::size_t n = points.size();
  std::vector<HomogeneousPoint> control(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weights[i] > 0.0 ? weights[i] : 1.0;
    control[i] = {points[i].x * w, points[i].y * w, w};
  }
  const SplineBezierPieces pieces(control, k, knots);
  if (pieces.Count() == 0) return false;
  for (const FcPoint2d& direction : directions) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const FcPoint2d& p : points) {
      const double value = direction.x * p.x + direction.y * p.y;
      low = std::min(low, value);
      high = std::max(high, value);
    }
    const double slack = 1e-10 * (high - low);
    for (const double sign : {1.0, -1.0}) {
      out.Add(FarthestCurvePoint(pieces, {sign * direction.x, sign * direction.y}, slack));
    }
  }
  return true;
}
