#include "core/partial_arc_bulge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/point_ops.h"
#include "tests/support/tolerances.h"

namespace {

PolylineVertex VertexAt(const FcPoint2d& p, double bulge) {
  PolylineVertex v;
  v.x = p.x;
  v.y = p.y;
  v.bulge = bulge;
  return v;
}

// Arcs on the unit circle about the origin, given by the angles (degrees)
// of their ends and cut point; the kept part's bulge is the tangent of a
// quarter of its sweep, with the old arc's sign.
TEST(SetPartialArcBulge, KeepsThePartOnTheSameCircleAndDirection) {
  struct Case {
    const char* what;
    double startDeg, endDeg, cutDeg;
    double sweepDeg;  // signed: negative for a clockwise arc
    ArcPart part;
    double keptDeg;
  } cases[] = {
      {"half circle, first quarter", 0, 180, 90, 180, ArcPart::kVertexToCut, 90},
      {"half circle, second quarter", 0, 180, 90, 180, ArcPart::kCutToNext, 90},
      {"three quarters cut past half", 0, 270, 225, 270, ArcPart::kVertexToCut, 225},
      {"three quarters, short tail", 0, 270, 225, 270, ArcPart::kCutToNext, 45},
      {"three quarters cut at half", 0, 270, 180, 270, ArcPart::kVertexToCut, 180},
      {"clockwise, first part", 0, 90, -90, -270, ArcPart::kVertexToCut, -90},
      {"clockwise, long rest", 0, 90, -90, -270, ArcPart::kCutToNext, -180},
      {"clockwise cut near the end", 0, 90, 100, -270, ArcPart::kVertexToCut, -260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FcPoint2d start = PointAtPolar({}, 1.0, c.startDeg * kDegToRad);
    const FcPoint2d next = PointAtPolar({}, 1.0, c.endDeg * kDegToRad);
    const FcPoint2d cut = PointAtPolar({}, 1.0, c.cutDeg * kDegToRad);
    PolylineVertex v = VertexAt(start, std::tan(c.sweepDeg * kDegToRad / 4.0));
    SetPartialArcBulge(v, next, cut, c.part);
    EXPECT_NEAR(v.bulge, std::tan(c.keptDeg * kDegToRad / 4.0), kNear);
    // The point stays where it was: moving it is the caller's part.
    EXPECT_EQ(v.x, start.x);
  }
}

TEST(SetPartialArcBulge, ANoLengthPartIsStraightAndAStraightSegmentIsLeftAlone) {
  PolylineVertex arc = VertexAt({1, 0}, 1.0);
  SetPartialArcBulge(arc, {-1, 0}, {-1, 0}, ArcPart::kCutToNext);
  EXPECT_EQ(arc.bulge, 0.0);

  arc = VertexAt({1, 0}, 1.0);
  SetPartialArcBulge(arc, {-1, 0}, {1, 0}, ArcPart::kVertexToCut);
  EXPECT_EQ(arc.bulge, 0.0);

  PolylineVertex line = VertexAt({0, 0}, 0.0);
  SetPartialArcBulge(line, {2, 0}, {1, 0}, ArcPart::kVertexToCut);
  EXPECT_EQ(line.bulge, 0.0);
}

// A cut a little off the arc, beyond the end of the part kept, as a
// crossing on the arc's circle just past its end is taken: the part turned
// from its near end round nearly the whole circle to the cut, and a flat
// side of a triangle 1e-6 wide, trimmed 7.5e-8 past its end, left a piece
// 129 long of bulge 1.1e9. The part is a part of the arc: nothing of it
// lies past its end.
TEST(SetPartialArcBulge, ACutOffTheArcPastThePartsEndLeavesNoPartNotTheRestOfTheCircle) {
  struct Case {
    const char* what;
    double size, bulge, cutAlong;
    ArcPart part;
  } cases[] = {
      {"flat arc 1e-6 long, cut 7.5e-8 past its end", 1e-6, 1.6e-8, 1.075, ArcPart::kCutToNext},
      {"flat arc 1e-6 long, cut 7.5e-8 before its start", 1e-6, 1.6e-8, -0.075, ArcPart::kVertexToCut},
      {"clockwise flat arc, cut past its end", 1e-6, -1.6e-8, 1.075, ArcPart::kCutToNext},
      {"unit arc of a quarter circle, cut 1e-4 radians past its end", 1.0, std::tan(kPi / 8), 1.0,
       ArcPart::kCutToNext},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cut lies on the chord's line, which the flat arc's circle follows
    // to far below the distances here; for the quarter circle it lies on
    // the circle, turned past the end.
    PolylineVertex v = VertexAt({0, 0}, c.bulge);
    const FcPoint2d next{c.size, 0};
    FcPoint2d cut{c.cutAlong * c.size, 0};
    if (c.size == 1.0) {
      const FcPoint2d centre{0.5, 0.5};
      const double radius = DistanceBetween(centre, next);
      cut = PointAtPolar(centre, radius, AngleFromTo(centre, next) + 1e-4);
    }
    SetPartialArcBulge(v, next, cut, c.part);
    EXPECT_LE(std::fabs(v.bulge), std::fabs(c.bulge)) << v.bulge;
  }
}

// A part between two points near the end of a cap a hair past half a
// circle, placed 9e4 out, turns what it spans about the cap's centre. Cut
// from the part beyond its first point, it took the turn of an arc placed
// from that part's short chord: four times as much for a part 5e-6 long.
TEST(SetArcPartBulge, APartNearAnEndTurnsWhatItSpansAboutTheWholeArcsCentre) {
  const FcPoint2d centre{82151.68, 41181.79};
  const double radius = 0.65;
  const double whole = std::acos(-1.0) + 2.6e-4;
  const auto at = [&](double angle) { return PointAtPolar(centre, radius, angle); };
  const double from = whole - 1.6e-5;
  const double to = whole - 8e-6;
  PolylineVertex v = VertexAt(at(0.0), std::tan(whole / 4.0));
  SetArcPartBulge(v, at(whole), at(from), at(to));
  EXPECT_NEAR(v.bulge, std::tan((to - from) / 4.0), 1e-3 * std::tan((to - from) / 4.0));
}

}  // namespace
