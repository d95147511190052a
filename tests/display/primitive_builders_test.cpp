/*
 * These tests feed geometry to the display builders and check which primitives reach the surface's
 * list. Each case sets up its own fixture, changes the surface state a builder reads, such as the
 * linetype, insert matrix, precision or device, calls the builder, and then takes the resulting
 * group apart by casting its primitives to concrete types. Surface state must therefore be set
 * before the builder is called. Two tests also draw what was built and compare the device's calls,
 * and the rubber-band test expects calls on the device with nothing in the list.
 */
#include "display/primitive_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/linetype.h"
#include "display/display_chords.h"
#include "display/display_dashed_line.h"
#include "tests/support/surface_fixture.h"

namespace {

// The primitives the builders filed in the surface's only group.
FcDsGroupEnts& OnlyGroup(FcDisplaySurface& surface) {
  // This check does not stop the caller: with a wrong count the failure is recorded and group 0 is
  // still fetched.
  EXPECT_EQ(surface.GetGroupCount(), 1);
  return *surface.GetGroup(0);
}

// The chords a circle or arc primitive draws: the points of a polyline,
// or those a curve kept as its chords makes again.
std::vector<FcPoint2d> ChordPoints(const FcDsEntity& primitive) {
  if (const auto* chords = dynamic_cast<const FcDsChords*>(&primitive)) return chords->GetPoints();
  if (const auto* polyline = dynamic_cast<const FcDsPolyline*>(&primitive)) return polyline->GetPoints();
  // The empty result lets the caller go on, so callers check the size before they touch a point.
  ADD_FAILURE() << "not drawn as chords";
  return {};
}

TEST(PrimitiveBuildersTest, CircleSegmentCounts) {
  struct Case {
    const char* name;
    double radius;
    bool xorMode;
    bool highPrecision;
    int vertices;
  };
  // Each vertex count is one more than the number of chords, because the closing point repeats the
  // first: 9 points are 8 chords, 65 are 64 and 320001 are 320000.
  const Case cases[] = {
      {"tiny circle", 0.1, false, false, 9},
      {"zero radius", 0.0, false, false, 9},
      {"large circle in a rubber band", 5000.0, true, false, 65},
      {"large circle on screen", 1e7, false, false, 6401},
      {"large circle printed", 1e9, false, true, 320001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    f.device->xorMode = c.xorMode;
    f.surface.highPrecision = c.highPrecision;
    AddCurveToSurface(&f.surface, {0, 0}, c.radius, 7, 0);
    const std::vector<FcPoint2d> points = ChordPoints(*OnlyGroup(f.surface).GetPrimitive(0));
    // This must stop the case on a mismatch, since front and back on an empty vector are
    // undefined.
    ASSERT_EQ(static_cast<int>(points.size()), c.vertices);
    EXPECT_DOUBLE_EQ(points.front().x, points.back().x);
  }
}

// The sweep is 3 radians of a circle of radius 1e9, and 25601 points are 25600 chords. The full
// circle of the same radius in high precision gets 320000, so an arc has a lower cap of its own.
TEST(PrimitiveBuildersTest, ArcSegmentCapInHighPrecision) {
  SurfaceFixture f;
  f.surface.highPrecision = true;
  AddArcToSurface(&f.surface, {0, 0}, 1e9, 0.0, 3.0, 7, 0);
  EXPECT_EQ(ChordPoints(*OnlyGroup(f.surface).GetPrimitive(0)).size(), 25601u);
}

TEST(PrimitiveBuildersTest, LineDashing) {
  struct Case {
    const char* name;
    const char* pattern;
    double scale;
    FcPoint2d end;
    bool dashed;
  };
  // "A,.5,-.25" repeats every 19.05 world units.
  const Case cases[] = {
      {"long line", "A,.5,-.25", 1.0, {100, 0}, true},
      {"pattern longer than the line", "A,.5,-.25", 1.0, {10, 0}, false},
      {"dots only: dashed even when the pattern is longer", "A,0,-.5", 1.0, {10, 0}, true},
      {"pattern below an eighth of a pixel", "A,.5,-.25", 0.006, {100, 0}, false},
      {"too many repetitions", "A,.5,-.25", 1.0, {200000, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    FcLineType linetype;
    ASSERT_TRUE(linetype.SetPattern(c.pattern));
    f.surface.currentLinetype = &linetype;
    f.surface.entityLinetypeScale = c.scale;
    // The part tag comes before the handle here, whereas the curve, arc, ray and polyline builders
    // take the handle first.
    AddLineToSurface(&f.surface, {0, 0}, c.end, 3, 7);
    const FcDsGroupEnts& group = OnlyGroup(f.surface);
    // Solid means exactly one plain line. A dashed line is also a single primitive, so the count
    // alone would not tell them apart.
    const bool solid = group.GetCount() == 1 && dynamic_cast<FcDsLine*>(group.GetPrimitive(0)) != nullptr;
    EXPECT_EQ(!solid, c.dashed);
    EXPECT_EQ(group.GetPrimitive(0)->partTag, 3);
  }
}

// A dashed line goes to the list as one primitive that draws as one set of
// strokes, each dash a stroke of two points along the line with the gaps
// left out; a dot is a point of its own where the pattern puts it, between
// two sets.
TEST(PrimitiveBuildersTest, ALinesDashesAreOneSetOfStrokes) {
  const struct {
    const char* name;
    const char* pattern;
    bool dots;
  } cases[] = {
      {"dashes", "A,.5,-.25", false},
      {"dashes and dots", "A,.5,-.25,0,-.25", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    FcLineType linetype;
    ASSERT_TRUE(linetype.SetPattern(c.pattern));
    f.surface.currentLinetype = &linetype;
    AddLineToSurface(&f.surface, {0, 0}, {200, 0}, 3, 7);
    const FcDsGroupEnts& group = OnlyGroup(f.surface);
    ASSERT_EQ(group.GetCount(), 1);
    const auto* line = dynamic_cast<const FcDsDashedLine*>(group.GetPrimitive(0));
    ASSERT_NE(line, nullptr);
    std::size_t dashes = 0;
    std::size_t dots = 0;
    std::size_t sets = 0;
    // Starting below zero lets the first dash, which may begin at x = 0, pass the test for a gap
    // before it.
    double lastEnd = -1.0;
    bool afterStrokes = false;
    // An ASSERT in this lambda leaves the lambda alone, so the walk goes on to the remaining parts
    // after a failure.
    line->ForEachPart([&](FcDsEntity& part) {
      EXPECT_EQ(part.partTag, 3);
      EXPECT_EQ(part.entityHandle, 7u);
      if (dynamic_cast<const FcDsPoint*>(&part) != nullptr) {
        ++dots;
        // A dot ends the current run of strokes, so the next set is allowed. Two sets with no dot
        // between them fail the check below.
        afterStrokes = false;
        return;
      }
      const auto* set = dynamic_cast<const FcDsStrokes*>(&part);
      ASSERT_NE(set, nullptr);
      EXPECT_FALSE(afterStrokes) << "strokes in a row are one set";
      afterStrokes = true;
      ++sets;
      const std::vector<FcPoint2d>& points = set->GetPoints();
      ASSERT_EQ(points.size(), set->GetStrokeCounts().size() * 2);
      for (std::size_t k = 0; k < points.size(); k += 2) {
        EXPECT_GT(points[k].x, lastEnd) << "a gap before each dash";
        EXPECT_GT(points[k + 1].x, points[k].x);
        lastEnd = points[k + 1].x;
        ++dashes;
      }
    });
    // The line is 200 units long. The dash pattern repeats every 19.05 units and the dash-dot
    // pattern every 25.4, so both give at least seven dashes.
    EXPECT_GT(dashes, 4u);
    EXPECT_EQ(dots > 0, c.dots);
    if (!c.dots) {
      EXPECT_EQ(sets, 1u);
    }
  }
}

// The two axes get different factors so that a mix-up between them would show: (1, 1) becomes (2,
// 3) and (2, 2) becomes (4, 6).
TEST(PrimitiveBuildersTest, InsertMatrixAndColourAreApplied) {
  SurfaceFixture f;
  ScaleMatrix(2.0, 3.0, f.surface.insertMatrix);
  f.surface.currentColorIndex = 3;
  AddLineToSurface(&f.surface, {1, 1}, {2, 2}, 0, 7);
  const auto* line = dynamic_cast<FcDsLine*>(OnlyGroup(f.surface).GetPrimitive(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->first.x, 2.0);
  EXPECT_DOUBLE_EQ(line->second.y, 6.0);
  EXPECT_EQ(line->colorIndex, 3);
}

// The bad inputs are a NaN coordinate, a ray without direction, an infinite radius and a null
// vertex array with a count of 3. The count of zero groups shows that a dropped primitive does not
// leave an empty group behind either.
TEST(PrimitiveBuildersTest, BadGeometryIsDropped) {
  SurfaceFixture f;
  AddLineToSurface(&f.surface, {NAN, 0}, {1, 1}, 0, 7);
  AddRayToSurface(&f.surface, {0, 0}, {0, 0}, 7, 0);
  AddCurveToSurface(&f.surface, {0, 0}, INFINITY, 7, 0);
  AddPolylineToSurface(&f.surface, nullptr, 3, false, 7, 0);
  EXPECT_EQ(f.surface.GetGroupCount(), 0);
}

// A construction line or ray whose base point lies so far out that one unit
// along it is lost in rounding still crosses the view where it runs.
TEST(PrimitiveBuildersTest, UnboundedLinesFromAFarBasePointCrossTheViewWhereTheyRun) {
  using Builder = void (*)(FcDisplaySurface*, const FcPoint2d&, const FcPoint2d&, FcHandle, int);
  // Both base points lie to the right of a view 400 units wide, so the direction has to be -1
  // along x for a ray to reach it.
  const auto drawn = [](Builder add, const FcPoint2d& base) {
    SurfaceFixture f;
    add(&f.surface, base, {-1, 0}, 7, 0);
    OnlyGroup(f.surface).GetPrimitive(0)->Draw(f.surface);
    return f.device->calls;
  };
  for (const Builder add : {Builder{AddXLineToSurface}, Builder{AddRayToSurface}}) {
    const std::vector<std::string> near = drawn(add, {1000, 20});
    EXPECT_EQ(near.size(), 2u);
    // Neighbouring doubles near 1e17 are 16 apart, so 1e17 - 1 is 1e17 again, and a second point
    // one unit away would coincide with the base. The calls must still equal those for the base at
    // 1000.
    EXPECT_EQ(drawn(add, {1e17, 20}), near);
  }
}

// A device that draws circles and arcs as curves of its own.
class CurveRecordingDevice : public RecordingDevice {
 public:
  bool DrawsCurves() const override { return true; }
};

// The chords of a curve for such a device wait until something needs them:
// a curve across the view's edge still draws them, and they are the very
// chords every other device gets at once.
TEST(PrimitiveBuildersTest, CurveChordsWaitUntilNeeded) {
  struct Case {
    const char* name;
    FcPoint2d centre;
    double radius;
    bool full;
    const char* drawnAs;  // the device call that draws it; empty when none
  };
  // The insert matrix moves each centre by (-5, 5) before it meets the 400 by 300 view. The arcs
  // run from -1 to 1 radian, so their x lies between centre + 27 and centre + 50. Centre 370
  // becomes 365 and the arc spans 392 to 415, across the edge at 400. Centre 390 becomes 385 and
  // the arc spans 412 to 435, wholly outside, although its full circle starts at 335.
  const Case cases[] = {
      {"circle in view", {200, 150}, 50, true, "Circle"},
      {"arc in view", {200, 150}, 50, false, "Arc"},
      {"circle across the edge", {390, 150}, 50, true, "Polyline"},
      {"arc across the edge", {370, 150}, 50, false, "Polyline"},
      {"arc beside the view, its circle across the edge", {390, 150}, 50, false, ""},
      {"circle out of view", {900, 900}, 50, true, ""},
  };
  const auto add = [](FcDisplaySurface& surface, const Case& c) {
    TranslationMatrix(-5.0, 5.0, surface.insertMatrix);
    if (c.full) {
      AddCurveToSurface(&surface, c.centre, c.radius, 7, 0);
    } else {
      AddArcToSurface(&surface, c.centre, c.radius, -1.0, 1.0, 7, 0);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This fixture keeps its usual device, which gets its chords at once, and serves as the
    // reference for the points.
    SurfaceFixture eager;
    add(eager.surface, c);
    SurfaceFixture f;
    auto recording = std::make_unique<CurveRecordingDevice>();
    // The reference is taken before the move because the surface owns the device afterwards. The
    // device goes in before the curve is added, so the builder meets one that draws curves.
    RecordingDevice& device = *recording;
    f.surface.SetDevice(std::move(recording));
    add(f.surface, c);
    FcDsEntity& curve = *OnlyGroup(f.surface).GetPrimitive(0);
    curve.Draw(f.surface);
    const auto drawn = std::find_if(device.calls.begin(), device.calls.end(), [](const std::string& call) {
      return call.starts_with("Circle") || call.starts_with("Arc") || call.starts_with("Polyline");
    });
    // Only the call's name counts, the text up to the first space. A curve that draws nothing
    // gives an empty string.
    EXPECT_EQ(drawn == device.calls.end() ? "" : drawn->substr(0, drawn->find(' ')), c.drawnAs);
    const std::vector<FcPoint2d> chords = ChordPoints(curve);
    const std::vector<FcPoint2d> expected = ChordPoints(*OnlyGroup(eager.surface).GetPrimitive(0));
    ASSERT_EQ(chords.size(), expected.size());
    for (std::size_t i = 0; i < chords.size(); ++i) {
      // The comparison is exact, without a tolerance: chords made late must come out of the same
      // arithmetic as chords made at once.
      EXPECT_EQ(chords[i].x, expected[i].x);
      EXPECT_EQ(chords[i].y, expected[i].y);
    }
  }
}

// Gives the segment that starts at this vertex one constant width. The index comes back as the
// part tag of the primitive built for that segment.
PolylineVertex IndexedVertex(double x, double y, double width, int index) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.startWidth = width;
  v.endWidth = width;
  v.index = index;
  return v;
}

TEST(PrimitiveBuildersTest, WidePolylineOutlines) {
  SurfaceFixture f;
  // Thin segment, then two collinear wide ones.
  const PolylineVertex vertices[4] = {IndexedVertex(0, 0, 0.01, 0), IndexedVertex(10, 0, 2, 1),
                                      IndexedVertex(20, 0, 2, 2), IndexedVertex(30, 0, 0, 3)};
  AddWidePolylineToSurface(&f.surface, vertices, 4, false, 7);
  const FcDsGroupEnts& group = OnlyGroup(f.surface);
  ASSERT_EQ(group.GetCount(), 3);
  EXPECT_NE(dynamic_cast<FcDsLine*>(group.GetPrimitive(0)), nullptr);
  const auto* first = dynamic_cast<FcDsConvexPolygon*>(group.GetPrimitive(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->partTag, 1);
  // Collinear neighbours: square ends, counterclockwise from start left.
  const std::vector<FcPoint2d>& corners = first->GetPoints();
  // The segment from (10, 0) to (20, 0) is 2 wide, so its corners lie 1 to either side of the
  // axis.
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_NEAR(corners[0].x, 10, 1e-12);
  EXPECT_NEAR(corners[0].y, 1, 1e-12);
  EXPECT_NEAR(corners[1].y, -1, 1e-12);
  EXPECT_NEAR(corners[2].x, 20, 1e-12);
  EXPECT_NEAR(corners[2].y, -1, 1e-12);
  EXPECT_NEAR(corners[3].y, 1, 1e-12);
}

// The first segment has its edges at y = 1 and y = -1, and the second, which turns up at (10, 0),
// has them at x = 9 and x = 11. Square ends would both lie at x = 10 and leave a notch on the
// outside of the corner.
TEST(PrimitiveBuildersTest, WideCornerIsMitred) {
  SurfaceFixture f;
  const PolylineVertex vertices[3] = {IndexedVertex(0, 0, 2, 0), IndexedVertex(10, 0, 2, 1),
                                      IndexedVertex(10, 10, 2, 2)};
  AddWidePolylineToSurface(&f.surface, vertices, 3, false, 7);
  const auto* first = dynamic_cast<FcDsConvexPolygon*>(OnlyGroup(f.surface).GetPrimitive(0));
  ASSERT_NE(first, nullptr);
  // The end corners meet the next segment's edges at (9, 1) and (11, -1).
  EXPECT_NEAR(first->GetPoints()[2].x, 11, 1e-9);
  EXPECT_NEAR(first->GetPoints()[2].y, -1, 1e-9);
  EXPECT_NEAR(first->GetPoints()[3].x, 9, 1e-9);
  EXPECT_NEAR(first->GetPoints()[3].y, 1, 1e-9);
}

TEST(PrimitiveBuildersTest, ClosedWideTriangleDrawsItsClosingSegment) {
  SurfaceFixture f;
  // The width sits on the last vertex, so the wide segment is the closing one from (5, 8) back to
  // (0, 0). The two thin segments before it join into one polyline of three points.
  const PolylineVertex vertices[3] = {IndexedVertex(0, 0, 0, 0), IndexedVertex(10, 0, 0, 1), IndexedVertex(5, 8, 2, 2)};
  AddVertexArrayToSurface(&f.surface, vertices, 3, true, 7, 0);
  const FcDsGroupEnts& group = OnlyGroup(f.surface);
  ASSERT_EQ(group.GetCount(), 2);
  const auto* thin = dynamic_cast<FcDsPolyline*>(group.GetPrimitive(0));
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(thin->GetPoints().size(), 3u);
  EXPECT_NE(dynamic_cast<FcDsConvexPolygon*>(group.GetPrimitive(1)), nullptr);
}

TEST(PrimitiveBuildersTest, MiterPoint) {
  struct Case {
    const char* name;
    FcPoint2d p1, q1, p2, q2;
    bool found;
    FcPoint2d expected;
  };
  // The first segment ends at x = 10. A meeting point 3.5 beyond that end is accepted and one 3.6
  // beyond is refused, so the limit lies between the two.
  const Case cases[] = {
      {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
      {"just within reach", {0, 0}, {10, 0}, {13.5, -5}, {13.5, 5}, true, {13.5, 0}},
      {"too far beyond the end", {0, 0}, {10, 0}, {13.6, -5}, {13.6, 5}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start value differs from each expected point, so a result that was never written cannot
    // pass for a found one.
    FcPoint2d out{-1, -1};
    EXPECT_EQ(MiterPoint(c.p1, c.q1, c.p2, c.q2, out), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(out.x, c.expected.x, 1e-12);
    EXPECT_NEAR(out.y, c.expected.y, 1e-12);
  }
}

// The dashes of a wide line are outlines, so a plain line in the group can only be a dot. It has
// no length along the segment and spans the full width of 2 across it.
TEST(PrimitiveBuildersTest, DashedDotOnAWideLineIsAStrokeAcross) {
  SurfaceFixture f;
  FcLineType linetype;
  ASSERT_TRUE(linetype.SetPattern("A,.5,-.25,0,-.25"));
  f.surface.currentLinetype = &linetype;
  const PolylineVertex vertices[2] = {IndexedVertex(0, 0, 2, 0), IndexedVertex(100, 0, 2, 1)};
  AddWidePolylineToSurface(&f.surface, vertices, 2, false, 7);
  bool strokeFound = false;
  const FcDsGroupEnts& group = OnlyGroup(f.surface);
  for (int i = 0; i < group.GetCount(); ++i) {
    const auto* line = dynamic_cast<FcDsLine*>(group.GetPrimitive(i));
    if (line == nullptr) continue;
    strokeFound = true;
    EXPECT_NEAR(line->first.x, line->second.x, 1e-9);
    EXPECT_NEAR(std::fabs(line->first.y - line->second.y), 2.0, 1e-9);
  }
  // Without this the test would pass when no dot was drawn, as the loop would have skipped
  // everything.
  EXPECT_TRUE(strokeFound);
}

TEST(PrimitiveBuildersTest, RubberBandsGoStraightToTheDevice) {
  SurfaceFixture f;
  DragDrawLine(&f.surface, {1, 2}, {3.5, 4.5});
  DragDrawCircle(&f.surface, {10, 10}, 5.4);
  // Coordinates become whole pixels with halves going to the even neighbour, so both 3.5 and 4.5
  // give 4, and the radius 5.4 gives 5.
  const std::vector<std::string> expected = {"MoveTo 1 2", "LineTo 4 4", "Circle 10 10 5"};
  EXPECT_EQ(f.device->calls, expected);
  EXPECT_EQ(f.surface.GetGroupCount(), 0);
}

}  // namespace
