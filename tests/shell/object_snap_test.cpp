/*
 * Draws small sets of entities on a recording device, runs SnapSearch with a cursor and a mask of
 * modes, and compares the result with points worked out by hand. Entities are described by
 * MakeEntity factories, so that a case table can name them before there is a graph; SnapDrawing
 * calls the factories, adds the results to its graph and redraws, which has to come before the
 * search because that works on what was drawn. The mask goes in as the modes allowed and comes
 * back as the mode found, or 0. StandIn takes the place of real entities where the kind of answer
 * or the number of questions matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "display/display_surface.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/geom_segment_ops.h"
#include "entities/shapes/line.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/solid.h"
#include "entities/curves/ray.h"
#include "platform/program_settings.h"
#include "shell/object_snap.h"
#include "shell/snap_segment.h"
#include "tests/support/input_states.h"
#include "tests/support/point_expect.h"
#include "core/intersections.h"
#include "tests/support/recording_device.h"
#include "tests/support/test_entity.h"

namespace {

using MakeEntity = std::function<FcEntity*()>;

// The lambda keeps copies of its arguments and makes a new entity on each call. Whoever calls it
// has to see to the raw pointer: SnapDrawing hands it to its graph, the test of the entity being
// drawn puts it in a unique_ptr.
MakeEntity Line(FcPoint2d start, FcPoint2d end) {
  return [=] {
    auto* line = new FcLine;
    line->SetStartPoint(start);
    line->SetEndPoint(end);
    return line;
  };
}

MakeEntity Circle(FcPoint2d centre, double radius) {
  return [=] {
    auto* circle = new FcCircle;
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    return circle;
  };
}

MakeEntity Arc(FcPoint2d centre, double radius, double startDegrees, double endDegrees) {
  return [=] {
    auto* arc = new FcArc;
    arc->SetCenter(centre);
    arc->SetRadius(radius);
    arc->SetStartAngle(startDegrees * std::numbers::pi / 180.0);
    arc->SetEndAngle(endDegrees * std::numbers::pi / 180.0);
    return arc;
  };
}

MakeEntity Ellipse(FcPoint2d centre, FcPoint2d major, double ratio) {
  return [=] {
    auto* ellipse = new FcEllipse;
    ellipse->SetCenter(centre);
    ellipse->SetMajorAxis(major);
    ellipse->SetRadiusRatio(ratio);
    return ellipse;
  };
}

MakeEntity Ray(FcPoint2d base, FcPoint2d direction) {
  return [=] {
    auto* ray = new FcRay;
    ray->SetBasePoint(base);
    ray->SetDirection(direction);
    return ray;
  };
}

// Vertices with the bulge of the segment each one starts.
MakeEntity Polyline(std::vector<std::pair<FcPoint2d, double>> vertices) {
  // Bulge 1 makes a half circle, run counterclockwise: from (40, 100) to (80, 100) it passes below
  // the chord through (60, 80), the quadrant one case expects.
  return [=] {
    auto* polyline = new FcPolyline;
    for (const auto& [point, bulge] : vertices) polyline->AppendVertex(point, 0, 0, bulge);
    return polyline;
  };
}

// The closing segment runs from the last corner back to the first, so the first corner must not be
// repeated at the end.
MakeEntity ClosedPolyline(std::vector<FcPoint2d> corners) {
  return [=] {
    auto* polyline = new FcPolyline;
    for (const FcPoint2d& corner : corners) polyline->AppendVertex(corner, 0, 0, 0);
    polyline->SetClosed(true);
    return polyline;
  };
}

// The edges run a, b, d, c, as the corners of a solid are given in zigzag order. With b at (40, 0)
// and d at (40, 40), the edge between them has its middle at (40, 20).
MakeEntity Solid(FcPoint2d a, FcPoint2d b, FcPoint2d c, FcPoint2d d) {
  return [=] {
    auto* solid = new FcSolid;
    for (int k = 0; k < 4; ++k) solid->SetCorner(k, std::array<FcPoint2d, 4>{a, b, c, d}[k]);
    return solid;
  };
}

MakeEntity Node(FcPoint2d location) {
  return [=] {
    auto* point = new FcPointEnt;
    point->SetLocation(location);
    return point;
  };
}

// An entity drawn as one line that stands for the kinds object snap treats
// apart: a curve only it can answer for, or a block reference whose line
// belongs to an inner entity the drawing does not hold.
class StandIn : public TestEntity {
 public:
  enum class Kind { kLine, kCurve, kBlockReference };
  // The block reference draws its line under this handle instead of its own, and
  // GetBlockSnapSegments answers for no other.
  static constexpr FcHandle kInnerHandle = 0xABCDEF;

  StandIn(Kind kind, FcPoint2d from, FcPoint2d to) : kind_(kind), from_(from), to_(to) { point = from; }

  bool Draw(FcDrawSink* sink) override {
    auto* surface = dynamic_cast<FcDisplaySurface*>(sink);
    if (surface == nullptr) return true;
    if (kind_ != Kind::kBlockReference) {
      // In dashes, as a linetype draws it: one unit of primitives.
      for (int k = 0; k < dashes; ++k) {
        const double t0 = static_cast<double>(k) / dashes;
        const double t1 = dashes == 1 ? 1.0 : (k + 0.5) / dashes;
        surface->AddLine(from_ + t0 * (to_ - from_), from_ + t1 * (to_ - from_), 0, GetHandle());
      }
      return true;
    }
    surface->OpenGroup(GetHandle());
    // Raised only while the inner line is added, so that the line counts as nested in the group;
    // left raised, it would mark whatever is drawn next as nested too.
    ++surface->nestingDepth;
    surface->AddLine(from_, to_, 0, kInnerHandle);
    --surface->nestingDepth;
    return true;
  }
  void GetSnapSegments(int, const FcPoint2d&, int subIndex, const FcMatrix2d&, GeomSegmentList& segments) override {
    // Counted before the kind is looked at, so each call adds one whatever it yields.
    ++asked;
    if (kind_ == Kind::kLine) {
      AppendSegment(segments, LineRecord(kSnapTagBoundedLine));
      return;
    }
    if (kind_ == Kind::kBlockReference) {
      // Offered for index 0 alone, so that a reference asked about several of its parts does not
      // yield the insertion point several times.
      if (subIndex != 0) return;
      // The insertion point.
      GeomSegment insertion;
      insertion.type = kGeomSegmentPoint;
      insertion.snapModes = kOsnapInsert;
      insertion.point = point;
      AppendSegment(segments, insertion);
      return;
    }
    GeomSegment curve;
    curve.type = kGeomSegmentCurve;
    curve.snapModes = kSnapTagCurve;
    // The record holds no coordinates, only this pointer, through which a crossing is asked for in
    // IntersectWithSegment. It must not be used after the entity is gone.
    curve.entity = this;
    AppendSegment(segments, curve);
  }
  void GetBlockSnapSegments(int, const FcPoint2d&, FcHandle subEntity, int, int, const FcMatrix2d&,
                            GeomSegmentList& segments) override {
    if (subEntity == kInnerHandle) AppendSegment(segments, LineRecord(kSnapTagBoundedLine));
  }
  int dashes = 1;
  int asked = 0;

  bool IntersectWithSegment(const FcPoint2d&, int, const FcMatrix2d&, const GeomSegment& other,
                            FcPoint2d& out) override {
    FcPoint2d crossings[2];
    // The tag is 0 because only the geometry counts here. The first crossing is handed back even
    // if there are two, and out stays untouched when there is none.
    if (IntersectGeomSegments(LineRecord(0), other, crossings) == 0) return false;
    out = crossings[0];
    return true;
  }

 private:
  GeomSegment LineRecord(int tag) const {
    GeomSegment line;
    line.type = kGeomSegmentLine;
    line.snapModes = tag;
    line.first = from_;
    line.second = to_;
    return line;
  }

  Kind kind_;
  FcPoint2d from_;
  FcPoint2d to_;
};

MakeEntity Standing(StandIn::Kind kind, FcPoint2d from, FcPoint2d to) {
  return [=] { return new StandIn(kind, from, to); };
}

// A drawing whose display list was drawn, as the screen shows it: the
// world window (0, 0) to (180, 240) on 90 x 120 pixels, so the aperture of
// 5 pixels reaches 10 units each way from the cursor.
struct SnapDrawing {
  explicit SnapDrawing(const std::vector<MakeEntity>& entities) {
    for (const MakeEntity& make : entities) graph.AddEntity(make(), false);
    // The device has to be in place before Redraw, which fills the display list the search reads.
    Surface().SetDevice(std::make_unique<RecordingDevice>());
    graph.Redraw();
  }
  FcDisplaySurface& Surface() { return *graph.GetDisplaySurface(); }

  FcGraph graph;
};

class ObjectSnapTest : public testing::Test {
 protected:
  // The box size is a setting of the whole program. It is saved before the body sets 5 and put
  // back by the destructor, which runs even when an ASSERT ends the test early, so other tests see
  // their own value.
  ObjectSnapTest() : savedBoxSize_(GetProgramSettings().snap_box_size) { GetProgramSettings().snap_box_size = 5; }
  ~ObjectSnapTest() override { GetProgramSettings().snap_box_size = savedBoxSize_; }

 private:
  int savedBoxSize_;
};

constexpr int kNone = 0;

TEST_F(ObjectSnapTest, FindsTheModesPointUnderTheAperture) {
  struct Case {
    const char* what;
    std::vector<MakeEntity> entities;
    int mask;
    FcPoint2d base;
    FcPoint2d cursor;
    // Both the mode expected in the mask afterwards and, if it is kNone, the sign that the search
    // has to return false.
    int found;
    FcPoint2d point;
  };
  // From (100, 50), 50 units from the centre, the tangents touch the circle 20 * 20 / 50 = 8 units
  // to the right of the centre, at x = 58. The height there is the root of 400 - 64, about 18.33.
  const double tangentY = 50.0 + std::sqrt(20.0 * 20.0 - 8.0 * 8.0);
  // An ellipse 60 by 30 about (50, 50) meets the circle of radius 10 about
  // its right end where 0.75 x^2 - 60 x + 1025 = 0, and the same ellipse
  // turned a quarter where x and y are both the root of 180.
  const double circleX = (60.0 - std::sqrt(525.0)) / 1.5;
  // From the ellipse's equation with half axes 30 and 15: x is about 24.73, so y is about 8.50.
  // The other root, about 55.3, lies beyond the ellipse's end and gives no crossing.
  const double circleY = 15.0 * std::sqrt(1.0 - circleX * circleX / 900.0);
  // On both ellipses x = y gives x^2 / 900 + x^2 / 225 = 1, hence x^2 = 180.
  const double bothX = std::sqrt(180.0);
  const std::vector<FcPoint2d> square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  // Cursors are chosen so that one rule decides. At (10, 0) the end and the middle of the line are
  // both 10 units away, and the end wins. At (70, 1.5) the aperture covers x from 60 to 80 and
  // holds a part of both lines, while they cross at x = 83.3; the crossing is still found, as it
  // is the entities that must lie under the aperture and not the point.
  const Case cases[] = {
      {"switched off keeps its modes but searches nothing",
       {Line({0, 0}, {40, 0})},
       0x4000 | kOsnapEndpoint,
       {},
       {2, 0},
       kNone,
       {}},
      {"the nearer end", {Line({0, 0}, {40, 0})}, kOsnapEndpoint, {}, {36, 1}, kOsnapEndpoint, {40, 0}},
      {"a tie between end and middle goes to the end",
       {Line({0, 0}, {40, 0})},
       kOsnapEndpoint | kOsnapMidpoint,
       {},
       {10, 0},
       kOsnapEndpoint,
       {0, 0}},
      {"two crossing lines meet in the aperture",
       {Line({0, 0}, {40, 40}), Line({0, 40}, {40, 0})},
       kOsnapEndpoint | kOsnapIntersection,
       {},
       {21, 19},
       kOsnapIntersection,
       {20, 20}},
      {"a crossing outside the aperture still beats far ends",
       {Line({0, 0}, {100, 2}), Line({0, 10}, {100, 0})},
       kOsnapEndpoint | kOsnapIntersection,
       {},
       {70, 1.5},
       kOsnapIntersection,
       {250.0 / 3.0, 5.0 / 3.0}},
      {"perpendicular to the line's extension",
       {Line({0, 0}, {40, 0})},
       kOsnapPerpendicular,
       {60, 30},
       {35, 1},
       kOsnapPerpendicular,
       {60, 0}},
      {"no tangent from inside a circle", {Circle({50, 50}, 20)}, kOsnapTangent, {55, 50}, {70, 50}, kNone, {}},
      {"the nearer tangent from outside",
       {Circle({50, 50}, 20)},
       kOsnapTangent,
       {100, 50},
       {58, 67},
       kOsnapTangent,
       {58, tangentY}},
      {"no quadrant on an arc between them", {Arc({50, 50}, 20, 10, 80)}, kOsnapQuadrant, {}, {64, 64}, kNone, {}},
      {"the quadrant an arc passes",
       {Arc({50, 50}, 20, 80, 100)},
       kOsnapQuadrant,
       {},
       {53, 69},
       kOsnapQuadrant,
       {50, 70}},
      {"the nearest point of a circle", {Circle({50, 50}, 20)}, kOsnapNearest, {}, {50, 72}, kOsnapNearest, {50, 70}},
      {"an ellipse crossing a circle",
       {Ellipse({50, 50}, {30, 0}, 0.5), Circle({80, 50}, 10)},
       kOsnapIntersection,
       {},
       {50 + circleX + 0.5, 50 + circleY},
       kOsnapIntersection,
       {50 + circleX, 50 + circleY}},
      {"a circle crossing an ellipse",
       {Circle({80, 50}, 10), Ellipse({50, 50}, {30, 0}, 0.5)},
       kOsnapIntersection,
       {},
       {50 + circleX + 0.5, 50 - circleY},
       kOsnapIntersection,
       {50 + circleX, 50 - circleY}},
      {"two ellipses crossing",
       {Ellipse({50, 50}, {30, 0}, 0.5), Ellipse({50, 50}, {0, 30}, 0.5)},
       kOsnapIntersection,
       {},
       {50 + bothX + 0.5, 50 + bothX},
       kOsnapIntersection,
       {50 + bothX, 50 + bothX}},
      {"a node", {Node({30, 30})}, kOsnapNode | kOsnapEndpoint, {}, {32, 31}, kOsnapNode, {30, 30}},
      {"a ray ends at its base only", {Ray({20, 20}, {1, 0})}, kOsnapEndpoint, {}, {25, 21}, kOsnapEndpoint, {20, 20}},
      // The part of a primitive under the aperture names the segment or edge.
      {"the middle of the polyline segment under the cursor",
       {Polyline({{{0, 0}, 0}, {{40, 0}, 0}, {{40, 40}, 0}})},
       kOsnapMidpoint,
       {},
       {41, 30},
       kOsnapMidpoint,
       {40, 20}},
      // Every segment of a polyline under the aperture is offered, wherever
      // it stands in the polyline.
      {"the middle of the third segment",
       {ClosedPolyline(square)},
       kOsnapMidpoint,
       {},
       {21, 41},
       kOsnapMidpoint,
       {20, 40}},
      {"the middle of the closing segment", {ClosedPolyline(square)}, kOsnapMidpoint, {}, {1, 22}, kOsnapMidpoint, {0, 20}},
      {"the end of the third segment far from the first",
       {Polyline({{{0, 0}, 0}, {{40, 0}, 0}, {{40, 40}, 0}, {{0, 40}, 0}})},
       kOsnapEndpoint,
       {},
       {3, 38},
       kOsnapEndpoint,
       {0, 40}},
      {"the nearer of two segments under the aperture, the later one",
       {ClosedPolyline(square)},
       kOsnapNearest,
       {},
       {35, 37},
       kOsnapNearest,
       {35, 40}},
      {"the nearer of two segments under the aperture, the earlier one",
       {ClosedPolyline(square)},
       kOsnapNearest,
       {},
       {37, 35},
       kOsnapNearest,
       {40, 35}},
      {"a polyline crossing itself",
       {Polyline({{{0, 0}, 0}, {{40, 40}, 0}, {{40, 0}, 0}, {{0, 40}, 0}})},
       kOsnapIntersection,
       {},
       {21, 19},
       kOsnapIntersection,
       {20, 20}},
      {"the quadrant of a polyline's arc segment",
       {Polyline({{{0, 100}, 0}, {{40, 100}, 1}, {{80, 100}, 0}})},
       kOsnapQuadrant,
       {},
       {59, 81},
       kOsnapQuadrant,
       {60, 80}},
      {"the middle of the solid's edge under the cursor",
       {Solid({0, 0}, {40, 0}, {0, 40}, {40, 40})},
       kOsnapMidpoint,
       {},
       {39, 25},
       kOsnapMidpoint,
       {40, 20}},
      {"nothing under the aperture", {Line({0, 0}, {40, 0})}, kEveryMode, {}, {100, 100}, kNone, {}},
      // Degenerate geometry: no division by zero, no endless loop.
      {"a line without length", {Line({30, 30}, {30, 30})}, kEveryMode, {30, 30}, {32, 30}, kOsnapEndpoint, {30, 30}},
      {"a circle without radius offers only its centre",
       {Circle({30, 30}, 0)},
       kEveryMode,
       {30, 30},
       {31, 30},
       kOsnapCenter,
       {30, 30}},
      {"an arc without radius, base on its centre",
       {Arc({30, 30}, 0, 0, 90)},
       kOsnapTangent | kOsnapPerpendicular,
       {30, 30},
       {31, 30},
       kNone,
       {}},
      {"the same line twice",
       {Line({0, 0}, {40, 0}), Line({0, 0}, {40, 0})},
       kOsnapIntersection,
       {},
       {10, 1},
       kNone,
       {}},
      {"a line through the centre of a circle, everything at the centre",
       {Line({50, 50}, {50, 50}), Circle({50, 50}, 20), Line({30, 50}, {70, 50})},
       kEveryMode,
       {50, 50},
       {50, 50},
       kOsnapEndpoint,
       {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapDrawing drawing(c.entities);
    int mask = c.mask;
    // A value that no case expects as a result. When nothing is found it must still be there,
    // since a failed search leaves the point alone.
    FcPoint2d point{-1, -1};
    const bool found = SnapSearch(drawing.Surface(), nullptr, &c.base, c.cursor, mask, point);
    EXPECT_EQ(found, c.found != kNone);
    EXPECT_EQ(mask, c.found);
    if (c.found != kNone) ExpectPointNear(point, c.point, 1e-9);
    if (c.found == kNone) ExpectPointEq(point, {-1, -1});
  }
}

TEST_F(ObjectSnapTest, CurvesAndBlockReferencesAnswerThroughTheirEntities) {
  using Kind = StandIn::Kind;
  struct Case {
    const char* what;
    std::vector<MakeEntity> entities;
    int mask;
    FcPoint2d cursor;
    int found;
    FcPoint2d point;
  };
  // Curve and line are given in both orders because either may be the one that is asked for the
  // crossing. In the block reference, the end of the inner line is about 10 units from the cursor
  // and the insertion point about 30, so the end wins while both modes are on. With kOsnapInsert
  // alone the distant insertion point is found, since the line under the aperture stands for the
  // whole reference.
  const Case cases[] = {
      {"a curve crossing a line",
       {Standing(Kind::kCurve, {0, 0}, {40, 40}), Line({0, 40}, {40, 0})},
       kOsnapIntersection,
       {21, 19},
       kOsnapIntersection,
       {20, 20}},
      {"a line crossing a curve",
       {Line({0, 40}, {40, 0}), Standing(Kind::kCurve, {0, 0}, {40, 40})},
       kOsnapIntersection,
       {21, 19},
       kOsnapIntersection,
       {20, 20}},
      {"the insertion point of a block reference under any of its lines",
       {Standing(Kind::kBlockReference, {100, 100}, {140, 100})},
       kOsnapInsert | kOsnapEndpoint,
       {130, 101},
       kOsnapEndpoint,
       {140, 100}},
      {"the insertion point alone",
       {Standing(Kind::kBlockReference, {100, 100}, {140, 100})},
       kOsnapInsert,
       {130, 101},
       kOsnapInsert,
       {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapDrawing drawing(c.entities);
    int mask = c.mask;
    FcPoint2d point;
    const FcPoint2d base;
    EXPECT_TRUE(SnapSearch(drawing.Surface(), nullptr, &base, c.cursor, mask, point));
    EXPECT_EQ(mask, c.found);
    ExpectPointNear(point, c.point, 1e-9);
  }
}

TEST_F(ObjectSnapTest, OnlyEntitiesUnderTheApertureAreAskedAndEachUnitOnce) {
  auto* dashed = new StandIn(StandIn::Kind::kLine, {0, 10}, {40, 10});
  dashed->dashes = 40;
  auto* far = new StandIn(StandIn::Kind::kLine, {0, 100}, {40, 100});
  // These factories return entities made beforehand, so each may be called only once, as the
  // constructor does; the test keeps the pointers to read the counters. Around (20, 10) the
  // aperture covers x from 10 to 30 and so about twenty dashes, which must still lead to one
  // question. The other line, at y = 100, is far out of reach.
  SnapDrawing drawing({[=] { return dashed; }, [=] { return far; }});
  int mask = kOsnapEndpoint;
  FcPoint2d point;
  const FcPoint2d base;
  ASSERT_TRUE(SnapSearch(drawing.Surface(), nullptr, &base, {20, 10}, mask, point));
  EXPECT_EQ(dashed->asked, 1);
  EXPECT_EQ(far->asked, 0);
}

TEST_F(ObjectSnapTest, TheEntityBeingDrawnSnapsToItselfOnlyWhenGiven) {
  struct Case {
    const char* what;
    MakeEntity entity;
    int mask;
    FcPoint2d cursor;
    FcPoint2d point;
  };
  const Case cases[] = {
      {"a line", Standing(StandIn::Kind::kLine, {10, 10}, {50, 10}), kOsnapEndpoint, {47, 11}, {50, 10}},
      {"a polyline's last segment",
       Polyline({{{10, 10}, 0}, {{50, 10}, 0}, {{50, 50}, 0}, {{90, 50}, 0}}),
       kOsnapMidpoint,
       {71, 51},
       {70, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapDrawing drawing({});
    // Not added to the graph, which is empty, so the test has to own it. All that the search can
    // meet on the surface is what DrawXorEntity draws.
    const std::unique_ptr<FcEntity> drawn(c.entity());
    drawing.Surface().DrawXorEntity(drawn.get());
    const FcPoint2d base;
    // The same picture is searched twice, first with the entity given and then without; the second
    // search must find nothing. The cast gives both elements of the list one type, which the loop
    // needs.
    for (FcEntity* temp : {drawn.get(), static_cast<FcEntity*>(nullptr)}) {
      int mask = c.mask;
      FcPoint2d point;
      EXPECT_EQ(SnapSearch(drawing.Surface(), temp, &base, c.cursor, mask, point), temp != nullptr);
      if (temp != nullptr) ExpectPointEq(point, c.point);
    }
  }
}

}  // namespace
