#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/hatch_in_plane_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/open_text.h"
#include "tests/support/plane_seen_from_above.h"
#include "tests/support/point_expect.h"
#include "tests/support/temp_dir.h"

namespace {

// A hatch record in the plane, up to its loops; the loops follow, then
// Tail().
std::string TiltedHatchHead(const PlaneSeenFromAbove& plane, const char* name) {
  const auto& n = plane.Normal();
  return LfGroup(0, "HATCH") + LfGroup(5, "2A") + LfGroup(100, "AcDbEntity") + LfGroup(8, "0") +
         LfGroup(100, "AcDbHatch") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(30, plane.Elevation()) +
         LfGroup(210, n[0]) + LfGroup(220, n[1]) + LfGroup(230, n[2]) + LfGroup(2, name) + LfGroup(70, "0") +
         LfGroup(71, "0");
}

// Distance from the plane's point to a boundary drawn in the plane, and
// whether the point lies inside it.
struct InPlaneShape {
  const char* name;
  std::string loop;
  std::function<double(const FcPoint2d&)> off;
  std::function<bool(const FcPoint2d&)> inside;
};

double DistanceToSlotPiece(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A slot of two half circles of radius 2 about (0, 2) and (6, 2) joined by
// lines, as an edge loop run either way: counter-clockwise along y = 0
// first, or clockwise along y = 4. Its arcs have the same file angles both
// ways, the clockwise ones' being their true angles negated.
std::string SlotLoop(bool counterClockwise) {
  const double first = counterClockwise ? 0.0 : 4.0;
  const double second = 4.0 - first;
  const std::string turn = LfGroup(73, counterClockwise ? "1" : "0");
  const auto line = [](double fromX, double y, double toX) {
    return LfGroup(72, "1") + LfGroup(10, fromX) + LfGroup(20, y) + LfGroup(11, toX) + LfGroup(21, y);
  };
  const auto arc = [&turn](double x, double start, double end) {
    return LfGroup(72, "2") + LfGroup(10, x) + LfGroup(20, 2.0) + LfGroup(40, 2.0) + LfGroup(50, start) +
           LfGroup(51, end) + turn;
  };
  return LfGroup(92, "1") + LfGroup(93, "4") + line(0, first, 6) + arc(6, 270, 90) + line(6, second, 0) +
         arc(0, 90, 270) + LfGroup(97, "0");
}

// The slot either way, and a half ellipse about the origin with its major
// axis (4, 2), ratio 0.5, closed by its chord.
std::vector<InPlaneShape> SlotAndHalfEllipse() {
  const auto slotOff = [](const FcPoint2d& p) { return std::fabs(DistanceToSlotPiece(p, {0, 2}, {6, 2}) - 2.0); };
  const auto slotInside = [](const FcPoint2d& p) { return DistanceToSlotPiece(p, {0, 2}, {6, 2}) < 2.0; };
  // Along the axes, whose semi-axes are a and a / 2.
  const double a = 2 * std::sqrt(5.0);
  const auto ellipseValue = [a](const FcPoint2d& p) {
    const double u = (2 * p.x + p.y) / std::sqrt(5.0);
    const double v = (-p.x + 2 * p.y) / std::sqrt(5.0);
    return u * u / (a * a) + v * v / (0.25 * a * a) - 1.0;
  };
  const auto chordSide = [](const FcPoint2d& p) { return (2 * p.y - p.x) / std::sqrt(5.0); };
  return {
      {"slot, counter-clockwise arcs", SlotLoop(true), slotOff, slotInside},
      {"slot, clockwise arcs", SlotLoop(false), slotOff, slotInside},
      {"half ellipse",
       LfGroup(92, "1") + LfGroup(93, "2") + LfGroup(72, "3") + LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(11, 4.0) +
           LfGroup(21, 2.0) + LfGroup(40, 0.5) + LfGroup(50, 0.0) + LfGroup(51, 180.0) + LfGroup(73, "1") +
           LfGroup(72, "1") + LfGroup(10, -4.0) + LfGroup(20, -2.0) + LfGroup(11, 4.0) + LfGroup(21, 2.0) +
           LfGroup(97, "0"),
       [=](const FcPoint2d& p) {
         // Near the ellipse the value changes by 2 / the minor semi-axis
         // per unit of distance at most.
         return std::min(std::fabs(ellipseValue(p)) * a / 4.0, std::fabs(chordSide(p)));
       },
       [=](const FcPoint2d& p) { return ellipseValue(p) < 0.0 && chordSide(p) > 0.0; }},
  };
}

// PlanesOfEveryKind of every kind: the drawing's own, seen from below, and tilted
// each way, one so steep that it shortens a direction to a tenth.
std::vector<PlaneSeenFromAbove> PlanesOfEveryKind() {
  return {{{0, 0, 1}, 0},  {{0, 0, -1}, 2},        {{0, 1, 1}, 3},
          {{1, 1, 1}, -4}, {{0.9, 0.2, 0.1}, 1.5}, {{-0.3, 0.5, -0.8}, 2}};
}

// A continuous family at 30 degrees in the plane, half a unit apart.
const std::string kUserPattern = LfGroup(75, "0") + LfGroup(76, "0") + LfGroup(52, 30.0) + LfGroup(41, 1.0) +
                                 LfGroup(77, "0") + LfGroup(78, "1") + LfGroup(53, 30.0) + LfGroup(43, 0.0) +
                                 LfGroup(44, 0.0) + LfGroup(45, -0.25) + LfGroup(46, 0.5 * std::cos(kPi / 6)) +
                                 LfGroup(79, "0") + LfGroup(98, "0");

std::string EntitiesOnlyFile(const std::string& records) { return LfSection("ENTITIES", records) + kLfEof; }

FcHatch* TheOneHatch(FcGraph& graph) {
  if (graph.GetCurrentEntitySet()->GetCount() != 1) return nullptr;
  return dynamic_cast<FcHatch*>(graph.GetCurrentEntitySet()->GetAt(0));
}

// The hatch's loops close and lie where the plane puts the shape; its
// pattern lines start and end on the shape and run inside it.
void ExpectShapeSeenFromAbove(FcHatch& hatch, const PlaneSeenFromAbove& plane, const InPlaneShape& shape) {
  ASSERT_EQ(hatch.GetLoops().GetCount(), 1);
  std::vector<FcPoint2d> points;
  ASSERT_TRUE(hatch.GetLoops().GetAt(0).AppendPoints(1e-3, points)) << "the loop does not close";
  for (const FcPoint2d& p : points) EXPECT_LT(shape.off(plane.InPlane(p)), 1e-9) << p.x << "," << p.y;
  std::vector<HatchSegment> segments;
  ASSERT_TRUE(hatch.GetPattern().GenerateSegments(hatch.GetLoops(), segments));
  EXPECT_GT(segments.size(), 3u);
  for (const HatchSegment& segment : segments) {
    const FcPoint2d start = plane.InPlane(segment.start);
    const FcPoint2d end = plane.InPlane(segment.end);
    EXPECT_LT(shape.off(start), 1e-7);
    EXPECT_LT(shape.off(end), 1e-7);
    EXPECT_TRUE(shape.inside({(start.x + end.x) / 2, (start.y + end.y) / 2}));
  }
}

// A hatch whose boundary closes in its plane closes seen from above, in
// every plane: a circular arc edge of a tilted plane is an elliptic arc
// seen from above, and an elliptic one another elliptic arc, whose axes
// are not the images of the first one's. Read from DXF, from the DWG
// record, and from the DXF and DWG saves of the drawing read, the loop
// holds the shape and the pattern lines fill it.
TEST(TiltedHatchFilesTest, ABoundaryThatClosesInItsPlaneClosesSeenFromAbove) {
  for (const PlaneSeenFromAbove& plane : PlanesOfEveryKind()) {
    const auto& n = plane.Normal();
    SCOPED_TRACE("normal " + ExactReal(n[0]) + "," + ExactReal(n[1]) + "," + ExactReal(n[2]));
    for (const InPlaneShape& shape : SlotAndHalfEllipse()) {
      SCOPED_TRACE(shape.name);
      const std::string record = TiltedHatchHead(plane, "USER") + LfGroup(91, "1") + shape.loop + kUserPattern;
      FcGraph graph;
      ASSERT_EQ(OpenText(graph, EntitiesOnlyFile(record)), FcOpenResult::kDone);
      FcHatch* read = TheOneHatch(graph);
      ASSERT_NE(read, nullptr);
      {
        SCOPED_TRACE("DXF");
        ExpectShapeSeenFromAbove(*read, plane, shape);
      }
      {
        SCOPED_TRACE("DWG record");
        FcGraph flat;
        ASSERT_EQ(OpenText(flat, EntitiesOnlyFile(TiltedHatchHead({{0, 0, 1}, 0}, "USER") + LfGroup(91, "1") +
                                                  shape.loop + kUserPattern)),
                  FcOpenResult::kDone);
        FcHatch* inPlane = TheOneHatch(flat);
        ASSERT_NE(inPlane, nullptr);
        FcHatch fromDwg;
        ASSERT_EQ(ReadHatchDwgInPlane(*inPlane, plane, fromDwg), 0);
        ExpectShapeSeenFromAbove(fromDwg, plane, shape);
      }
      TempDir dir;
      for (const auto& [name, kind] :
           {std::pair{"saved.dxf", FcFileKind::kAsciiDxf}, {"saved.dwg", FcFileKind::kDwg}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(SaveDrawing(graph, dir.path() + name, kind, false, false), FcSaveResult::kDone);
        FcGraph again;
        ASSERT_EQ(OpenDrawing(again, dir.path() + name, false, nullptr), FcOpenResult::kDone);
        FcHatch* saved = TheOneHatch(again);
        ASSERT_NE(saved, nullptr);
        ExpectShapeSeenFromAbove(*saved, plane, shape);
      }
    }
  }
}

// A polyline loop cannot hold an elliptic arc: each bulged segment stays
// a circular arc, through where the plane puts its ends and its middle, so
// that the loop still closes and meets the shape there.
TEST(TiltedHatchFilesTest, APolylineLoopKeepsItsArcsThroughTheirEndsAndMiddles) {
  const struct Vertex {
    FcPoint2d at;
    double bulge;
  } vertices[] = {{{0, 0}, 0.5}, {{6, 0}, 0}, {{6, 4}, -0.3}, {{0, 4}, 0}};
  std::string loop = LfGroup(92, "3") + LfGroup(72, "1") + LfGroup(73, "1") + LfGroup(93, "4");
  for (const Vertex& v : vertices) loop += LfGroup(10, v.at.x) + LfGroup(20, v.at.y) + LfGroup(42, v.bulge);
  loop += LfGroup(97, "0");
  for (const PlaneSeenFromAbove& plane : PlanesOfEveryKind()) {
    const auto& n = plane.Normal();
    SCOPED_TRACE("normal " + ExactReal(n[0]) + "," + ExactReal(n[1]) + "," + ExactReal(n[2]));
    FcGraph graph;
    ASSERT_EQ(
        OpenText(graph, EntitiesOnlyFile(TiltedHatchHead(plane, "USER") + LfGroup(91, "1") + loop + kUserPattern)),
        FcOpenResult::kDone);
    FcHatch* hatch = TheOneHatch(graph);
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->GetLoops().GetCount(), 1);
    const auto* read = dynamic_cast<const FcPLineEdge*>(&hatch->GetLoops().GetAt(0));
    ASSERT_NE(read, nullptr);
    std::vector<FcPoint2d> points;
    EXPECT_TRUE(read->AppendPoints(1e-3, points));
    ASSERT_EQ(read->SegmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Vertex& from = vertices[i];
      const Vertex& to = vertices[(i + 1) % 4];
      const FcPLineEdge::Segment segment = read->GetSegment(i);
      ExpectPointNear(segment.start, plane.Seen(from.at), 1e-12);
      ASSERT_EQ(segment.arc, from.bulge != 0);
      if (!segment.arc) continue;
      // The arc's middle lies off the chord's by the bulge times half the
      // chord, to the right going along it for a positive bulge.
      const FcPoint2d chord = to.at - from.at;
      const FcPoint2d middle{(from.at.x + to.at.x) / 2 + from.bulge / 2 * chord.y,
                             (from.at.y + to.at.y) / 2 - from.bulge / 2 * chord.x};
      const FcPoint2d seen = plane.Seen(middle);
      EXPECT_NEAR(std::hypot(seen.x - segment.centre.x, seen.y - segment.centre.y), segment.radius, 1e-9);
    }
    std::vector<HatchSegment> segments;
    ASSERT_TRUE(hatch->GetPattern().GenerateSegments(hatch->GetLoops(), segments));
    EXPECT_GT(segments.size(), 3u);
  }
}

// Dashes run along their family's direction, and a tilted plane seen from
// above shortens each direction by its own amount: a family's dashes and
// gaps, given in the plane, come out as long as the plane makes them along
// that family, whatever the plane makes of its x axis; the pattern lines
// cut from them are, taken back into the plane, the dashes given.
TEST(TiltedHatchFilesTest, EachFamilysDashesAreAsLongAsThePlaneMakesThemAlongIt) {
  const struct Case {
    PlaneSeenFromAbove::Vector normal;
    double degrees;
    // What the plane makes of a unit length along the family, worked out
    // apart from the reader.
    double along;
  } cases[] = {
      {{0, 1, 1}, 90, 0.7071067811865475},
      {{1, 1, 1}, 90, 0.5773502691896258},
      {{0.9, 0.2, 0.1}, 90, 0.1078327732034384},
      {{0.9, 0.2, 0.1}, 30, 0.867702124432219},
      {{0, 1, 1}, 0, 1.0},
      {{0, 0, -1}, 90, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("normal " + ExactReal(c.normal[0]) + "," + ExactReal(c.normal[1]) + "," + ExactReal(c.normal[2]) +
                 " at " + ExactReal(c.degrees));
    const PlaneSeenFromAbove plane(c.normal, 1);
    const double angle = c.degrees * kDegToRad;
    // Dashes of 1 and gaps of 0.5 on lines 0.75 apart.
    const std::string pattern = LfGroup(75, "0") + LfGroup(76, "2") + LfGroup(52, 0.0) + LfGroup(41, 1.0) +
                                LfGroup(77, "0") + LfGroup(78, "1") + LfGroup(53, c.degrees) + LfGroup(43, 0.0) +
                                LfGroup(44, 0.0) + LfGroup(45, -0.75 * std::sin(angle)) +
                                LfGroup(46, 0.75 * std::cos(angle)) + LfGroup(79, "2") + LfGroup(49, 1.0) +
                                LfGroup(49, -0.5) + LfGroup(98, "0");
    const std::string square = LfGroup(92, "3") + LfGroup(72, "0") + LfGroup(73, "1") + LfGroup(93, "4") +
                               LfGroup(10, 0.0) + LfGroup(20, 0.0) + LfGroup(10, 8.0) + LfGroup(20, 0.0) +
                               LfGroup(10, 8.0) + LfGroup(20, 8.0) + LfGroup(10, 0.0) + LfGroup(20, 8.0) +
                               LfGroup(97, "0");
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, EntitiesOnlyFile(TiltedHatchHead(plane, "DASHES") + LfGroup(91, "1") + square + pattern)),
              FcOpenResult::kDone);
    FcHatch* hatch = TheOneHatch(graph);
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->GetPattern().GetLines().size(), 1u);
    const FcHPLine& family = hatch->GetPattern().GetLines()[0];
    ASSERT_EQ(family.dashCount, 2);
    EXPECT_NEAR(family.dashes[0], c.along, 1e-12);
    EXPECT_NEAR(family.dashes[1], -0.5 * c.along, 1e-12);
    std::vector<HatchSegment> segments;
    ASSERT_TRUE(hatch->GetPattern().GenerateSegments(hatch->GetLoops(), segments));
    ASSERT_FALSE(segments.empty());
    double longest = 0.0;
    for (const HatchSegment& segment : segments) {
      const FcPoint2d start = plane.InPlane(segment.start);
      const FcPoint2d end = plane.InPlane(segment.end);
      longest = std::max(longest, std::hypot(end.x - start.x, end.y - start.y));
    }
    EXPECT_NEAR(longest, 1.0, 1e-9);
  }
}

}  // namespace
