#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/graph.h"
#include "entities/curves/ellipse.h"
#include "entities/geom_segment_ops.h"
#include "tests/support/curve_sink.h"
#include "tests/support/degree.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/entity_record_support.h"

namespace {

FcEllipse MakeEllipse(FcPoint2d centre, FcPoint2d major, double ratio, double startDegrees = 0,
                      double endDegrees = 360) {
  FcEllipse ellipse;
  ellipse.SetCenter(centre);
  ellipse.SetMajorAxis(major);
  ellipse.SetRadiusRatio(ratio);
  ellipse.SetStartAngle(ellipse.GetRotation() + startDegrees * kDegree);
  ellipse.SetEndAngle(ellipse.GetRotation() + endDegrees * kDegree);
  return ellipse;
}

// How far the point lies off the ellipse, in units of its own radii: 0 on
// the curve.
double OffCurve(const FcEllipse& ellipse, const FcPoint2d& p) {
  const double dx = p.x - ellipse.GetCenter().x;
  const double dy = p.y - ellipse.GetCenter().y;
  const double c = std::cos(ellipse.GetRotation());
  const double s = std::sin(ellipse.GetRotation());
  const double u = (c * dx + s * dy) / ellipse.GetMajorRadius();
  const double v = (-s * dx + c * dy) / ellipse.GetMinorRadius();
  return std::fabs(std::hypot(u, v) - 1.0);
}

// The record with its own groups, then the extra ones.
GroupList EllipseGroups(const GroupList& own, const GroupList& extra = {}) {
  GroupList groups = {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbEllipse"}};
  groups.insert(groups.end(), own.begin(), own.end());
  groups.insert(groups.end(), extra.begin(), extra.end());
  groups.push_back({0, "EOF"});
  return groups;
}

TEST(EllipseTest, ANewEllipseIsTheFullUnitCircleAndWritesAWholeTurn) {
  FcGraph graph;
  FcEllipse ellipse;
  EXPECT_EQ(ellipse.GetRecordName(), "ELLIPSE");
  EXPECT_EQ(ellipse.GetDwgType(), 35);
  EXPECT_EQ(ellipse.GetKind(), kEntityEllipse);
  EXPECT_TRUE(ellipse.IsFull());
  EXPECT_EQ(ellipse.GetLength(), 0.0);
  EXPECT_NEAR(ellipse.GetArea(), kPi, 1e-12);
  std::string text;
  ASSERT_NE(DxfRoundTrip(ellipse, FcFileKind::kAsciiDxf, graph, &text), nullptr);
  EXPECT_NE(text.find(Groups({{40, "1.0"}, {41, "0.0"}, {42, "6.283185307179586"}})), std::string::npos) << text;
}

TEST(EllipseTest, RecordsReadAsWorldCurves) {
  const GroupList axes = {{10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"}};
  struct Case {
    const char* name;
    GroupList extra;
    bool full;
    double startParameter;
    double endParameter;
  } cases[] = {
      {"no parameters: full", {}, true, 0, kTwoPi},
      {"quarter", {{41, "0"}, {42, "1.5707963267948966"}}, false, 0, kHalfPi},
      {"reversed extrusion runs the other way",
       {{41, "0"}, {42, "1.5707963267948966"}, {210, "0"}, {220, "0"}, {230, "-1"}}, false, 3 * kHalfPi, kTwoPi},
      {"crossing zero", {{41, "5"}, {42, "7"}}, false, 5, 7},
      {"equal parameters: full", {{41, "1"}, {42, "1"}}, true, 1, 1 + kTwoPi},
  };
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcEllipse ellipse;
    ASSERT_EQ(ReadFromGroups(ellipse, EllipseGroups(axes, c.extra), graph), kFcStatusOk);
    ExpectPointEq(ellipse.GetCenter(), {1, 2});
    EXPECT_EQ(ellipse.GetMajorRadius(), 4);
    EXPECT_EQ(ellipse.GetMinorRadius(), 2);
    EXPECT_EQ(ellipse.IsFull(), c.full);
    double start = 0;
    double end = 0;
    ellipse.GetParams(start, end);
    EXPECT_NEAR(start, c.startParameter, 1e-12);
    EXPECT_NEAR(end, c.endParameter, 1e-12);
  }
}

// A ratio above 1 names the longer axis as the minor one; the axes are
// exchanged so that the same points are on the curve. Seen from below, the
// minor axis lies a quarter turn clockwise of the major one and the arc runs
// clockwise, so the file's arc from (1, 0) ends at (0, -2).
// An ellipse in a tilted plane reads as the ellipse it makes seen from
// above: its ends, and the points between them, where the plane's curve
// lies seen from above; one whose plane faces down runs the other way.
TEST(EllipseTest, LongMinorAxesAndTiltedPlanesKeepTheCurve) {
  const GroupList longMinor = {
      {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "2"}, {41, "0"}, {42, "1.5707963267948966"}};
  const GroupList tilted = {{10, "1"},   {20, "2"}, {30, "0"},
                            {11, "0.8"}, {21, "2"}, {31, "-0.6"},
                            {40, "0.5"}, {41, "0"}, {42, "1.5707963267948966"}};
  const std::vector<FcPoint2d> onLongMinor = {{1, 0}, {0, 2}, {-0.6, -1.6}};
  struct Case {
    const char* name;
    const GroupList& axes;
    GroupList extra;
    FcPoint2d start;
    FcPoint2d end;
    std::vector<FcPoint2d> onCurve;
  } cases[] = {
      {"long minor axis seen from above", longMinor, {}, {1, 0}, {0, 2}, onLongMinor},
      {"long minor axis seen from below",
       longMinor,
       {{210, "0"}, {220, "0"}, {230, "-1"}},
       {0, -2},
       {1, 0},
       onLongMinor},
      {"tilted facing up",
       tilted,
       {{210, "0.6"}, {220, "0"}, {230, "0.8"}},
       {1.8, 4},
       {0.2, 2.5},
       {{1.527853026, 4.058433082}, {0.759065057, 3.501340104}, {0.34761393, 2.832659151}}},
      {"tilted facing down",
       tilted,
       {{210, "-0.6"}, {220, "0"}, {230, "-0.8"}},
       {1.8, 1.5},
       {1.8, 4},
       {{2.000685357, 3.762912875}, {2.105418633, 2.659869119}, {1.924333498, 1.847209421}}},
  };
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcEllipse ellipse;
    ASSERT_EQ(ReadFromGroups(ellipse, EllipseGroups(c.axes, c.extra), graph), kFcStatusOk);
    EXPECT_LE(ellipse.GetRadiusRatio(), 1.0);
    ExpectPointNear(ellipse.GetPointAtAngle(ellipse.GetStartAngle()), c.start, 1e-9);
    ExpectPointNear(ellipse.GetPointAtAngle(ellipse.GetEndAngle()), c.end, 1e-9);
    for (const FcPoint2d& point : c.onCurve) EXPECT_NEAR(OffCurve(ellipse, point), 0.0, 1e-8);
  }
}

TEST(EllipseTest, RecordsWithoutAnEllipseAreRefused) {
  struct Case {
    const char* name;
    GroupList groups;
  } cases[] = {
      {"zero axis", {{11, "0"}, {21, "0"}, {40, "0.5"}}},
      {"ratio 0", {{11, "1"}, {21, "0"}, {40, "0"}}},
      {"negative ratio", {{11, "1"}, {21, "0"}, {40, "-0.5"}}},
      {"ratio no number", {{11, "1"}, {21, "0"}, {40, "nan"}}},
      {"infinite centre", {{10, "1e999"}, {11, "1"}, {21, "0"}, {40, "0.5"}}},
      {"infinite parameter", {{11, "1"}, {21, "0"}, {40, "0.5"}, {42, "inf"}}},
  };
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcEllipse ellipse;
    EXPECT_NE(ReadFromGroups(ellipse, EllipseGroups(c.groups), graph), kFcStatusOk);
  }
  FcEllipse broken = MakeEllipse({1, 1}, {2, 0}, 0.5);
  const std::vector<char> good = DwgBits([&](FcFilerDwg& filer) { broken.WriteDwgData(filer); });
  for (std::size_t length = 0; length + 1 < good.size(); ++length) {
    FcEllipse read;
    EXPECT_EQ(ReadDwgDataPrefix(read, good, length, FcFilerDwg::kVersion2000), kFcStatusReadError) << length;
  }
  // A DWG record whose ratio is no number.
  const std::vector<char> bad = DwgBits([](FcFilerDwg& filer) {
    for (double value : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}) filer.WriteBitDouble(value);
    filer.WriteBitDouble(std::numeric_limits<double>::quiet_NaN());
    filer.WriteBitDouble(0.0);
    filer.WriteBitDouble(1.0);
  });
  FcEllipse read;
  EXPECT_EQ(ReadDwgDataPrefix(read, bad, bad.size(), FcFilerDwg::kVersion2000), kFcStatusReadError);
}

