/*
 * Checks that transforming an entity and then drawing it gives the same picture as drawing it and
 * then transforming the picture. A recording sink reduces each drawing to points, lengths and
 * directions, and the fixture compares the source's record, mapped by hand, with the record of a
 * transformed clone for a fixed set of moves, turns, scalings and mirrors. Records are rounded and
 * sorted first, since a mirror may swap ends and so change the drawing order. Hatches and readable
 * mirrored texts have looser checks of their own, by curve distance and by box. The fixture's
 * graph must be set in the thread slot before any clone is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/corner_entity.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/face3d.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_edges.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/solid.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "entities/shapes/trace.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "platform/thread_slot.h"
#include "tests/support/curve_sink.h"

namespace {

// A vector of length zero comes back unchanged, which avoids a division by zero; otherwise the
// result has length 1, so that (3, 4) gives (0.6, 0.8).
FcPoint2d UnitVector(FcPoint2d v) {
  const double length = std::hypot(v.x, v.y);
  return length > 0.0 ? FcPoint2d{v.x / length, v.y / length} : v;
}

// What an entity draws, reduced to what a similarity maps one to one:
// points (ends, vertices, arc ends and middles, image corners), lengths
// (radii, widths) and directions (of rays). Block contents are mapped
// through the nesting the reference sets.
class ShapeSink : public CurveSink {
 public:
  explicit ShapeSink(FcGraph* graph) : CurveSink(graph, 0.0) {}

  FcNestingState GetNesting() const override { return nesting_; }
  // Points, lengths and ray directions are mapped by the state in force when they are reported, so
  // block contents are recorded where the reference places them.
  void SetNesting(const FcNestingState& state) override { nesting_ = state; }

  void AddLine(const FcPoint2d& start, const FcPoint2d& end, int, FcHandle) override {
    Point(start);
    Point(end);
  }
  void AddPoint(const FcPoint2d& point, FcHandle, int) override { Point(point); }
  // The closed flag can be ignored: closing the chain adds an edge but no new vertex.
  void AddPolyline(const FcPoint2d* points, int count, bool, FcHandle, int) override {
    for (int i = 0; i < count; ++i) Point(points[i]);
  }
  void AddCurve(const PolylineVertex* vertices, int count, bool closed, FcHandle handle, int subIndex) override {
    AddVertexChain(vertices, count, closed, handle, subIndex);
  }
  void AddCircle(const FcPoint2d& centre, double radius, FcHandle, int) override {
    Point(centre);
    Length(radius);
  }
  // The two ends alone would also fit the rest of the circle; the middle tells which side is
  // drawn. From 0.3 to 2.1 the middle lies at 1.2. A mirror may swap start and end, yet the three
  // points stay the same set.
  void AddArc(const FcPoint2d& centre, double radius, double start, double end, FcHandle, int) override {
    Point(centre);
    Length(radius);
    for (double angle : {start, (start + end) / 2.0, end})
      Point({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  void AddPolygon(const FcPoint2d* points, int count, FcHandle, int) override {
    for (int i = 0; i < count; ++i) Point(points[i]);
  }
  // The base is a place and goes through the whole transform; the direction is mapped as a vector
  // and cut to length 1, so a scaling does not change it.
  void AddRay(const FcPoint2d& base, const FcPoint2d& direction, FcHandle, int) override {
    Point(base);
    directions.push_back(UnitVector(TransformVector(nesting_.transform, direction)));
  }
  // Recorded like a ray, so the sign of the direction counts here too: a line reported with the
  // opposite direction would not match.
  void AddXLine(const FcPoint2d& base, const FcPoint2d& direction, FcHandle handle, int subIndex) override {
    AddRay(base, direction, handle, subIndex);
  }
  // The insertion point and the ends of the u and v edges fix the whole parallelogram; the fourth
  // corner follows from these three.
  void AddImage(const FcSinkImage& image, FcHandle, int) override {
    Point(image.insertion);
    Point({image.insertion.x + image.u.x, image.insertion.y + image.u.y});
    Point({image.insertion.x + image.v.x, image.insertion.y + image.v.y});
  }
  // Bulged segments give the middle of their arc, so that a bulge whose
  // sign a mirror forgot to turn is seen.
  void AddWidePolyline(const PolylineVertex* vertices, int count, bool closed, FcHandle) override {
    for (int i = 0; i < count; ++i) {
      const FcPoint2d from{vertices[i].x, vertices[i].y};
      Point(from);
      Length(vertices[i].startWidth);
      Length(vertices[i].endWidth);
      // The last vertex joins back to vertex 0 in a closed chain and has no successor in an open
      // one; -1 marks the latter, and a bulge stored there is skipped.
      const int next = i + 1 < count ? i + 1 : (closed ? 0 : -1);
      if (next < 0 || vertices[i].bulge == 0.0) continue;
      const FcPoint2d to{vertices[next].x, vertices[next].y};
      const double half = vertices[i].bulge / 2.0;
      // The middle of the arc lies off the middle of the chord by bulge times half the chord, to
      // the right of the direction of travel for a positive bulge. From (0, 0) to (2, 0) with
      // bulge 1 this gives (1, -1), the lowest point of a half circle.
      Point({(from.x + to.x) / 2.0 + (to.y - from.y) * half, (from.y + to.y) / 2.0 - (to.x - from.x) * half});
    }
  }

  // Kept in three lists because each follows a matrix differently: points take all of it, lengths
  // just the scale factor, and directions are made unit vectors again after mapping.
  std::vector<FcPoint2d> points;
  std::vector<double> lengths;
  std::vector<FcPoint2d> directions;

 private:
  // Taken by value because TransformPoint changes its argument in place; the caller's point must
  // stay as it is.
  void Point(FcPoint2d p) {
    TransformPoint(nesting_.transform, p);
    points.push_back(p);
  }
  void Length(double length) { lengths.push_back(TransformLength(nesting_.transform, length)); }

  FcNestingState nesting_;
};

// Makes two records comparable whatever the order in which they were drawn. It works on its own
// copy, so the caller's list keeps its order. Unit directions go through this overload as well.
std::vector<FcPoint2d> Sorted(std::vector<FcPoint2d> points) {
  // Rounded first, so that the order does not hang on the last bits.
  for (FcPoint2d& p : points) {
    // Rounds to five decimals, so 1.234567 becomes 1.23457. Adding 0.0 turns a negative zero into
    // a plain one, which keeps failure messages readable.
    p.x = std::round(p.x * 1e5) / 1e5 + 0.0;
    p.y = std::round(p.y * 1e5) / 1e5 + 0.0;
  }
  // Orders by x and, where x is equal, by y, so points on one vertical also get a definite order.
  std::ranges::sort(points, [](const FcPoint2d& a, const FcPoint2d& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return points;
}

std::vector<double> Sorted(std::vector<double> values) {
  for (double& v : values) v = std::round(v * 1e5) / 1e5;
  std::ranges::sort(values);
  return values;
}

// The scale is the factor by which the matrix stretches lengths. It is entered by hand and must
// agree with the matrix, since expected lengths and pattern scales are computed from it.
struct NamedMatrix {
  const char* name;
  FcMatrix2d matrix;
  double scale;
};

// Uniform transforms only, so circles stay circles and one factor serves for every length. A new
// entry is picked up by all the tests that loop over this list.
std::vector<NamedMatrix> Similarities() {
  std::vector<NamedMatrix> all;
  // One matrix is reused for the entries: push_back stores a copy, so the next call may overwrite
  // it.
  FcMatrix2d m;
  TranslationMatrix(7, -3, m);
  all.push_back({"move", m, 1.0});
  RotationMatrix(5, 5, kPi / 6.0, m);
  all.push_back({"rotate 30", m, 1.0});
  RotationMatrix(-4, 2, 2.0 * kPi / 3.0, m);
  all.push_back({"rotate 120", m, 1.0});
  ScaleAboutPointMatrix(1, 2, 2.5, m);
  all.push_back({"scale 2.5", m, 2.5});
  // The four numbers are two points of the mirror axis, here (3, 0) and (3, 10) on the vertical x
  // = 3.
  MirrorMatrix(3, 0, 3, 10, m);
  all.push_back({"mirror about a vertical", m, 1.0});
  MirrorMatrix(0, 0, 5, 0, m);
  all.push_back({"mirror about the x axis", m, 1.0});
  // Exactly, so that nothing stands on the diagonal of the matrix.
  all.push_back({"mirror about y = x", FcMatrix2d{0, 1, 0, 1, 0, 0}, 1.0});
  // The axis through (1, 1) and (4, 4) is again y = x, but this matrix is computed from the points
  // and may hold rounding remnants where the exact one has zeros.
  MirrorMatrix(1, 1, 4, 4, m);
  all.push_back({"mirror about a diagonal", m, 1.0});
  MirrorMatrix(0, 2, 3, 2 + std::sqrt(3.0), m);
  all.push_back({"mirror about a 60 degree line", m, 1.0});
  return all;
}

class EntityTransformTest : public ::testing::Test {
 protected:
  // A clone that is no member of the drawing yet finds its drawing (a
  // reference's block, MIRRTEXT) through the thread's, as the commands'
  // copies and the window's previews do.
  EntityTransformTest() { CurrentThreadSlot().graph = &graph; }
  // Runs before the member graph is destroyed, so the thread slot is not left pointing at a graph
  // that is gone when the next test starts.
  ~EntityTransformTest() override { CurrentThreadSlot() = {}; }

  // The entity type has to be named at the call, as in Add<FcLine>, since it cannot be deduced
  // from a lambda. The pointer returned is for use only; the tests do not delete it.
  template <typename Entity>
  Entity* Add(std::function<void(Entity&)> fill) {
    auto* entity = new Entity;
    // Added first, so that a reference finds its block by name.
    graph.AddEntity(entity, false);
    // The callback runs at once, inside this call, so lambdas may capture the caller's locals by
    // reference.
    fill(*entity);
    return entity;
  }

  // Every similarity maps what the entity draws onto what its transformed
  // clone draws; the source is left as it was.
  void ExpectShapeFollows(const char* kind, FcEntity& entity) {
    ShapeSink before(&graph);
    entity.Draw(&before);
    // Two empty records would compare equal and the test would pass without checking anything, so
    // an entity that draws no points fails here. The assertion leaves this helper, not the calling
    // test.
    ASSERT_FALSE(before.points.empty()) << kind << " draws nothing to compare";
    for (const NamedMatrix& m : Similarities()) {
      // The clone is not added to the graph; the unique_ptr frees it at the end of each pass.
      std::unique_ptr<FcEntity> moved(entity.TransformedClone(m.matrix));
      ASSERT_NE(moved, nullptr);
      ShapeSink after(&graph);
      moved->Draw(&after);
      std::vector<FcPoint2d> expected = before.points;
      for (FcPoint2d& p : expected) TransformPoint(m.matrix, p);
      std::vector<double> lengths = before.lengths;
      // A radius of 3 is expected as 7.5 under the scaling by 2.5 and stays 3 under a move, a turn
      // or a mirror.
      for (double& length : lengths) length *= m.scale;
      std::vector<FcPoint2d> directions = before.directions;
      // The mapped vector has the length of the scale factor, so it is made a unit vector again to
      // match what the sink records.
      for (FcPoint2d& d : directions) d = UnitVector(TransformVector(m.matrix, d));
      EXPECT_EQ(Sorted(after.points), Sorted(expected)) << kind << " under " << m.name;
      EXPECT_EQ(Sorted(after.lengths), Sorted(lengths)) << kind << " under " << m.name;
      EXPECT_EQ(Sorted(after.directions), Sorted(directions)) << kind << " under " << m.name;
    }
    // Drawn once more after all the clones were made: a TransformedClone that changed its source
    // would show up here.
    ShapeSink again(&graph);
    entity.Draw(&again);
    EXPECT_EQ(Sorted(again.points), Sorted(before.points)) << kind << ": the source moved";
  }

  FcGraph graph;
};

TEST_F(EntityTransformTest, CurvesAndPointsFollowEverySimilarity) {
  ExpectShapeFollows("line", *Add<FcLine>([](FcLine& e) {
    e.SetStartPoint({1, 2});
    e.SetEndPoint({9, 4});
  }));
  ExpectShapeFollows("point", *Add<FcPointEnt>([](FcPointEnt& e) { e.SetLocation({3, 4}); }));
  ExpectShapeFollows("circle", *Add<FcCircle>([](FcCircle& e) {
    e.SetCenter({4, 6});
    e.SetRadius(3);
  }));
  ExpectShapeFollows("arc", *Add<FcArc>([](FcArc& e) {
    e.SetCenter({4, 6});
    e.SetRadius(3);
    // A mirror reverses the sense of rotation, so the copy needs other angles, not just another
    // centre. The arc from 0.3 to 2.1 is not symmetric about either coordinate axis, which makes a
    // missed change visible.
    e.SetStartAngle(0.3);
    e.SetEndAngle(2.1);
  }));
  ExpectShapeFollows("ellipse", *Add<FcEllipse>([](FcEllipse& e) {
    e.SetCenter({4, 6});
    e.SetMajorAxis({4, 1});
    e.SetRadiusRatio(0.4);
  }));
  ExpectShapeFollows("elliptic arc", *Add<FcEllipse>([](FcEllipse& e) {
    e.SetCenter({4, 6});
    e.SetMajorAxis({4, 1});
    e.SetRadiusRatio(0.4);
    // These angles make it an open arc, so the ends must follow the mirror as well as the axis.
    e.SetStartAngle(0.5);
    e.SetEndAngle(2.5);
  }));
  ExpectShapeFollows("spline", *Add<FcSPline>([](FcSPline& e) {
    for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{3, 5}, FcPoint2d{6, -1}, FcPoint2d{9, 2}})
      e.AppendControlPoint(p);
    // Called after the last control point, because the number of knots a spline needs depends on
    // the number of its control points.
    e.MakeUniformKnots();
  }));
  ExpectShapeFollows("polyline with arcs and widths", *Add<FcPolyline>([](FcPolyline& e) {
    // The first two segments bulge to opposite sides, 0.6 and -0.4, and a mirror must flip both
    // signs. A scaling by 2.5 takes the widths 0.5 and 1.0 to 1.25 and 2.5 but leaves the bulges
    // alone, as they are ratios.
    e.AppendVertex({0, 0}, 0.5, 1.0, 0.6);
    e.AppendVertex({6, 1}, 0.0, 0.0, -0.4);
    e.AppendVertex({8, 5}, 0.2, 0.2, 0.0);
  }));
  ExpectShapeFollows("ray", *Add<FcRay>([](FcRay& e) {
    e.SetBasePoint({2, 3});
    e.SetDirection({1, 2});
  }));
  ExpectShapeFollows("construction line", *Add<FcXLine>([](FcXLine& e) {
    e.SetBasePoint({2, 3});
    e.SetDirection({-1, 2});
  }));
}

TEST_F(EntityTransformTest, FilledAndPlacedKindsFollowEverySimilarity) {
  // One uneven set of corners serves the three kinds, which take their corners through the same
  // SetCorners call.
  const FcCornerEntity::Corners corners = {FcPoint2d{0, 0}, FcPoint2d{5, 1}, FcPoint2d{1, 4}, FcPoint2d{6, 6}};
  ExpectShapeFollows("solid", *Add<FcSolid>([&](FcSolid& e) { e.SetCorners(corners); }));
  ExpectShapeFollows("trace", *Add<FcTrace>([&](FcTrace& e) { e.SetCorners(corners); }));
  ExpectShapeFollows("3D face", *Add<Fc3DFace>([&](Fc3DFace& e) { e.SetCorners(corners); }));
}

// With MIRRTEXT on a mirror turns a text over in place, whatever its
// justification: its glyphs, lines included, are the mirror's image.
TEST_F(EntityTransformTest, TextsTurnedOverFollowEverySimilarity) {
  // Texts without flags of their own show by their style's.
  FcTextStyle* backward = graph.FindOrCreateTextStyle("Backward");
  graph.TakeHandle(*backward);
  backward->SetGenerationFlags(FcTextStyle::kBackward);
  FcTextStyle* upsideDown = graph.FindOrCreateTextStyle("Upside down");
  graph.TakeHandle(*upsideDown);
  upsideDown->SetGenerationFlags(FcTextStyle::kUpsideDown);
  // Each row sets a justification and at most one source of turning over: the text's own flags or
  // those of its style. A null style leaves the text with the style it already has.
  const struct {
    const char* name;
    std::int16_t horizontal;
    std::int16_t vertical;
    std::int16_t flags;
    FcTextStyle* style;
  } texts[] = {
      {"left", kTextLeft, kTextBaseline, 0, nullptr},
      {"bottom left", kTextLeft, kTextBottom, 0, nullptr},
      {"top center", kTextCenter, kTextTop, 0, nullptr},
      {"bottom right", kTextRight, kTextBottom, 0, nullptr},
      {"middle right", kTextRight, kTextVerticalMiddle, 0, nullptr},
      {"middle", kTextMiddle, kTextBaseline, 0, nullptr},
      {"aligned", kTextAligned, kTextBaseline, 0, nullptr},
      {"fit, upside down", kTextFit, kTextBaseline, FcText::kUpsideDown, nullptr},
      {"backward right", kTextRight, kTextBaseline, FcText::kBackward, nullptr},
      {"right, backward by its style", kTextRight, kTextBaseline, 0, backward},
      {"top left, upside down by its style", kTextLeft, kTextTop, 0, upsideDown},
      {"aligned, upside down by its style", kTextAligned, kTextBaseline, 0, upsideDown},
  };
  for (const auto& t : texts) {
    ExpectShapeFollows(t.name, *Add<FcText>([&](FcText& e) {
                         // The "%%u" codes switch underlining on and off, so the drawing holds an
                         // underline besides the glyphs.
                         e.SetText("%%uFg%%u");
                         e.SetHeight(2);
                         e.SetRotation(0.4);
                         e.SetHorizontalJustification(t.horizontal);
                         e.SetVerticalJustification(t.vertical);
                         e.SetGenerationFlags(t.flags);
                         if (t.style != nullptr) e.SetStyle(t.style);
                         e.SetInsertionPoint({3, 1});
                         // Aligned and fit texts run between two points, so the second lies 5
                         // units off along the rotation of 0.4, at about (7.61, 2.95). The other
                         // kinds hang on one point, and both points are the same.
                         e.SetAlignmentPoint(t.horizontal == kTextAligned || t.horizontal == kTextFit
                                                 ? FcPoint2d{3 + 5 * std::cos(0.4), 1 + 5 * std::sin(0.4)}
                                                 : FcPoint2d{3, 1});
                       }));
  }
}

// The largest distance from a point of one chain to the nearest segment of
// the other closed chain.
double FarthestFrom(const std::vector<FcPoint2d>& points, const std::vector<FcPoint2d>& ring) {
  // Stays 0 when there are no points to measure; an empty ring gives 1e300 instead, which no limit
  // accepts.
  double farthest = 0.0;
  for (const FcPoint2d& p : points) {
    double nearest = 1e300;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const FcPoint2d& a = ring[i];
      // The remainder joins the last point back to the first, which closes the ring.
      const FcPoint2d& b = ring[(i + 1) % ring.size()];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double squared = dx * dx + dy * dy;
      // Position of the nearest point along the segment, held between its ends. For a segment from
      // (0, 0) to (10, 0) and the point (12, 3), 120 / 100 is cut to 1, so the distance is taken
      // to (10, 0). A segment of no length counts as its start point and avoids a division by
      // zero.
      const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
      nearest = std::min(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}

// The loops are tessellated afresh after a change, so their points are
// compared as curves: each loop of the copy runs along the mapped loop of
// the source, and the pattern's angle and scale follow its lines.
TEST_F(EntityTransformTest, HatchLoopsAndPatternFollowEverySimilarity) {
  // Three loops cover the edge kinds: a closed polyline with one bulged side, an arc closed by its
  // chord, and half an ellipse closed by its major axis.
  FcHatch* hatch = Add<FcHatch>([](FcHatch& e) {
    auto loop = std::make_unique<FcPLineEdge>();
    loop->AddVertex({0, 0}, 0.5);
    loop->AddVertex({10, 0}, 0);
    loop->AddVertex({10, 8}, 0);
    loop->AddVertex({0, 8}, 0);
    loop->SetClosed(true);
    e.GetLoops().Append(std::move(loop));
    auto edges = std::make_unique<FcOtherEdge>();
    edges->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{5, 4}, 2.0, 0.3, 1.2, true));
    // Runs from the arc's end at angle 1.2 back to its start at 0.3, so the two edges form a
    // closed loop.
    edges->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{5 + 2 * std::cos(1.2), 4 + 2 * std::sin(1.2)},
                                                        FcPoint2d{5 + 2 * std::cos(0.3), 4 + 2 * std::sin(0.3)}));
    e.GetLoops().Append(std::move(edges));
    auto oval = std::make_unique<FcOtherEdge>();
    const FcPoint2d c{20, 4};
    const FcPoint2d axis{3, 1};
    oval->AppendFlattened(std::make_unique<FcEllipseEdge>(c, axis, 0.5, 0.0, kPi, true));
    // The half ellipse goes from c + axis, (23, 5), round to c - axis, (17, 3); this line leads
    // back to the start.
    oval->AppendFlattened(std::make_unique<FcLineEdge>(c - axis, c + axis));
    e.GetLoops().Append(std::move(oval));
    e.GetPattern().SetAngle(0.25);
    e.GetPattern().SetScale(2.0);
  });
  // Tessellation tolerance for both loops. The limit of 1e-3 below is ten times as wide, leaving
  // room for the two chains to place their points differently.
  const double tolerance = 1e-4;
  for (const NamedMatrix& m : Similarities()) {
    std::unique_ptr<FcEntity> moved(hatch->TransformedClone(m.matrix));
    const auto& after = dynamic_cast<const FcHatch&>(*moved);
    ASSERT_EQ(after.GetLoops().GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
      std::vector<FcPoint2d> source;
      std::vector<FcPoint2d> result;
      ASSERT_TRUE(hatch->GetLoops().GetAt(i).AppendPoints(tolerance, source));
      ASSERT_TRUE(after.GetLoops().GetAt(i).AppendPoints(tolerance, result)) << "loop " << i << " under " << m.name;
      for (FcPoint2d& p : source) TransformPoint(m.matrix, p);
      // Measured both ways: a copy that covers just part of the loop would lie close to the
      // source, but the source would not lie close to it.
      EXPECT_LT(FarthestFrom(result, source), 1e-3) << "loop " << i << " under " << m.name;
      EXPECT_LT(FarthestFrom(source, result), 1e-3) << "loop " << i << " under " << m.name;
    }
    // The pattern's direction mapped as a vector; its length is the scale factor, so dividing by
    // that gives the cosine and sine expected. Comparing these rather than the angle accepts
    // results that differ by a full turn: a mirror about the x axis may give -0.25 or 2 pi - 0.25.
    const FcPoint2d direction = TransformVector(m.matrix, {std::cos(0.25), std::sin(0.25)});
    EXPECT_NEAR(std::cos(after.GetPattern().GetAngle()), direction.x / m.scale, 1e-9) << m.name;
    EXPECT_NEAR(std::sin(after.GetPattern().GetAngle()), direction.y / m.scale, 1e-9) << m.name;
    EXPECT_NEAR(after.GetPattern().GetScale(), 2.0 * m.scale, 1e-9) << m.name;
  }
}

// The block is named and filled before any reference is made, since the references look it up by
// name and draw its contents.
TEST_F(EntityTransformTest, BlockReferencesFollowEverySimilarity) {
  FcBlock* block = graph.GetBlockList().AddNew();
  block->SetName("MARK");
  auto* line = new FcLine;
  line->SetStartPoint({0, 0});
  line->SetEndPoint({4, 1});
  // Block members are added to the block and not through the graph, so their handle and layer are
  // set here by hand.
  graph.TakeHandle(*line);
  line->SetLayer(graph.GetCurrentLayer());
  ASSERT_TRUE(block->AddEntity(line));
  auto* arc = new FcArc;
  arc->SetCenter({1, 1});
  arc->SetRadius(2);
  arc->SetStartAngle(0.2);
  arc->SetEndAngle(1.9);
  graph.TakeHandle(*arc);
  arc->SetLayer(graph.GetCurrentLayer());
  ASSERT_TRUE(block->AddEntity(arc));
  ExpectShapeFollows("turned and scaled reference", *Add<FcInsert>([](FcInsert& e) {
    e.SetBlockName("MARK");
    e.SetInsertionPoint({5, 2});
    // Equal scales in x and y keep the arc in the block circular; its radius of 2 counts as 3 in
    // the record.
    e.SetXScale(1.5);
    e.SetYScale(1.5);
    e.SetRotation(0.3);
  }));
  ExpectShapeFollows("mirrored reference", *Add<FcInsert>([](FcInsert& e) {
    e.SetBlockName("MARK");
    e.SetInsertionPoint({5, 2});
    // The negative x scale mirrors the block, with the same size in both directions. Another
    // mirror on top has to give back an unmirrored picture.
    e.SetXScale(-2);
    e.SetYScale(2);
    e.SetRotation(1.1);
  }));
}

// With MIRRTEXT off a mirrored text is not turned over: it stays where the
// mirrored text would be (about 2 units high here) and still reads from
// left to right.
TEST_F(EntityTransformTest, ReadableTextsCoverTheirMirroredBox) {
  // Set before any clone is made, because the choice between turning over and staying readable is
  // made when the text is transformed.
  graph.GetSysVars().mirrtext = 0;
  struct Justification {
    const char* name;
    std::int16_t horizontal;
    std::int16_t vertical;
  };
  const std::vector<Justification> justifications = {
      {"left", kTextLeft, kTextBaseline},  {"center", kTextCenter, kTextBaseline},
      {"right", kTextRight, kTextBaseline}, {"middle", kTextMiddle, kTextBaseline},
      {"aligned", kTextAligned, kTextBaseline}, {"top left", kTextLeft, kTextTop},
  };
  for (const Justification& j : justifications) {
    FcText* text = Add<FcText>([&](FcText& e) {
      e.SetText("Fg");
      e.SetHeight(2);
      e.SetRotation(0.4);
      e.SetHorizontalJustification(j.horizontal);
      e.SetVerticalJustification(j.vertical);
      e.SetInsertionPoint({3, 1});
      e.SetAlignmentPoint(j.horizontal == kTextAligned ? FcPoint2d{3 + 5 * std::cos(0.4), 1 + 5 * std::sin(0.4)}
                                                       : FcPoint2d{3, 1});
    });
    ShapeSink laidOut(&graph);
    // What this sink collects is not compared. The text is drawn first so that the box read next
    // is that of a laid out text, as is done for the copy below.
    text->Draw(&laidOut);
    const std::array<FcPoint2d, 4> box = text->GetBox();
    for (const NamedMatrix& m : Similarities()) {
      // A positive determinant means the matrix keeps orientation, as moves, turns and scalings
      // do; they are skipped. The mirror about y = x gives 0 * 0 - 1 * 1 = -1 and stays.
      if (m.matrix.a * m.matrix.e - m.matrix.b * m.matrix.d > 0.0) continue;
      std::unique_ptr<FcEntity> moved(text->TransformedClone(m.matrix));
      auto& after = dynamic_cast<FcText&>(*moved);
      ShapeSink drawn(&graph);
      after.Draw(&drawn);
      std::vector<FcPoint2d> expected(box.begin(), box.end());
      for (FcPoint2d& p : expected) TransformPoint(m.matrix, p);
      // The box may differ by the side bearings of the end glyphs (the font
      // starts its "F" a fifth of the height in), the readable text being
      // placed by its box's width; it lies no text height away.
      FcPoint2d centre;
      FcPoint2d mirrored;
      // Both hold the sum of four corners, not yet the centre; the check below divides their
      // difference by 4 to get the distance between the centres.
      for (int k = 0; k < 4; ++k) centre = centre + after.GetBox()[k], mirrored = mirrored + expected[k];
      EXPECT_LT(std::hypot(centre.x - mirrored.x, centre.y - mirrored.y) / 4.0, 2.0) << j.name << " under " << m.name;
      // The copy must be readable through its placement alone, without a backward or upside-down
      // flag.
      EXPECT_EQ(after.GetGenerationFlags(), 0) << j.name << " under " << m.name;
      // Reading direction: the base line of the box runs the way the
      // rotation points.
      const FcPoint2d base = after.GetBox()[3] - after.GetBox()[0];
      // The dot product of the base line with the rotation's unit vector is positive when both
      // point the same way; a text running against its rotation would give a negative value.
      EXPECT_GT(base.x * std::cos(after.GetRotation()) + base.y * std::sin(after.GetRotation()), 0.0)
          << j.name << " under " << m.name;
    }
  }
}

}  // namespace
