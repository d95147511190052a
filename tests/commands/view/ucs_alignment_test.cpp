/*
 * Calls UcsAlignedWith directly on entities built in memory, with no window or command involved.
 * The answer has two levels: `defined` tells whether the entity gives axes at all, and `frame`
 * stays empty when it does but the picked part has no usable direction. A frame is three points
 * (the origin, one on the x axis, one on the y axis), so expected values are positions and not
 * unit vectors. The pick point chooses between ends, and the segment index chooses the part of a
 * polyline or straight leader.
 */
#include "commands/view/ucs_alignment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/system_var.h"
#include "entities/curves/ellipse.h"
#include "entities/hatch/hatch.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/trace.h"
#include "entities/curves/xline.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

// Expecting nullopt still requires `defined`, so entities that give no axes are checked without
// this helper. The ASSERT leaves only this helper, before either empty frame could be
// dereferenced; the calling test goes on.
void ExpectFrame(const UcsAlignment& alignment, const std::optional<UcsFrame>& expected, const std::string& where) {
  EXPECT_TRUE(alignment.defined) << where;
  ASSERT_EQ(alignment.frame.has_value(), expected.has_value()) << where;
  if (!expected) return;
  ExpectPointNear(alignment.frame->origin, expected->origin, kNear, where + " origin");
  ExpectPointNear(alignment.frame->xPoint, expected->xPoint, kNear, where + " x point");
  ExpectPointNear(alignment.frame->yPoint, expected->yPoint, kNear, where + " y point");
}

// (0,0) to (10,0) to (10,10); the segment from (10,0) bulges by a half
// circle when arcs are asked for.
std::unique_ptr<FcPolyline> Polyline(bool closed, double secondBulge = 0.0) {
  auto polyline = std::make_unique<FcPolyline>();
  polyline->AppendVertex({0, 0}, 0, 0, 0);
  // The bulge belongs to the vertex that starts the segment, so segment 1 is the arc. With bulge 1
  // its centre is (10,5) and its radius 5.
  polyline->AppendVertex({10, 0}, 0, 0, secondBulge);
  polyline->AppendVertex({10, 10}, 0, 0, 0);
  polyline->SetClosed(closed);
  return polyline;
}

TEST(UcsAlignmentTest, PolylineSegments) {
  struct Case {
    const char* name;
    bool closed;
    double bulge;
    int segment;
    FcPoint2d pick;
    std::optional<UcsFrame> frame;
  };
  // The y point is the x offset turned a quarter left: the closing segment runs by (-10,-10),
  // which turns into (10,-10), giving (20,0). On the arc the origin is the centre and x runs to
  // the end nearer the pick.
  const Case cases[] = {
      {"first segment", false, 0, 0, {5, 0}, UcsFrame{{0, 0}, {10, 0}, {0, 10}}},
      {"closing segment runs back to the first vertex", true, 0, 2, {5, 5}, UcsFrame{{10, 10}, {0, 0}, {20, 0}}},
      {"last vertex of an open polyline", false, 0, 2, {10, 10}, std::nullopt},
      {"segment index past the vertices", true, 0, 3, {0, 0}, std::nullopt},
      {"arc segment, nearer its end", false, 1, 1, {14, 8}, UcsFrame{{10, 5}, {10, 10}, {5, 5}}},
      {"arc segment, nearer its start", false, 1, 1, {14, 2}, UcsFrame{{10, 5}, {10, 0}, {15, 5}}},
  };
  const FcSystemVar vars;
  for (const Case& c : cases) {
    const std::unique_ptr<FcPolyline> polyline = Polyline(c.closed, c.bulge);
    ExpectFrame(UcsAlignedWith(*polyline, c.pick, c.segment, vars), c.frame, c.name);
  }

  const std::unique_ptr<FcPolyline> fitted = Polyline(false);
  // Curve fitting turns the answer from an empty frame into an undefined one, even for a valid
  // segment.
  ASSERT_TRUE(fitted->CurveFit());
  EXPECT_FALSE(UcsAlignedWith(*fitted, {5, 0}, 0, vars).defined);
}

