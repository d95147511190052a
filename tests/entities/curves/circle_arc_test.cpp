/*
 * Checks how arcs and circles are read, written, transformed, gripped, measured, broken into snap
 * and boundary segments, and listed. Small builders make curves and DXF group lists; each test
 * feeds one of them through an entity call and compares the result with values worked out by hand.
 * Two conventions run through the cases: angles are radians in the objects and degrees in the
 * tables, and an arc runs counterclockwise with its end above its start, so one that crosses zero
 * ends past 360. Table loops name their case with SCOPED_TRACE, so a failed check tells which row
 * it belongs to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/geom_segment_ops.h"
#include "tests/support/degree.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/entity_record_support.h"

namespace {

// Takes degrees and stores radians. An end below the start means that the arc crosses zero: 350 to
// 10 is later expected to read back as 350 to 370.
FcArc MakeArc(FcPoint2d centre, double radius, double startDegrees, double endDegrees) {
  FcArc arc;
  arc.SetCenter(centre);
  arc.SetRadius(radius);
  arc.SetStartAngle(startDegrees * kDegree);
  arc.SetEndAngle(endDegrees * kDegree);
  return arc;
}

FcCircle MakeCircle(FcPoint2d centre, double radius) {
  FcCircle circle;
  circle.SetCenter(centre);
  circle.SetRadius(radius);
  return circle;
}

// Builds an arc record with centre (2, 1) and radius 3; angles are degrees, as DXF has them. The
// extrusion goes between the circle data and the AcDbArc marker. With an empty extrusion that
// marker is at index 8, which the test of refused records relies on, so adding groups in front
// would shift it.
GroupList ArcGroups(const char* start, const char* end, const GroupList& extrusion) {
  GroupList groups = {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"},
                      {10, "2"}, {20, "1"},          {30, "0"}, {40, "3"}};
  groups.insert(groups.end(), extrusion.begin(), extrusion.end());
  groups.insert(groups.end(), {{100, "AcDbArc"}, {50, start}, {51, end}, {0, "EOF"}});
  return groups;
}

// An extrusion is the direction of the z axis of the curve's own plane. This one is the world z
// axis, so coordinates and angles stay as written.
const GroupList kUp = {{210, "0"}, {220, "0"}, {230, "1"}};
const GroupList kDown = {{210, "0"}, {220, "0"}, {230, "-1"}};
// A plane turned about the world y axis: its x axis is world y, its y axis
// world (-0.8, 0, 0.6), so seen from above (x, y) lies at (-0.8 y, x).
const GroupList kTilted = {{210, "0.6"}, {220, "0"}, {230, "0.8"}};

TEST(CircleArcTest, ClassConstants) {
  std::unique_ptr<FcObject> circle(FcCircle::Create());
  std::unique_ptr<FcObject> arc(FcArc::Create());
  EXPECT_EQ(circle->GetRecordName(), "CIRCLE");
  EXPECT_EQ(circle->GetDwgType(), 18);
  EXPECT_EQ(dynamic_cast<FcEntity&>(*circle).GetKind(), kEntityCircle);
  EXPECT_EQ(arc->GetRecordName(), "ARC");
  EXPECT_EQ(arc->GetDwgType(), 17);
  EXPECT_EQ(dynamic_cast<FcEntity&>(*arc).GetKind(), kEntityArc);
}

// A reversed extrusion means the arc was drawn seen from below: its x axis
// is world -x, so the world curve is the mirror image about the y axis.
TEST(CircleArcTest, ArcRecordsReadAsWorldArcs) {
  // The groups hold angles in the curve's own plane; start and end are the world angles expected.
  // Seen from below, angle a becomes 180 - a and the ends swap: 300 to 30 gives a start of 180 -
  // 30 = 150 and an end of 180 - 300 = -120, which is 240. In the tilted plane the centre (2, 1)
  // lands at (-0.8, 2), and the directions 0 and 90 become 90 and 180.
  struct Case {
    const char* name;
    GroupList groups;
    FcPoint2d centre;
    double start;
    double end;
  } cases[] = {
      {"crossing zero", ArcGroups("350", "10", {}), {2, 1}, 350, 370},
      {"equal angles make a full turn", ArcGroups("45", "45", {}), {2, 1}, 45, 405},
      {"extrusion up", ArcGroups("0", "90", kUp), {2, 1}, 0, 90},
      {"extrusion down", ArcGroups("0", "90", kDown), {-2, 1}, 90, 180},
      {"extrusion down crossing zero", ArcGroups("300", "30", kDown), {-2, 1}, 150, 240},
      {"extrusion tilted", ArcGroups("0", "90", kTilted), {-0.8, 2}, 90, 180},
  };
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcArc arc;
    ASSERT_EQ(ReadFromGroups(arc, c.groups, graph), kFcStatusOk);
    ExpectPointNear(arc.GetCenter(), c.centre, 1e-12);
    EXPECT_NEAR(arc.GetStartAngle(), c.start * kDegree, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), c.end * kDegree, 1e-12);
  }
}

TEST(CircleArcTest, ReversedArcKeepsItsWorldEndPoints) {
  // Seen from below, (2, 1) is world (-2, 1) and the point at 0 degrees
  // lies to its world left.
  FcGraph graph;
  FcArc arc;
  ASSERT_EQ(ReadFromGroups(arc, ArcGroups("0", "90", kDown), graph), kFcStatusOk);
  // The record's start, (5, 1) in its own plane, is (-5, 1) in the world. Mirroring reverses the
  // direction of travel, so that point has to become the end for the arc to stay counterclockwise.
  ExpectPointNear(arc.GetEndPoint(), {-5, 1}, 1e-12);
  ExpectPointNear(arc.GetStartPoint(), {-2, 4}, 1e-12);
  FcCircle circle;
  // The circle record has no group 30 and must still read; its centre is mirrored just as the
  // arc's is.
  ASSERT_EQ(ReadFromGroups(circle,
                           {{5, "2B"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"}, {10, "2"}, {20, "1"}, {40, "3"},
                            {210, "0"}, {220, "0"}, {230, "-1"}, {0, "EOF"}},
                           graph),
            kFcStatusOk);
  ExpectPointNear(circle.GetCenter(), {-2, 1}, 1e-12);
}

// DWG arcs and circles seen from below come in at the same world place as
// their DXF records: centre (2, 1) is world (-2, 1), 0..90 becomes 90..180.
// In a tilted plane at elevation 5, (x, y) lies at (3 - 0.8 y, x) seen from
// above: the centre keeps its radius and the arc runs towards its ends.
TEST(CircleArcTest, DwgCurvesInAPlaneOfTheirOwnReadAsWorldCurves) {
  // The tilted centre comes from x = 5 * 0.6 - 0.8 * 1 = 2.2 and y = 2. Elevation therefore shifts
  // the curve sideways as soon as its plane is not level.
  struct Case {
    const char* name;
    double extrusion[3];
    double elevation;
    FcPoint2d centre;
    double start;
    double end;
  } cases[] = {
      {"seen from above", {0, 0, 1}, 0, {2, 1}, 0, 90},
      {"seen from below", {0, 0, -1}, 0, {-2, 1}, 90, 180},
      {"tilted", {0.6, 0, 0.8}, 5, {2.2, 2}, 90, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the fields in the order the reader takes them: centre, radius, two flag bits,
    // extrusion. The set bit is the short form of a zero thickness. The clear bit says that three
    // extrusion numbers follow, so even the plain (0, 0, 1) is spelled out here.
    const auto circleBits = [&c](FcFilerDwg& filer) {
      for (const double value : {2.0, 1.0, c.elevation, 3.0}) filer.WriteBitDouble(value);
      filer.WriteBit(1);
      filer.WriteBit(0);
      for (const double value : c.extrusion) filer.WriteBitDouble(value);
    };
    const std::vector<char> circleOnly = DwgBits(circleBits);
    FcCircle circle;
    ASSERT_EQ(ReadDwgDataPrefix(circle, circleOnly, circleOnly.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
    ExpectPointNear(circle.GetCenter(), c.centre, 1e-12);
    EXPECT_EQ(circle.GetRadius(), 3);
    // An arc's data is the circle's data followed by the start and end angles, in radians, so the
    // same writer serves for both.
    const std::vector<char> arcBits = DwgBits([&](FcFilerDwg& filer) {
      circleBits(filer);
      filer.WriteBitDouble(0.0);
      filer.WriteBitDouble(kHalfPi);
    });
    FcArc arc;
    ASSERT_EQ(ReadDwgDataPrefix(arc, arcBits, arcBits.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
    ExpectPointNear(arc.GetCenter(), c.centre, 1e-12);
    EXPECT_EQ(arc.GetRadius(), 3);
    EXPECT_NEAR(arc.GetStartAngle(), c.start * kDegree, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), c.end * kDegree, 1e-12);
  }
}

TEST(CircleArcTest, RecordsWithoutACurveAreRefused) {
  FcGraph graph;
  // One radius is negative; the other is beyond the range of a double, which ends near 1.8e308,
  // and so has no finite value.
  for (const char* radius : {"-1", "1e999"}) {
    SCOPED_TRACE(radius);
    FcCircle circle;
    EXPECT_NE(ReadFromGroups(circle, {{5, "2B"}, {100, "AcDbEntity"}, {100, "AcDbCircle"}, {40, radius}, {0, "EOF"}}, graph),
              kFcStatusOk);
  }
  FcArc arc;
  GroupList wrongMarker = ArcGroups("0", "90", {});
  // Index 8 is the AcDbArc marker, as the extrusion is empty. The rest of the record stays valid,
  // so the refusal can come from the marker alone.
  wrongMarker[8].second = "AcDbLine";
  EXPECT_NE(ReadFromGroups(arc, wrongMarker, graph), kFcStatusOk);
  // A DWG circle with a radius that is no number.
  FcCircle broken = MakeCircle({1, 1}, std::numeric_limits<double>::quiet_NaN());
  const std::vector<char> bytes = DwgBits([&](FcFilerDwg& filer) { broken.WriteDwgData(filer); });
  FcCircle read;
  EXPECT_EQ(ReadDwgDataPrefix(read, bytes, bytes.size(), FcFilerDwg::kVersion2000), kFcStatusReadError);
}

TEST(CircleArcTest, DwgDataRefusesShortData) {
  FcArc arc = MakeArc({1.5, -2}, 3, 10, 100);
  const std::vector<char> bytes = DwgBits([&](FcFilerDwg& filer) { arc.WriteDwgData(filer); });
  // Cuts the data at each length from nothing to one byte short. A new arc is made for each cut,
  // so no value from an earlier read can carry over.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    FcArc read;
    const int result = ReadDwgDataPrefix(read, bytes, length, FcFilerDwg::kVersion2000);
    if (result == kFcStatusOk) continue;  // the last byte may hold only padding
    EXPECT_EQ(result, kFcStatusReadError) << length;
  }
  // The whole data must read, or the refusals above would prove nothing about the cutting.
  FcArc read;
  ASSERT_EQ(ReadDwgDataPrefix(read, bytes, bytes.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
  EXPECT_NEAR(read.GetEndAngle(), 100 * kDegree, 1e-15);
}

// The test framework builds a new fixture object for each test, so each starts with its own empty
// graph.
class CircleArcRecordTest : public testing::Test {
 protected:
  FcGraph graph;
};

TEST_F(CircleArcRecordTest, RoundTripsThroughEveryForm) {
  FcCircle circle = MakeCircle({1.5, -2.25}, 7.125);
  // This arc crosses zero, so the round trips also cover an end angle past a full turn.
  FcArc arc = MakeArc({-3, 4}, 0.5, 350, 10);
  GiveCommonProperties(circle, graph);
  GiveCommonProperties(arc, graph);
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string text;
    const std::unique_ptr<FcCircle> readCircle = DxfRoundTrip(circle, kind, graph);
    const std::unique_ptr<FcArc> readArc = DxfRoundTrip(arc, kind, graph, &text);
    ASSERT_NE(readCircle, nullptr);
    ASSERT_NE(readArc, nullptr);
    ExpectSameCommonProperties(*readCircle, circle);
    ExpectSameCommonProperties(*readArc, arc);
    ExpectPointNear(readCircle->GetCenter(), circle.GetCenter(), 1e-12);
    EXPECT_EQ(readCircle->GetRadius(), circle.GetRadius());
    ExpectPointNear(readArc->GetCenter(), arc.GetCenter(), 1e-12);
    // DXF holds degrees, so the angles are converted on the way out and back and may differ in the
    // last digits. DWG holds the radians themselves, which is why the checks further down ask for
    // equal values.
    EXPECT_NEAR(readArc->GetStartAngle(), arc.GetStartAngle(), 1e-14);
    EXPECT_NEAR(readArc->GetEndAngle(), arc.GetEndAngle(), 1e-14);
    // Binary DXF has no such text to search. The groups must follow one another directly, so this
    // also settles that no elevation or extrusion is written among them, and that the end goes out
    // as 370, not 10.
    if (kind == FcFileKind::kAsciiDxf) {
      EXPECT_NE(text.find(Groups({{100, "AcDbCircle"}, {10, "-3.0"}, {20, "4.0"}, {40, "0.5"}, {100, "AcDbArc"},
                                  {50, "350.0"}, {51, "370.0"}})),
                std::string::npos)
          << text;
    }
  }
  const std::unique_ptr<FcCircle> dwgCircle = DwgRoundTrip(circle, graph);
  const std::unique_ptr<FcArc> dwgArc = DwgRoundTrip(arc, graph);
  ASSERT_NE(dwgCircle, nullptr);
  ASSERT_NE(dwgArc, nullptr);
  ExpectPointNear(dwgCircle->GetCenter(), circle.GetCenter(), 1e-12);
  EXPECT_EQ(dwgCircle->GetRadius(), circle.GetRadius());
  EXPECT_EQ(dwgArc->GetStartAngle(), arc.GetStartAngle());
  EXPECT_EQ(dwgArc->GetEndAngle(), arc.GetEndAngle());
  EXPECT_EQ(dwgArc->GetRadius(), arc.GetRadius());
}

TEST(CircleArcTest, TransformKeepsTheArcCounterClockwise) {
  // A matrix is two rows of three, each with the factors for x and y and then the shift: the
  // quarter turn gives x' = -y and y' = x, taking (1, 0) to (0, 1). An uneven scale leaves an arc
  // an arc, whose radius here follows the x factor. Mirrors swap the ends: about the x axis, 0 to
  // 90 becomes -90 to 0, expected as 270 to 360.
  struct Case {
    const char* name;
    FcMatrix2d matrix;
    FcPoint2d centre;
    double radius;
    double start;
    double end;
  } cases[] = {
      {"uniform scale", {2, 0, 0, 0, 2, 0}, {2, 0}, 2, 0, 90},
      {"scale in x only", {2, 0, 0, 0, 1, 0}, {2, 0}, 2, 0, 90},
      {"mirror about the y axis", {-1, 0, 0, 0, 1, 0}, {-1, 0}, 1, 90, 180},
      {"mirror about the x axis", {1, 0, 0, 0, -1, 0}, {1, 0}, 1, 270, 360},
      {"quarter turn", {0, -1, 0, 1, 0, 0}, {0, 1}, 1, 90, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcArc arc = MakeArc({1, 0}, 1, 0, 90);
    arc.Transform(c.matrix);
    ExpectPointNear(arc.GetCenter(), c.centre, 1e-12);
    EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-12);
    EXPECT_NEAR(arc.GetStartAngle(), c.start * kDegree, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), c.end * kDegree, 1e-12);
    FcCircle circle = MakeCircle({1, 0}, 1);
    circle.Transform(c.matrix);
    ExpectPointNear(circle.GetCenter(), c.centre, 1e-12);
    EXPECT_NEAR(circle.GetRadius(), c.radius, 1e-12);
  }
}

TEST(CircleArcTest, LengthAndArea) {
  // An arc's area is the part between the curve and its chord, r * r / 2 * (t - sin t) for a sweep
  // t. With radius 2 a quarter gives 2 * (pi / 2 - 1) = pi - 2. Past a half turn the sine is
  // negative, so three quarters gives 3 pi + 2, more than the plain sector.
  struct Case {
    const char* name;
    double start;
    double end;
    double length;
    double area;
  } cases[] = {
      {"half circle", 0, 180, 2 * kPi, 2 * kPi},
      {"quarter", 0, 90, kPi, kPi - 2},
      {"three quarters", 0, 270, 3 * kPi, 3 * kPi + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FcArc arc = MakeArc({5, 5}, 2, c.start, c.end);
    EXPECT_NEAR(arc.GetLength(), c.length, 1e-12);
    EXPECT_NEAR(arc.GetArea(), c.area, 1e-12);
  }
  const FcCircle circle = MakeCircle({5, 5}, 2);
  EXPECT_NEAR(circle.GetLength(), 4 * kPi, 1e-12);
  EXPECT_NEAR(circle.GetArea(), 4 * kPi, 1e-12);
}

TEST(CircleArcTest, CircleGrips) {
  FcCircle circle = MakeCircle({1, 1}, 2);
  const std::vector<FcPoint2d> grips = GripsOf(circle);
  // Grip 0 is the centre; 1 to 4 are the quadrant points, counterclockwise from the right. The
  // index lists below depend on this order.
  ASSERT_EQ(grips.size(), 5u);
  ExpectPointNear(grips[0], {1, 1}, 1e-12);
  ExpectPointNear(grips[2], {1, 3}, 1e-12);
  ExpectPointNear(grips[4], {1, -1}, 1e-12);
  // A quadrant dragged onto the centre keeps the radius.
  circle.MoveGripPoints(Indices({1}), {-2, 0});
  EXPECT_EQ(circle.GetRadius(), 2);
  // The top grip goes from (1, 3) to (1, 6), 5 above the centre. A quadrant grip changes the
  // radius and leaves the centre where it is.
  circle.MoveGripPoints(Indices({2}), {0, 3});
  EXPECT_NEAR(circle.GetRadius(), 5, 1e-12);
  // The centre moves first; the quadrant is then taken about the new centre.
  circle.MoveGripPoints(Indices({0, 3}), {1, 0});
  // With the centre now at (2, 1) and radius 5, the left quadrant is (-3, 1); moved by 1 it is
  // (-2, 1), 4 from the centre. Taken about the old centre it would have given 5.
  ExpectPointNear(circle.GetCenter(), {2, 1}, 1e-12);
  EXPECT_NEAR(circle.GetRadius(), 4, 1e-12);
  // Stretch point 0 is the centre, and moving it carries the circle along.
  circle.MoveStretchPoints(Indices({0}), {0, -1});
  ExpectPointNear(circle.GetCenter(), {2, 0}, 1e-12);
}

TEST(CircleArcTest, ArcGripsAndStretch) {
  // Grips are start, middle and end, in that order. Dragging the middle down by 1 puts it at (0,
  // 0), in line with both ends, and no circle passes through three points in a line.
  FcArc arc = MakeArc({0, 0}, 1, 0, 180);
  // Two grips at once, or the middle dragged onto the chord, change nothing.
  arc.MoveGripPoints(Indices({0, 2}), {1, 1});
  arc.MoveGripPoints(Indices({1}), {0, -1});
  ExpectPointNear(arc.GetCenter(), {0, 0}, 1e-12);
  EXPECT_NEAR(arc.GetEndAngle(), kPi, 1e-12);
  // The middle raised to (0, 2): the arc through (1, 0), (0, 2), (-1, 0).
  arc.MoveGripPoints(Indices({1}), {0, 1});
  // The centre is (0, c) with equal distances to (1, 0) and (0, 2): 1 + c * c = (2 - c) * (2 - c),
  // so c = 0.75 and the radius is 1.25.
  ExpectPointNear(arc.GetCenter(), {0, 0.75}, 1e-12);
  EXPECT_NEAR(arc.GetRadius(), 1.25, 1e-12);
  ExpectPointNear(arc.GetStartPoint(), {1, 0}, 1e-12);
  ExpectPointNear(arc.GetEndPoint(), {-1, 0}, 1e-12);
  // Both ends stretched: the arc moves.
  arc.MoveStretchPoints(Indices({0, 1}), {3, 0});
  ExpectPointNear(arc.GetCenter(), {3, 0.75}, 1e-12);
  EXPECT_NEAR(arc.GetRadius(), 1.25, 1e-12);
  // One end stretched: rebuilt through the moved end and the middle.
  FcArc quarter = MakeArc({0, 0}, 1, 0, 180);
  // Stretch points are numbered apart from grips: index 1 is the end here, while grip 1 is the
  // middle. The end moves from (-1, 0) to (0, 0), and the start must stay.
  quarter.MoveStretchPoints(Indices({1}), {1, 0});
  ExpectPointNear(quarter.GetEndPoint(), {0, 0}, 1e-12);
  ExpectPointNear(quarter.GetStartPoint(), {1, 0}, 1e-12);
}

TEST(CircleArcTest, SegmentRecordsUnderMatrices) {
  FcMatrix2d identity;
  const FcMatrix2d mirror{-1, 0, 0, 0, 1, 0};
  const FcMatrix2d stretch{2, 0, 0, 0, 1, 0};
  FcCircle circle = MakeCircle({1, 1}, 2);
  // The sweep from 45 to 200 passes the quadrant points at 90 and 180 but not those at 0 and 270,
  // which the last part of this test counts on.
  FcArc arc = MakeArc({1, 1}, 2, 45, 200);

  GeomSegmentList segments;
  circle.GetSnapSegments(0, {}, 0, identity, segments);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0]->snapModes, kSnapTagCircle);
  EXPECT_NEAR(segments[0]->endAngle, kTwoPi, 1e-15);
  segments.clear();
  circle.GetBoundarySegments(identity, segments);
  // For snapping the circle is one full-turn record, but as a boundary it is two arcs that
  // together make the full turn.
  EXPECT_EQ(segments.size(), 2u);

  // A mirrored circle still bounds a hatch; one stretched, even along
  // turned axes, does not.
  segments.clear();
  circle.GetBoundarySegments(mirror, segments);
  ASSERT_EQ(segments.size(), 2u);
  ExpectPointNear(segments[0]->centre, {-1, 1}, 1e-12);
  EXPECT_NEAR(segments[0]->radius, 2.0, 1e-12);
  EXPECT_NEAR(segments[1]->endAngle - segments[0]->startAngle, kTwoPi, 1e-12);
  segments.clear();
  // This maps (x, y) to (-y, 2x). Both diagonal factors are zero, so a test for even scaling that
  // looked at them alone would take it for circular.
  const FcMatrix2d turnedStretch{0, -1, 0, 2, 0, 0};
  circle.GetBoundarySegments(turnedStretch, segments);
  arc.GetBoundarySegments(turnedStretch, segments);
  EXPECT_TRUE(segments.empty());
  // Mirrored, it is as much a circle to snap to; stretched, only its centre
  // and quadrant points stay its own.
  circle.GetSnapSegments(0, {}, 0, mirror, segments);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0]->type, kGeomSegmentArc);
  EXPECT_EQ(segments[0]->snapModes, kSnapTagCircle);
  ExpectPointNear(segments[0]->centre, {-1, 1}, 1e-12);
  EXPECT_NEAR(segments[0]->radius, 2.0, 1e-12);
  EXPECT_NEAR(segments[0]->endAngle - segments[0]->startAngle, kTwoPi, 1e-12);
  segments.clear();
  circle.GetSnapSegments(0, {}, 0, stretch, segments);
  // The five points are the centre and four quadrants. Doubling x takes the centre (1, 1) to (2,
  // 1) and the right quadrant (3, 1) to (6, 1).
  ASSERT_EQ(segments.size(), 5u);
  ExpectPointNear(segments[0]->point, {2, 1}, 1e-12);
  EXPECT_EQ(segments[0]->snapModes, kOsnapCenter);
  ExpectPointNear(segments[1]->point, {6, 1}, 1e-12);
  EXPECT_EQ(segments[1]->snapModes, kOsnapQuadrant);

  segments.clear();
  arc.GetSnapSegments(0, {}, 0, mirror, segments);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0]->type, kGeomSegmentArc);
  EXPECT_EQ(segments[0]->snapModes, kSnapTagArc);
  // Mirrored, 45 to 200 becomes 180 - 200 = -20, given as 340, to 180 - 45 = 135, given as 495 so
  // that the end stays above the start. The sweep is still 155 degrees.
  EXPECT_NEAR(segments[0]->startAngle, 340 * kDegree, 1e-12);
  EXPECT_NEAR(segments[0]->endAngle, 495 * kDegree, 1e-12);

  // Not circular, even when turned so that its diagonal is zero: the
  // centre, the ends and the quadrant points the arc passes, 90 and 180
  // degrees, each mapped.
  for (const FcMatrix2d& matrix : {stretch, turnedStretch}) {
    segments.clear();
    arc.GetBoundarySegments(matrix, segments);
    EXPECT_TRUE(segments.empty());
    arc.GetSnapSegments(0, {}, 0, matrix, segments);
    ASSERT_EQ(segments.size(), 5u);
    // The order is part of the check: centre, start, end, then the quadrants by rising angle. The
    // points are in the arc's own coordinates and are mapped one by one below.
    const FcPoint2d expected[] = {{1, 1}, arc.GetStartPoint(), arc.GetEndPoint(), {1, 3}, {-1, 1}};
    const int modes[] = {kOsnapCenter, kOsnapEndpoint, kOsnapEndpoint, kOsnapQuadrant, kOsnapQuadrant};
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(segments[k]->type, kGeomSegmentPoint);
      EXPECT_EQ(segments[k]->snapModes, modes[k]);
      // Works on a copy, as TransformPoint changes the point it is given.
      FcPoint2d mapped = expected[k];
      TransformPoint(matrix, mapped);
      ExpectPointNear(segments[k]->point, mapped, 1e-12);
    }
  }
}

// Adds nothing to EntityListTest; it gives these tests a group name of their own.
class CircleArcListTest : public EntityListTest {};

TEST_F(CircleArcListTest, ListsCentreRadiusAndAngles) {
  FcCircle circle = MakeCircle({1, 2}, 2);
  // With radius 2 the circumference and the area are both 4 pi, so the two lines show the same
  // number.
  EXPECT_EQ(OwnLines(circle, 4), (std::vector<std::string>{"  Center point: X= 1.0000    Y= 2.0000",
                                                          "  Radius  2.0000", "  Circumference  12.5664",
                                                          "  Area 12.5664"}));
  // The list shows the end as 10, although the arc counts it as 370. The length is 20 degrees at
  // radius 2, which is 0.6981.
  FcArc arc = MakeArc({1, 2}, 2, 350, 10);
  EXPECT_EQ(OwnLines(arc, 5), (std::vector<std::string>{"  Center point: X= 1.0000    Y= 2.0000",
                                                       "  Radius  2.0000", "  Start Angle\t350.0000",
                                                       "  End Angle\t10.0000", "  Length\t0.6981"}));
}

// In foot-and-inch units a length is feet and inches, but an area is no
// length: it reads in square inches and square feet.
TEST_F(CircleArcListTest, AreaIsListedAsAnAreaInFootAndInchUnits) {
  // Format 4 is feet and inches with fractions, and precision 2 rounds to quarter inches.
  graph.GetSysVars().lunits = 4;
  graph.GetSysVars().luprec = 2;
  FcCircle circle = MakeCircle({0, 0}, 12);
  // Asks for two lines and gets the last two of the circle's four. The circumference is 75.40
  // inches, 6 feet 3.40, rounded to 3 1/2. The area is 144 pi = 452.39 square inches, and dividing
  // by 144 gives 3.14 square feet.
  EXPECT_EQ(OwnLines(circle, 2),
            (std::vector<std::string>{"  Circumference  6'-3 1/2\"", "  Area 452.39  Square in. (3.14  Square ft.)"}));
}

}  // namespace
