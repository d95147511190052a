/*
 * Turns a polyline's frame into a run of points along a smooth curve, which CurveFit leads through
 * the vertices and SplineFit derives as a B-spline with the vertices as control points. The frame
 * stays in vertices_ and the result goes to fitVertices_, until ApplyFit makes the result the new
 * frame or Decurve drops it. EnsureFit computes a fit only where the flags ask for one and no
 * points exist, which is how FitReadPolylines completes the polylines in a graph's blocks. Each
 * fit takes the read handles first, then clears the old points, and only then sets its flags and
 * SetHeavy.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/geometry_basics.h"
#include "core/splines.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/polylines/polyline.h"

namespace {

// What a fit takes from the drawing it belongs to: SPLINESEGS, SPLINETYPE
// and the handles of the points it makes. Without a drawing the points get
// no handles and the settings are a new drawing's.
class FitDrawing {
 public:
  explicit FitDrawing(FcGraph* graph) : graph_(graph) {}
  FcHandle NextHandle() const { return graph_ != nullptr ? TakeHandle(graph_->GetHandleSeed()) : 0; }
  int Segments() const { return graph_ != nullptr ? graph_->GetSysVars().splinesegs : FcSystemVar().splinesegs; }
  int Type() const { return graph_ != nullptr ? graph_->GetSysVars().splinetype : kCurveCubic; }

 private:
  FcGraph* graph_;
};

// The handles a fit gives its points: those the file's fit vertices had,
// in order, then new ones of the drawing.
class FitHandles {
 public:
  FitHandles(const FitDrawing& drawing, std::vector<FcHandle> read) : drawing_(drawing), read_(std::move(read)) {}
  FcHandle Next() { return used_ < read_.size() ? read_[used_++] : drawing_.NextHandle(); }

 private:
  // Held by reference, so the FitDrawing must outlive this object; the fits declare theirs one
  // line earlier for that.
  const FitDrawing& drawing_;
  std::vector<FcHandle> read_;
  std::size_t used_ = 0;
};

bool Near(const PolylineVertex& a, const PolylineVertex& b) {
  return std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7;
}

// The tangent system of a curve fit, one coordinate at a time: ten
// relaxation passes, 0 wherever the diagonal is 0.
void Relax(std::vector<double>& v, const std::vector<double>& a, const std::vector<double>& b,
           const std::vector<double>& c, bool closed) {
  const std::size_t n = v.size();
  auto divide = [](double x, double d) { return d != 0.0 ? x / d : 0.0; };
  std::vector<double> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = divide(v[i], b[i]);
  std::vector<double> r(n);
  for (int pass = 0; pass < 10; ++pass) {
    // Each pass reads only the values of the pass before, kept in s, so the order of the rows does
    // not matter. In a closed curve the first and last rows also reach round to each other; in an
    // open one a[0] and c[n - 1] play no part.
    for (std::size_t j = 0; j < n; ++j) {
      double sum = v[j];
      if (j > 0) sum -= a[j] * s[j - 1];
      if (j + 1 < n) sum -= c[j] * s[j + 1];
      if (closed && j == 0) sum -= a[0] * s[n - 1];
      if (closed && j + 1 == n) sum -= c[j] * s[0];
      r[j] = divide(sum, b[j]);
    }
    s = r;
  }
  v = r;
}

struct CurveFitData {
  std::vector<double> dx, dy, tx, ty, ex, ey, r, a, b, c;
};

// Finds a tangent per vertex so that neighbouring spans agree in direction and curvature where
// they meet. The caller must pass at least two points, as n - 2 is used as an index. With spans of
// equal length every r is 1, and an inner row reads t[j-1] + 4 t[j] + t[j+1] = 3 (dx[j-1] +
// dx[j]).
CurveFitData SolveCurveFit(const std::vector<PolylineVertex>& p, bool closed) {
  const std::size_t n = p.size();
  CurveFitData d;
  for (auto* array : {&d.dx, &d.dy, &d.tx, &d.ty, &d.ex, &d.ey, &d.r, &d.a, &d.b, &d.c}) array->assign(n, 0.0);
  std::vector<double> length(n, 0.0);
  const std::size_t spans = closed ? n : n - 1;
  for (std::size_t i = 0; i < spans; ++i) {
    const PolylineVertex& next = p[(i + 1) % n];
    d.dx[i] = next.x - p[i].x;
    d.dy[i] = next.y - p[i].y;
    length[i] = std::hypot(d.dx[i], d.dy[i]);
  }
  // A span of no length makes the ratio 0 on either side of the division. The diagonal b of the
  // next row is then 0 too, and Relax gives that vertex a zero tangent instead of dividing by
  // zero.
  auto ratio = [](double num, double den) { return den != 0.0 ? num / den : 0.0; };
  if (closed) {
    for (std::size_t i = 0; i + 1 < n; ++i) d.r[i] = ratio(length[i], length[i + 1]);
    d.r[n - 1] = ratio(length[n - 1], length[0]);
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t prev = j == 0 ? n - 1 : j - 1;
      d.a[j] = 1.0;
      // With a previous span of 2 and this one of 4, r[prev] is 0.5 and the diagonal is 2 * 0.5 *
      // 1.5 = 1.5.
      d.b[j] = 2.0 * d.r[prev] * (d.r[prev] + 1.0);
      d.c[j] = d.r[prev] * d.r[prev] * d.r[j];
      d.tx[j] = 3.0 * (d.r[prev] * d.r[prev] * d.dx[j] + d.dx[prev]);
      d.ty[j] = 3.0 * (d.r[prev] * d.r[prev] * d.dy[j] + d.dy[prev]);
    }
  } else {
    for (std::size_t i = 0; i + 2 < n; ++i) d.r[i] = ratio(length[i], length[i + 1]);
    // No span follows the last one, so its end tangent is used unscaled. The first and last rows
    // ask for a second derivative of 0 at the open ends.
    d.r[n - 2] = 1.0;
    d.b[0] = 2.0;
    d.c[0] = d.r[0];
    d.tx[0] = 3.0 * d.dx[0];
    d.ty[0] = 3.0 * d.dy[0];
    for (std::size_t j = 1; j + 1 < n; ++j) {
      d.a[j] = 1.0;
      d.b[j] = 2.0 * d.r[j - 1] * (d.r[j - 1] + 1.0);
      d.c[j] = d.r[j - 1] * d.r[j - 1] * d.r[j];
      d.tx[j] = 3.0 * (d.r[j - 1] * d.r[j - 1] * d.dx[j] + d.dx[j - 1]);
      d.ty[j] = 3.0 * (d.r[j - 1] * d.r[j - 1] * d.dy[j] + d.dy[j - 1]);
    }
    d.a[n - 1] = 1.0;
    d.b[n - 1] = 2.0 * d.r[n - 2];
    d.tx[n - 1] = 3.0 * d.dx[n - 2];
    d.ty[n - 1] = 3.0 * d.dy[n - 2];
  }
  Relax(d.tx, d.a, d.b, d.c, closed);
  Relax(d.ty, d.a, d.b, d.c, closed);
  for (std::size_t i = 0; i < spans; ++i) {
    const std::size_t next = (i + 1) % n;
    // A tangent is measured in the parameter of the span that starts at its vertex. The span
    // ending there is longer or shorter by r, so its end tangent is scaled by that ratio.
    d.ex[i] = d.r[i] * d.tx[next];
    d.ey[i] = d.r[i] * d.ty[next];
  }
  return d;
}

}  // namespace

bool FcPolyline::FitPointsWouldExceed(std::int64_t count) const { return count > kMaxFitVertices; }

// Ends in MakeLightweight, so a fit has to call this before SetHeavy(true), not after.
void FcPolyline::FreeFitVertices() {
  fitVertices_.clear();
  MakeLightweight();
}

void FcPolyline::AppendFitVertex(const FcPoint2d& point) {
  // Consecutive pieces of a curve can share an end point; dropping the repeat here keeps out
  // segments of no length. A caller that needs to know whether the point was added compares the
  // size before and after.
  if (!fitVertices_.empty() && !IsDifferentPoint({fitVertices_.back().x, fitVertices_.back().y}, point)) return;
  PolylineVertex v;
  v.x = point.x;
  v.y = point.y;
  v.flags = (GetFlags() & kPolylineSplineFit) != 0 ? kVertexSplineFit : kVertexCurveFit;
  v.index = static_cast<int>(fitVertices_.size());
  fitVertices_.push_back(v);
}

// Returns false only when the points would exceed the limit. Two vertices or fewer leave nothing
// to curve, and that counts as success without any fit points.
bool FcPolyline::CurveFit(FcGraph* graph) {
  const FitDrawing drawing(graph != nullptr ? graph : OwnerGraphOf(*this));
  FitHandles handles(drawing, std::exchange(readFitHandles_, {}));
  FreeFitVertices();
  flags_ = (flags_ & ~kPolylineSplineFit) | kPolylineCurveFit;
  SetHeavy(true);
  const double width = vertices_.empty() ? 0.0 : vertices_.front().startWidth;
  // A closed frame that repeats its first point at the end would have a closing span of no length.
  // The repeats are removed from the frame itself, not from a copy.
  if (IsClosed()) {
    while (vertices_.size() > 1 && Near(vertices_.back(), vertices_.front())) vertices_.pop_back();
  }
  const auto n = static_cast<std::int64_t>(vertices_.size());
  const int m = std::max(drawing.Segments(), 1);
  // The estimate lies above what is made: 4 vertices at 8 segments are tested as 36, and give 25
  // points when open or 32 when closed.
  if (n <= 2 || FitPointsWouldExceed(n * (m + 1))) {
    MakeLightweight();
    return n <= 2;
  }
  const bool closed = IsClosed();
  const CurveFitData d = SolveCurveFit(vertices_, closed);
  const std::size_t spans = closed ? vertices_.size() : vertices_.size() - 1;
  fitVertices_.reserve(spans * static_cast<std::size_t>(m) + 1);
  for (std::size_t i = 0; i < spans; ++i) {
    for (int k = 0; k < m; ++k) {
      const double t = static_cast<double>(k) / m;
      // Cubic Hermite weights for the span's vector, end tangent and start tangent. At t = 0 all
      // three are 0, so the point is the vertex itself; at t = 0.5 they are 0.5, -0.125 and 0.125.
      const double h1 = 3 * t * t - 2 * t * t * t;
      const double h2 = t * t * t - t * t;
      const double h3 = t * t * t - 2 * t * t + t;
      PolylineVertex v;
      v.x = vertices_[i].x + h1 * d.dx[i] + h2 * d.ex[i] + h3 * d.tx[i];
      v.y = vertices_[i].y + h1 * d.dy[i] + h2 * d.ey[i] + h3 * d.ty[i];
      v.flags = k == 0 ? 0 : kVertexCurveFit;
      v.index = static_cast<int>(fitVertices_.size());
      v.handle = handles.Next();
      fitVertices_.push_back(v);
    }
  }
  // The loop stops short of each span's end, so an open curve still lacks its last vertex; a
  // closed one comes back to its first.
  if (!closed) {
    PolylineVertex last = vertices_.back();
    last.handle = handles.Next();
    fitVertices_.push_back(last);
  }
  // The last point was copied whole from the frame, so its own widths and bulge must be
  // overwritten as well.
  for (PolylineVertex& v : fitVertices_) {
    v.startWidth = width;
    v.endWidth = width;
    v.bulge = 0.0;
  }
  if (seqendHandle_ == 0) seqendHandle_ = drawing.NextHandle();
  return true;
}

bool FcPolyline::SplineFit(FcGraph* graph) {
  const FitDrawing drawing(graph != nullptr ? graph : OwnerGraphOf(*this));
  FitHandles handles(drawing, std::exchange(readFitHandles_, {}));
  // Read before FreeFitVertices and the new assignment, since the choice of degree below depends
  // on the type the polyline came with.
  const std::int32_t previousType = curveType_;
  FreeFitVertices();
  flags_ = (flags_ & ~kPolylineCurveFit) | kPolylineSplineFit;
  SetHeavy(true);
  const double width = vertices_.empty() ? 0.0 : vertices_.front().startWidth;
  const auto n = static_cast<std::int64_t>(vertices_.size());
  const int m = drawing.Segments();
  // Taking at least 4 segments keeps the estimate from shrinking to nothing when the setting is 0
  // or negative.
  if (n <= 2 || FitPointsWouldExceed((n + 3) * std::max(m, 4))) {
    MakeLightweight();
    return n <= 2;
  }
  // The frame is written with a spline fit; a lightweight one has no
  // handles yet.
  for (PolylineVertex& v : vertices_) {
    v.bulge = 0.0;
    if (v.handle == 0) v.handle = drawing.NextHandle();
  }
  // The polyline's own type wins, and the drawing's setting decides only where that type is 0. Any
  // other type than quadratic gives a cubic, even in a quadratic drawing.
  const bool quadratic = previousType == kCurveQuadratic || (previousType == 0 && drawing.Type() == kCurveQuadratic);
  curveType_ = quadratic ? kCurveQuadratic : kCurveCubic;
  std::vector<FcPoint2d> p;
  p.reserve(vertices_.size());
  for (const PolylineVertex& v : vertices_) p.push_back({v.x, v.y});
  const std::size_t count = p.size();
  FcPoint2dArray out;
  if (m >= 1 || (!quadratic && !IsClosed())) {
    if (quadratic) {
      // Doubling the first point here, and the last one below, adds an end piece on each side.
      // Open or closed, n vertices thus give n pieces.
      if (!IsClosed()) QuadraticBSplineFit(p[0], p[0], p[1], m, out);
      for (std::size_t i = 0; i + 2 < count; ++i) QuadraticBSplineFit(p[i], p[i + 1], p[i + 2], m, out);
      if (IsClosed()) {
        QuadraticBSplineFit(p[count - 2], p[count - 1], p[0], m, out);
        QuadraticBSplineFit(p[count - 1], p[0], p[1], m, out);
      } else {
        QuadraticBSplineFit(p[count - 2], p[count - 1], p[count - 1], m, out);
      }
    } else if (IsClosed()) {
      for (std::size_t i = 0; i < count; ++i) {
        CubicBSplineFit(p[i], p[(i + 1) % count], p[(i + 2) % count], p[(i + 3) % count], m, out);
      }
    } else if (count == 3) {
      // Three points are one short of a cubic's four, so the middle one is given twice.
      const FcPoint2d frame[4] = {p[0], p[1], p[1], p[2]};
      PolylineSplineCurve(frame, m, out);
    } else {
      PolylineSplineCurve(p, m, out);
    }
  }
  for (int i = 0; i < out.count; ++i) {
    const std::size_t before = fitVertices_.size();
    AppendFitVertex(out[i]);
    // A handle is taken only for a point that was kept, so dropped repeats do not use up the
    // handles read from the file.
    if (fitVertices_.size() > before) fitVertices_.back().handle = handles.Next();
  }
  for (PolylineVertex& v : fitVertices_) {
    v.startWidth = width;
    v.endWidth = width;
  }
  if (seqendHandle_ == 0) seqendHandle_ = drawing.NextHandle();
  return true;
}

void FcPolyline::Decurve() {
  FreeFitVertices();
  for (PolylineVertex& v : vertices_) v.bulge = 0.0;
}

void FcPolyline::EnsureFit(FcGraph* graph) {
  // Existing points are never recomputed here; a caller that changed the frame has to free them
  // first.
  if (!IsFitted() || !fitVertices_.empty()) return;
  if ((flags_ & kPolylineSplineFit) != 0) {
    SplineFit(graph);
  } else {
    CurveFit(graph);
  }
}

void FitReadPolylines(FcGraph& graph) {
  const FcBlockList& blocks = graph.GetBlockList();
  CountEntityVisits(blocks.GetCount());
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    for (FcEntity* entity : blocks.GetAt(i)->GetEntities()) {
      if (FcPolyline* polyline = AwaitingFit(entity)) polyline->EnsureFit(&graph);
    }
  }
}

FcPolyline* AwaitingFit(FcEntity* entity) {
  // The kind first: a cast of every entity of a large drawing costs more
  // than the rest of a walk.
  if (entity == nullptr || entity->GetKind() != kEntityPolyline) return nullptr;
  auto* polyline = dynamic_cast<FcPolyline*>(entity);
  return polyline != nullptr && polyline->IsFitted() && polyline->GetFitVertices().empty() ? polyline : nullptr;
}

void FcPolyline::ApplyFit() {
  EnsureFit(nullptr);
  if (!IsFitted() || fitVertices_.empty()) return;
  vertices_ = std::move(fitVertices_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  fitVertices_.clear();
  if (IsClosed() && vertices_.size() > 1 &&
      IsSamePoint({vertices_.back().x, vertices_.back().y}, {vertices_.front().x, vertices_.front().y})) {
    vertices_.pop_back();
  }
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    vertices_[i].flags = 0;
    vertices_[i].index = static_cast<int>(i);
  }
  MakeLightweight();
}

bool FcPolyline::GetSplineFitPoint(FcPoint2d& out) const {
  if (vertices_.size() < 3) return false;
  const PolylineVertex& p0 = vertices_[0];
  const PolylineVertex& p1 = vertices_[1];
  const PolylineVertex& p2 = vertices_[2];
  // The point of a uniform cubic B-spline nearest its middle control point: x values 0, 6, 6 give
  // (0 + 24 + 6) / 6 = 5. With fewer than three vertices out is left untouched.
  out = {(p0.x + 4 * p1.x + p2.x) / 6.0, (p0.y + 4 * p1.y + p2.y) / 6.0};
  return true;
}