TEST(EllipseTest, RoundTripsThroughEveryForm) {
  FcGraph graph;
  FcEllipse full = MakeEllipse({1.5, -2.25}, {3, 4}, 0.375);
  FcEllipse arc = MakeEllipse({-3, 4}, {-1, 2}, 0.625, 300, 100);
  GiveCommonProperties(full, graph);
  GiveCommonProperties(arc, graph);
  const auto expectSame = [](const FcEllipse& read, const FcEllipse& written) {
    ExpectSameCommonProperties(read, written);
    ExpectPointNear(read.GetCenter(), written.GetCenter(), 1e-12);
    ExpectPointNear(read.GetMajorAxis(), written.GetMajorAxis(), 1e-12);
    EXPECT_NEAR(read.GetRadiusRatio(), written.GetRadiusRatio(), 1e-15);
    EXPECT_NEAR(read.GetStartAngle(), written.GetStartAngle(), 1e-12);
    EXPECT_NEAR(read.GetEndAngle(), written.GetEndAngle(), 1e-12);
  };
  for (FcEllipse* ellipse : {&full, &arc}) {
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
      SCOPED_TRACE(static_cast<int>(kind));
      const std::unique_ptr<FcEllipse> read = DxfRoundTrip(*ellipse, kind, graph);
      ASSERT_NE(read, nullptr);
      expectSame(*read, *ellipse);
    }
    const std::unique_ptr<FcEllipse> read = DwgRoundTrip(*ellipse, graph);
    ASSERT_NE(read, nullptr);
    expectSame(*read, *ellipse);
  }
}

