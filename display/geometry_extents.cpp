#include "display/geometry_extents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "database/draw_sink.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "display/regen_pass.h"

namespace {

thread_local std::size_t pointsTaken = 0;

// A sink that keeps nothing but the world box of what is drawn into it.
// It has no view: ellipses and splines give the points where they reach
// furthest along the world's axes, and a ray or a line without end counts
// its base point, as the view's box does.
class GeometryExtentsSink final : public FcDrawSink {
 public:
  explicit GeometryExtentsSink(const FcGraph& graph) : graph_(graph) { TakeTurningAngles(); }

  bool Found() const { return found_; }
  const FcPoint2d& Min() const { return min_; }
  const FcPoint2d& Max() const { return max_; }

  void StartEntity() { SetNesting({}); }

  FcPenContext GetPenContext() const override {
    FcPenContext context;
    context.currentLayer = graph_.GetCurrentLayer();
    context.contextLayer = nesting_.contextLayer;
    return context;
  }
  void SetPen(const FcPen&) override {}
  void SetContinuousLinetype() override {}
  FcDrawContext GetContext() const override {
    FcDrawContext context;
    context.graph = &graph_;
    // Drawn once for the box: an entity keeps nothing for a screen, and a
    // curve gives the points that reach furthest, not its chords.
    context.output = true;
    context.boxOnly = true;
    return context;
  }
  FcNestingState GetNesting() const override { return nesting_; }
  void SetNesting(const FcNestingState& state) override {
    nesting_ = state;
    TakeTurningAngles();
  }

  void AddLine(const FcPoint2d& start, const FcPoint2d& end, int, FcHandle) override {
    Add(start);
    Add(end);
  }
  void AddPoint(const FcPoint2d& point, FcHandle, int) override { Add(point); }
  void AddPolyline(const FcPoint2d* points, int count, bool, FcHandle, int) override { AddPoints(points, count); }
  void AddStrokes(const FcPoint2d* points, const std::int32_t* strokeCounts, int strokeCount, FcHandle,
                  int) override {
    AddPoints(points, TotalOf(strokeCounts, strokeCount));
  }
  void AddCircle(const FcPoint2d& centre, double radius, FcHandle, int) override {
    const FcMatrix2d& m = nesting_.transform;
    FcPoint2d middle = centre;
    TransformPoint(m, middle);
    const double r = std::fabs(radius);
    const FcPoint2d reach{r * std::hypot(m.a, m.b), r * std::hypot(m.d, m.e)};
    AddWorld({middle.x - reach.x, middle.y - reach.y});
    AddWorld({middle.x + reach.x, middle.y + reach.y});
  }
  void AddArc(const FcPoint2d& centre, double radius, double startAngle, double endAngle, FcHandle,
              int) override {
    RaiseAngleTo(endAngle, startAngle);
    if (endAngle == startAngle) endAngle += kTwoPi;
    Add(PointAtPolar(centre, radius, startAngle));
    Add(PointAtPolar(centre, radius, endAngle));
    AddTurningPoints(centre, radius, startAngle, endAngle);
  }
  void AddPolygon(const FcPoint2d* points, int count, FcHandle, int) override { AddPoints(points, count); }
  void AddPolyPolygon(const FcPoint2d* points, const std::int32_t* ringCounts, int ringCount, FcHandle,
                      int) override {
    AddPoints(points, TotalOf(ringCounts, ringCount));
  }
  void AddRay(const FcPoint2d& basePoint, const FcPoint2d&, FcHandle, int) override { Add(basePoint); }
  void AddXLine(const FcPoint2d& basePoint, const FcPoint2d&, FcHandle, int) override { Add(basePoint); }
  void AddImage(const FcSinkImage& image, FcHandle, int) override {
    const FcPoint2d along{image.width * image.u.x, image.width * image.u.y};
    const FcPoint2d up{image.height * image.v.x, image.height * image.v.y};
    const FcPoint2d& at = image.insertion;
    Add(at);
    Add({at.x + along.x, at.y + along.y});
    Add({at.x + up.x, at.y + up.y});
    Add({at.x + along.x + up.x, at.y + along.y + up.y});
  }
  void AddWidePolyline(const PolylineVertex* vertices, int count, bool closed, FcHandle) override {
    for (int i = 0; i < count; ++i) {
      const bool last = i + 1 == count;
      if (last && !closed) {
        Add(VertexPoint(vertices[i]));
        continue;
      }
      AddSegment(vertices[i], VertexPoint(vertices[last ? 0 : i + 1]));
    }
  }
  void AddCurve(const PolylineVertex* vertices, int count, bool, FcHandle, int) override {
    for (int i = 0; i < count; ++i) Add(VertexPoint(vertices[i]));
  }
  void AddVertexChain(const PolylineVertex* vertices, int count, bool, FcHandle, int) override {
    for (int i = 0; i < count; ++i) Add(VertexPoint(vertices[i]));
  }