TEST(UcsAlignmentTest, LeaderFollowsItsPathType) {
  FcLeader leader;
  for (const FcPoint2d& point : {FcPoint2d{0, 0}, FcPoint2d{10, 0}, FcPoint2d{10, 10}}) leader.AppendVertex(point);
  const FcSystemVar vars;
  ExpectFrame(UcsAlignedWith(leader, {10, 5}, 1, vars), UcsFrame{{10, 0}, {10, 10}, {0, 0}}, "straight");
  ExpectFrame(UcsAlignedWith(leader, {10, 10}, 2, vars), std::nullopt, "past the last segment");
  // With the spline path the segment index no longer selects a leg: the frame joins the leader's
  // two ends, starting from (10,10), the one nearer the pick.
  leader.SetPathType(1);
  ExpectFrame(UcsAlignedWith(leader, {10, 9}, 0, vars), UcsFrame{{10, 10}, {0, 0}, {20, 0}}, "spline path");
}

TEST(UcsAlignmentTest, FramesOfOtherKinds) {
  FcSystemVar vars;
  // These three points put the origin at (1,1) and turn the axes a quarter left. Only the point
  // entity below takes its directions from them; the others use their own geometry.
  vars.SetUcs({1, 1}, {1, 2}, {0, 1});

  FcPointEnt point;
  point.SetLocation({5, 5});
  ExpectFrame(UcsAlignedWith(point, {5, 5}, 0, vars), UcsFrame{{5, 5}, {5, 6}, {4, 5}}, "point keeps the axes");

  FcEllipse ellipse;
  ellipse.SetCenter({0, 0});
  ellipse.SetMajorAxis({10, 0});
  ellipse.SetRadiusRatio(0.5);
  // A full ellipse has no ends, so x runs from the centre towards the pick, here the end of the
  // minor axis.
  ExpectFrame(UcsAlignedWith(ellipse, {0, 5}, 0, vars), UcsFrame{{0, 0}, {0, 5}, {-5, 0}}, "full ellipse");
  // The half ellipse ends at (10,0) and (-10,0); the pick at (-9,1) is nearer the second, so x
  // points there.
  ellipse.SetStartAngle(0.0);
  ellipse.SetEndAngle(kPi);
  ellipse.NormalizeAngles();
  ExpectFrame(UcsAlignedWith(ellipse, {-9, 1}, 0, vars), UcsFrame{{0, 0}, {-10, 0}, {0, -10}}, "elliptical arc");

  FcTrace trace;
  // Corners come in pairs, one pair for each end. The frame follows the centre line between the
  // pairs' midpoints, (0,0) and (10,0).
  trace.SetCorners(FcTrace::Corners{FcPoint2d{0, -1}, FcPoint2d{0, 1}, FcPoint2d{10, -1}, FcPoint2d{10, 1}});
  ExpectFrame(UcsAlignedWith(trace, {5, 0}, 0, vars), UcsFrame{{0, 0}, {10, 0}, {0, 10}}, "trace");

  FcInsert insert;
  insert.SetInsertionPoint({3, 4});
  insert.SetRotation(kHalfPi);
  ExpectFrame(UcsAlignedWith(insert, {3, 4}, 0, vars), UcsFrame{{3, 4}, {3, 104}, {-97, 4}}, "block reference");

  FcLine dot;
  dot.SetStartPoint({2, 2});
  dot.SetEndPoint({2, 2});
  ExpectFrame(UcsAlignedWith(dot, {2, 2}, 0, vars), std::nullopt, "line of no length");
}

TEST(UcsAlignmentTest, KindsWithoutAxes) {
  const FcSystemVar vars;
  // The xline has a direction and is still refused: the kind decides here, not the geometry.
  FcXLine xline;
  xline.SetDirection({1, 0});
  FcMText mtext;
  FcHatch hatch;
  for (const FcEntity* entity : std::vector<const FcEntity*>{&xline, &mtext, &hatch})
    EXPECT_FALSE(UcsAlignedWith(*entity, {0, 0}, 0, vars).defined) << entity->GetKind();
}

}  // namespace