TEST(EllipseTest, TransformMovesTheArcEndsWithTheCurve) {
  FcMatrix2d rotation;
  RotationMatrix(1, 1, 0.7, rotation);
  FcMatrix2d mirror;
  MirrorMatrix(0, 0, 1, 1, mirror);
  FcMatrix2d scale;
  ScaleAboutPointMatrix(2, -1, 2.5, scale);
  FcMatrix2d move;
  TranslationMatrix(-4, 7, move);
  struct Case {
    const char* name;
    FcMatrix2d matrix;
  } cases[] = {{"rotation", rotation}, {"mirror", mirror}, {"scale", scale}, {"move", move}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcEllipse arc = MakeEllipse({2, 1}, {3, 1}, 0.5, 20, 200);
    FcPoint2d start = arc.GetPointAtAngle(arc.GetStartAngle());
    FcPoint2d end = arc.GetPointAtAngle(arc.GetEndAngle());
    FcPoint2d middle = arc.GetPointAtAngle((arc.GetStartAngle() + arc.GetEndAngle()) / 2);
    TransformPoint(c.matrix, start);
    TransformPoint(c.matrix, end);
    TransformPoint(c.matrix, middle);
    arc.Transform(c.matrix);
    // A mirror turns the run round: the old end is the new start.
    const bool mirrored = c.matrix.a * c.matrix.e - c.matrix.b * c.matrix.d < 0;
    ExpectPointNear(arc.GetPointAtAngle(arc.GetStartAngle()), mirrored ? end : start, 1e-9);
    ExpectPointNear(arc.GetPointAtAngle(arc.GetEndAngle()), mirrored ? start : end, 1e-9);
    EXPECT_LT(OffCurve(arc, middle), 1e-9);
    EXPECT_EQ(arc.GetRadiusRatio(), 0.5);
  }
}