 private:
  static int TotalOf(const std::int32_t* counts, int n) {
    int total = 0;
    for (int i = 0; i < n; ++i) total += counts[i];
    return total;
  }

  void AddWorld(const FcPoint2d& p) {
    ++pointsTaken;
    if (!IsFinitePoint(p)) return;
    if (!found_) {
      min_ = max_ = p;
      found_ = true;
      return;
    }
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
  }

  void Add(FcPoint2d p) {
    TransformPoint(nesting_.transform, p);
    AddWorld(p);
  }

  void AddPoints(const FcPoint2d* points, int count) {
    for (int i = 0; i < count; ++i) Add(points[i]);
  }

  // Along an arc each world axis turns back where the arc's tangent runs
  // along the other one: at the same four angles of the entity's own
  // circle for every arc under one transform, which may make arcs elliptic.
  void TakeTurningAngles() {
    const FcMatrix2d& m = nesting_.transform;
    if (turnsTaken_ && m.a == turnedBy_.a && m.b == turnedBy_.b && m.d == turnedBy_.d && m.e == turnedBy_.e) return;
    turnsTaken_ = true;
    turnedBy_ = m;
    const double axes[2] = {std::atan2(m.b, m.a), std::atan2(m.e, m.d)};
    for (int i = 0; i < 4; ++i) {
      double angle = axes[i / 2] + (i % 2 == 0 ? 0.0 : kPi);
      NormalizeAngle(angle);
      turningAngles_[i] = angle;
      turningDirections_[i] = PointAtPolar({}, 1.0, angle);
    }
  }

  // The points of the arc counterclockwise from the start angle to the end
  // angle, above it by at most a turn, where a world axis turns back.
  void AddTurningPoints(const FcPoint2d& centre, double radius, double startAngle, double endAngle) {
    for (int i = 0; i < 4; ++i) {
      double along = std::fmod(turningAngles_[i] - startAngle, kTwoPi);
      if (along < 0.0) along += kTwoPi;
      if (!(along < endAngle - startAngle)) continue;
      Add({centre.x + radius * turningDirections_[i].x, centre.y + radius * turningDirections_[i].y});
    }
  }

  // A segment with its widths: a straight one by the corners of its band,
  // an arc by the arcs of its band's sides at the wider end's width.
  void AddSegment(const PolylineVertex& from, const FcPoint2d& to) {
    const FcPoint2d start = VertexPoint(from);
    const double startHalf = std::fabs(from.startWidth) / 2.0;
    const double endHalf = std::fabs(from.endWidth) / 2.0;
    FcPoint2d centre;
    double radius = 0.0;
    if (from.bulge != 0.0 && ArcFromChordBulge(start, from.bulge, to, centre, nullptr, &radius) == 1) {
      const FcPoint2d& first = from.bulge > 0.0 ? start : to;
      const double startAngle = std::atan2(first.y - centre.y, first.x - centre.x);
      const double endAngle = startAngle + 4.0 * std::atan(std::fabs(from.bulge));
      const double half = std::max(startHalf, endHalf);
      if (half == 0.0) {
        Add(start);
        Add(to);
        AddTurningPoints(centre, radius, startAngle, endAngle);
        return;
      }
      for (const double side : {radius + half, std::max(radius - half, 0.0)}) {
        Add(PointAtPolar(centre, side, startAngle));
        Add(PointAtPolar(centre, side, endAngle));
        AddTurningPoints(centre, side, startAngle, endAngle);
      }
      return;
    }
    const double length = std::hypot(to.x - start.x, to.y - start.y);
    if (!(length > 0.0) || (startHalf == 0.0 && endHalf == 0.0)) {
      Add(start);
      Add(to);
      return;
    }
    const FcPoint2d across{-(to.y - start.y) / length, (to.x - start.x) / length};
    for (const double side : {-1.0, 1.0}) {
      Add({start.x + side * startHalf * across.x, start.y + side * startHalf * across.y});
      Add({to.x + side * endHalf * across.x, to.y + side * endHalf * across.y});
    }
  }

  const FcGraph& graph_;
  FcNestingState nesting_;
  // The transform the turning angles were taken for; its move is of no
  // account.
  bool turnsTaken_ = false;
  FcMatrix2d turnedBy_;
  double turningAngles_[4] = {};
  FcPoint2d turningDirections_[4];
  bool found_ = false;
  FcPoint2d min_;
  FcPoint2d max_;
};

}  // namespace

bool GetGeometryExtents(const FcGraph& graph, FcPoint2d& min, FcPoint2d& max) {
  const FcEntitySets* entities = graph.GetCurrentEntitySet();
  if (entities == nullptr) return false;
  GeometryExtentsSink sink(graph);
  for (FcEntity* entity : *entities) {
    if (entity == nullptr || !ForScreen(*entity)) continue;
    sink.StartEntity();
    entity->Draw(&sink);
  }
  if (!sink.Found()) return false;
  min = sink.Min();
  max = sink.Max();
  return true;
}

std::size_t GeometryExtentsPointsOnThisThread() { return pointsTaken; }