TEST(EllipseTest, MinorGripBeyondTheMajorRadiusExchangesTheAxes) {
  FcEllipse arc = MakeEllipse({0, 0}, {2, 0}, 0.5, 0, 180);
  // Grips: centre, start, end, then the axis ends at 0, 90 and 180 degrees.
  const std::vector<FcPoint2d> grips = GripsOf(arc);
  ASSERT_EQ(grips.size(), 6u);
  ExpectPointNear(grips[4], {0, 1}, 1e-12);
  arc.MoveGripPoints(Indices({4}), {0, 2});
  EXPECT_NEAR(arc.GetMajorRadius(), 3, 1e-12);
  EXPECT_NEAR(arc.GetMinorRadius(), 2, 1e-12);
  EXPECT_NEAR(arc.GetRotation(), kHalfPi, 1e-12);
  // The arc keeps its ends and still runs over the top.
  ExpectPointNear(arc.GetPointAtAngle(arc.GetStartAngle()), {2, 0}, 1e-12);
  ExpectPointNear(arc.GetPointAtAngle(arc.GetEndAngle()), {-2, 0}, 1e-12);
  ExpectPointNear(arc.GetPointAtAngle((arc.GetStartAngle() + arc.GetEndAngle()) / 2), {0, 3}, 1e-12);

  FcEllipse full = MakeEllipse({1, 1}, {2, 0}, 0.5);
  // Within the major radius the ratio follows; along the major axis the
  // axis lengthens and stays horizontal.
  full.MoveGripPoints(Indices({2}), {0, 0.5});
  EXPECT_NEAR(full.GetRadiusRatio(), 0.75, 1e-12);
  full.MoveGripPoints(Indices({1}), {1, 0});
  ExpectPointEq(full.GetMajorAxis(), {3, 0});
  // A minor grip dropped on the centre changes nothing; the centre grip
  // wins over any other and moves the whole ellipse.
  full.MoveGripPoints(Indices({4}), {0, 2.25});
  EXPECT_NEAR(full.GetRadiusRatio(), 0.75, 1e-12);
  full.MoveGripPoints(Indices({1, 0}), {1, 1});
  ExpectPointEq(full.GetCenter(), {2, 2});
  ExpectPointEq(full.GetMajorAxis(), {3, 0});
  // An arc's end follows the direction of its moved grip.
  FcEllipse quarter = MakeEllipse({0, 0}, {2, 0}, 0.5, 0, 90);
  quarter.MoveStretchPoints(Indices({2}), {-1, -1});
  EXPECT_NEAR(quarter.GetEndAngle(), kPi, 1e-12);
}

TEST(EllipseTest, AMinorGripStopsShortOfARatioNoFileKeeps) {
  // Onto the major axis, and so far out that the major axis would become
  // the minor one: either ratio would save as 0, and the file would no
  // longer open.
  for (const FcPoint2d drag : {FcPoint2d{0, -1 + 1e-14}, FcPoint2d{0, 1e15}}) {
    FcEllipse ellipse = MakeEllipse({0, 0}, {2, 0}, 0.5);
    ellipse.MoveGripPoints(Indices({2}), drag);
    EXPECT_EQ(ellipse.GetRadiusRatio(), 0.5);
    ExpectPointEq(ellipse.GetMajorAxis(), {2, 0});
  }
  FcEllipse ellipse = MakeEllipse({0, 0}, {2, 0}, 0.5);
  ellipse.SetRadiusRatio(kSmallestEllipseRatio / 2);
  EXPECT_EQ(ellipse.GetRadiusRatio(), 0.5);
}

TEST(EllipseTest, SnapRecordsTangentsAndCrossings) {
  FcEllipse arc = MakeEllipse({0, 0}, {2, 0}, 0.5, 0, 180);
  FcMatrix2d identity;
  GeomSegmentList segments;
  arc.GetSnapSegments(0, {}, 0, identity, segments);
  ASSERT_EQ(segments.size(), 7u);
  EXPECT_EQ(segments[0]->type, kGeomSegmentCurve);
  EXPECT_EQ(segments[0]->snapModes, 288);
  EXPECT_EQ(segments[0]->entity, &arc);
  EXPECT_EQ(segments[1]->snapModes, kOsnapCenter);
  EXPECT_EQ(segments[2]->snapModes, kOsnapEndpoint);
  ExpectPointNear(segments[3]->point, {-2, 0}, 1e-12);
  EXPECT_EQ(segments[6]->snapModes, kOsnapQuadrant);

  // The tangents from (0, 2) touch the full ellipse at y = 0.5; on the
  // upper arc both remain, and the one nearer the pick point is taken.
  const FcPoint2d base{0, 2};
  FcPoint2d out;
  int mode = kOsnapTangent;
  arc.GetTangentPoints(&base, {-3, 0}, 0, identity, out, mode);
  EXPECT_EQ(mode, kOsnapTangent);
  EXPECT_NEAR(out.y, 0.5, 1e-9);
  EXPECT_LT(out.x, 0);
  // Seen from below the arc the tangent points are off it.
  const FcPoint2d below{0, -2};
  mode = kOsnapTangent;
  arc.GetTangentPoints(&below, {-3, 0}, 0, identity, out, mode);
  EXPECT_EQ(mode, 0);

  GeomSegment line;
  line.type = kGeomSegmentLine;
  line.first = {-5, 0.5};
  line.second = {5, 0.5};
  ASSERT_TRUE(arc.IntersectWithSegment({3, 0}, 0, identity, line, out));
  ExpectPointNear(out, {std::sqrt(3.0), 0.5}, 1e-9);

  // Under a block's mirror or stretch the answers lie on the curve as the
  // block shows it: stretched, the arc runs four units each way and one up,
  // and the tangents from (0, 2) again touch it at y = 0.5.
  const FcMatrix2d mirror{-1, 0, 0, 0, 1, 0};
  ASSERT_TRUE(arc.IntersectWithSegment({3, 0}, 0, mirror, line, out));
  ExpectPointNear(out, {std::sqrt(3.0), 0.5}, 1e-9);
  const FcMatrix2d stretch{2, 0, 0, 0, 1, 0};
  ASSERT_TRUE(arc.IntersectWithSegment({3, 0}, 0, stretch, line, out));
  ExpectPointNear(out, {2 * std::sqrt(3.0), 0.5}, 1e-9);
  mode = kOsnapTangent;
  arc.GetTangentPoints(&base, {-3, 0}, 0, stretch, out, mode);
  EXPECT_EQ(mode, kOsnapTangent);
  ExpectPointNear(out, {-2 * std::sqrt(3.0), 0.5}, 1e-9);
}

// Crossings with circular arcs and with other ellipses, each kept to both
// spans and nearest the pick point. The ellipse 60 by 30 about the origin
// meets the circle of radius 10 about (30, 0) where 0.75 x^2 - 60 x + 1025
// = 0; stretched twice along x, where 15/16 x^2 - 120 x + 3725 = 0 about
// (60, 0).
TEST(EllipseTest, CrossesArcsAndOtherEllipses) {
  const auto arc = [](FcPoint2d centre, double radius, double startDegrees, double endDegrees) {
    GeomSegment record;
    record.type = kGeomSegmentArc;
    record.centre = centre;
    record.radius = radius;
    record.startAngle = startDegrees * kDegree;
    record.endAngle = endDegrees * kDegree;
    return record;
  };
  FcEllipse other = MakeEllipse({0, 0}, {0, 30}, 0.5);
  GeomSegment turned;
  turned.type = kGeomSegmentCurve;
  turned.entity = &other;
  const double x = (60 - std::sqrt(525.0)) / 1.5;
  const double y = 15 * std::sqrt(1 - x * x / 900);
  const double stretchedX = (120 - std::sqrt(431.25)) / 1.875;
  const double stretchedY = std::sqrt(225 - stretchedX * stretchedX / 16);
  const double both = std::sqrt(180.0);
  const FcMatrix2d identity;
  const FcMatrix2d stretch{2, 0, 0, 0, 1, 0};
  struct Case {
    const char* what;
    FcEllipse ellipse;
    FcMatrix2d matrix;
    GeomSegment other;
    FcPoint2d pick;
    bool found;
    FcPoint2d crossing;
  };
  const Case cases[] = {
      {"a circle, the crossing nearer the pick",
       MakeEllipse({0, 0}, {30, 0}, 0.5),
       identity,
       arc({30, 0}, 10, 0, 360),
       {x, -y - 1},
       true,
       {x, -y}},
      {"only the crossing on the ellipse's arc",
       MakeEllipse({0, 0}, {30, 0}, 0.5, 0, 180),
       identity,
       arc({30, 0}, 10, 0, 360),
       {x, -y},
       true,
       {x, y}},
      {"only the crossing on the arc's span",
       MakeEllipse({0, 0}, {30, 0}, 0.5),
       identity,
       arc({30, 0}, 10, 180, 360),
       {x, y},
       true,
       {x, -y}},
      {"an arc that stays inside",
       MakeEllipse({0, 0}, {30, 0}, 0.5),
       identity,
       arc({0, 0}, 10, 0, 360),
       {10, 0},
       false,
       {}},
      {"a circle across the ellipse of a stretched block",
       MakeEllipse({0, 0}, {30, 0}, 0.5),
       stretch,
       arc({60, 0}, 10, 0, 360),
       {stretchedX, stretchedY + 1},
       true,
       {stretchedX, stretchedY}},
      {"another ellipse", MakeEllipse({0, 0}, {30, 0}, 0.5), identity, turned, {both + 1, both}, true, {both, both}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcEllipse ellipse(c.ellipse);
    FcPoint2d out{-1, -1};
    ASSERT_EQ(ellipse.IntersectWithSegment(c.pick, 0, c.matrix, c.other, out), c.found);
    if (c.found) ExpectPointNear(out, c.crossing, 1e-9);
  }
}

TEST(EllipseTest, DrawsOnePolylineOnTheCurve) {
  FcGraph graph;
  struct Case {
    const char* name;
    FcEllipse ellipse;
    bool closed;
  } cases[] = {
      {"full", MakeEllipse({3, 4}, {-2, 5}, 0.25), true},
      {"arc crossing the major axis", MakeEllipse({3, 4}, {-2, 5}, 0.25, 300, 60), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.ellipse.SetLayer(graph.GetCurrentLayer());
    CurveSink sink(&graph, 0.01);
    c.ellipse.Draw(&sink);
    ASSERT_EQ(sink.curves.size(), 1u);
    const CurveSink::Curve& curve = sink.curves[0];
    EXPECT_EQ(curve.closed, c.closed);
    ASSERT_GT(curve.points.size(), 16u);
    for (const FcPoint2d& p : curve.points) ASSERT_LT(OffCurve(c.ellipse, p), 1e-12);
    if (c.closed) continue;
    ExpectPointNear(curve.points.front(), c.ellipse.GetPointAtAngle(c.ellipse.GetStartAngle()), 1e-12);
    ExpectPointNear(curve.points.back(), c.ellipse.GetPointAtAngle(c.ellipse.GetEndAngle()), 1e-12);
  }
}

class EllipseListTest : public EntityListTest {};

TEST_F(EllipseListTest, AFullEllipseListsItsAreaAnArcItsEnds) {
  FcEllipse full = MakeEllipse({1, 2}, {0, 2}, 0.5);
  EXPECT_EQ(OwnLines(full, 7), (std::vector<std::string>{
                                   "  Center point: X= 1.0000    Y= 2.0000",
                                   "  Major axis vector: X= 0.0000    Y= 2.0000",
                                   "  Minor axis vector: X= -1.0000    Y= 0.0000",
                                   "  Major axis length: 2.0000",
                                   "  Minor axis length: 1.0000",
                                   "  Minor/Major axis ratio: 0.5000",
                                   "  area 6.2832",
                               }));
  FcEllipse arc = MakeEllipse({0, 0}, {2, 0}, 0.5, 0, 90);
  const std::vector<std::string> lines = OwnLines(arc, 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"  Start point: X= 2.0000    Y= 0.0000",
                                              "  End point: X= 0.0000    Y= 1.0000", "  Start angle: 0.0000",
                                              "  End angle: 90.0000"}));
}

}  // namespace
