/*
 * Checks how a graph applies the coordinate settings held in its system variables: grid snap,
 * ortho, user and UCS angles, and the named and previous UCS lists. Settings go in through
 * GetSysVars, the graph is called, and the outcome is compared within kNear. SnapToGrid,
 * OrthoConstrain and the angle calls change their argument in place, while the UCS calls change
 * the system variables, so results are read back from the same variable or from the settings and
 * their two matrices. Fresh graphs keep the cases independent.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "database/graph.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

// Takes the point by value because TransformPoint overwrites its argument; the copy lets a literal
// point be passed and the result be used inside an expression.
FcPoint2d Through(const FcMatrix2d& m, FcPoint2d p) {
  TransformPoint(m, p);
  return p;
}

TEST(GraphUcsTest, SnapsToTheRotatedGrid) {
  struct Case {
    FcPoint2d base;
    double angle;
    FcPoint2d unit;
    FcPoint2d in;
    FcPoint2d out;
  };
  // Halves go towards positive infinity, also below zero: 15 becomes 20, while -15 becomes -10 and
  // -5 becomes 0. The base shifts the grid, so 16 is 15 from base 1, snaps to 20 and lands on 21.
  // In the quarter turn (14.9, 15) is (15, -14.9) in the frame, snaps to (20, -20) with spacings
  // 10 and 20, and turns back to (20, 20).
  const Case cases[] = {
      {{0, 0}, 0.0, {10, 10}, {15, 14.9}, {20, 10}},
      {{0, 0}, 0.0, {10, 10}, {-15, -5}, {-10, 0}},
      {{1, 1}, 0.0, {10, 10}, {16, 15.9}, {21, 11}},
      // A quarter turn swaps the roles of the spacings.
      {{0, 0}, kHalfPi, {10, 20}, {14.9, 15}, {20, 20}},
      // A spacing that is not positive leaves its coordinate alone.
      {{0, 0}, 0.0, {0, 10}, {3.3, 14}, {3.3, 10}},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    FcSystemVar& vars = graph.GetSysVars();
    vars.snapbase = c.base;
    vars.snapang = c.angle;
    vars.snapunit = c.unit;
    FcPoint2d point = c.in;
    graph.SnapToGrid(point);
    ExpectPointNear(point, c.out, kNear);
  }
}

TEST(GraphUcsTest, SnapFrameIsMovedThenTurned) {
  FcGraph graph;
  graph.GetSysVars().snapbase = {5, 5};
  graph.GetSysVars().snapang = kHalfPi;
  FcPoint2d point{5, 15};
  // Less the base the point is (0, 10), and turning it back a quarter gives (10, 0). Turning first
  // and moving afterwards would give (10, -10), so the result fixes the order.
  graph.ToSnapFrame(point);
  ExpectPointNear(point, {10, 0}, kNear);
}

TEST(GraphUcsTest, OrthoKeepsTheLongerMove) {
  struct Case {
    double angle;
    FcPoint2d base;
    FcPoint2d in;
    FcPoint2d out;
  };
  // A tie such as (3, 3) keeps the y move. In the third case the move from the base is (-6, 1), so
  // x is kept and y returns to the base's 1. With axes at 45 degrees, (3, 1) is about (2.83,
  // -1.41) along them; keeping the first part gives (2, 2).
  const Case cases[] = {
      {0.0, {0, 0}, {3, 3}, {0, 3}},
      {0.0, {0, 0}, {4, 3}, {4, 0}},
      {0.0, {1, 1}, {-5, 2}, {-5, 1}},
      {kPi / 4, {0, 0}, {3, 1}, {2, 2}},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    graph.GetSysVars().snapang = c.angle;
    // The turn is about the origin, never about the snap base.
    graph.GetSysVars().snapbase = {100, 100};
    FcPoint2d point = c.in;
    graph.OrthoConstrain(c.base, point);
    ExpectPointNear(point, c.out, kNear);
  }
}

TEST(GraphUcsTest, UserAnglesFollowBaseAndDirection) {
  struct Case {
    double angle;
    double base;
    std::uint8_t clockwise;
    double expected;
  };
  // The base is subtracted, a negative result gains a full turn, and clockwise takes the angle
  // from a full turn. Hence 0 less a base of a quarter turn gives three quarters, and clockwise 0
  // comes out as a full turn, not as 0.
  const Case cases[] = {
      {0.0, 0.0, 1, kTwoPi},
      {kHalfPi, kPi / 4, 0, kPi / 4},
      {0.0, kHalfPi, 0, 3 * kHalfPi},
      {-kHalfPi, 0.0, 1, kHalfPi},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    graph.GetSysVars().angbase = c.base;
    graph.GetSysVars().angdir = c.clockwise;
    double angle = c.angle;
    graph.ToUserAngle(angle);
    EXPECT_NEAR(angle, c.expected, kNear) << c.angle << " " << c.base;
  }
}

TEST(GraphUcsTest, UcsAnglesBecomeWorldAngles) {
  struct Case {
    FcPoint2d xPoint;
    FcPoint2d yPoint;
    double in;
    double out;
  };
  const Case cases[] = {
      {{0, 1}, {-1, 0}, 0.0, kHalfPi},
      {{0, 1}, {-1, 0}, kPi, 3 * kHalfPi},
      // Left-handed: angles run the other way.
      {{1, 0}, {0, -1}, kHalfPi, 3 * kHalfPi},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    // SetUcs takes an origin and a point on each axis, not directions, so the axis vectors are
    // added to the origin. An origin of (7, 7) shows that angles do not depend on it.
    ASSERT_TRUE(graph.GetSysVars().SetUcs({7, 7}, {7 + c.xPoint.x, 7 + c.xPoint.y}, {7 + c.yPoint.x, 7 + c.yPoint.y}));
    double angle = c.in;
    graph.AngleToUcs(angle);
    EXPECT_NEAR(angle, c.out, kNear);
  }
}

TEST(GraphUcsTest, NamedUcsIsSavedAndRestored) {
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  ASSERT_TRUE(vars.SetUcs({10, 5}, {10, 6}, {9, 5}));
  EXPECT_EQ(graph.SaveNamedUcs(""), nullptr);
  FcUCS* first = graph.SaveNamedUcs("Side");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetHandle(), 0u);
  ExpectPointNear(first->GetOrigin(), {10, 5}, kNear);
  ExpectPointNear(first->GetXAxis(), {0, 1}, kNear);
  ASSERT_TRUE(vars.SetUcs({0, 0}, {1, 0}, {0, 1}));
  graph.SaveNamedUcs("Top");
  ASSERT_TRUE(vars.SetUcs({3, 4}, {4, 4}, {3, 5}));

  graph.RestoreNamedUcs("");
  graph.RestoreNamedUcs("Front");
  // An empty or unknown name must leave the previous list alone; only a restore that finds its
  // record pushes the UCS being replaced.
  EXPECT_EQ(graph.GetPreviousUcsList().GetCount(), 0);

  graph.RestoreNamedUcs("side");
  ASSERT_EQ(graph.GetPreviousUcsList().GetCount(), 1);
  ExpectPointNear(graph.GetPreviousUcsList().GetAt(0)->GetOrigin(), {3, 4}, kNear);
  ExpectPointNear(vars.ucsorg, {10, 5}, kNear);
  // World (10, 7) is (0, 2) from the origin, and the X axis points along world Y, so the UCS sees
  // (2, 0). The next check runs the opposite way through the other matrix, since a restore has to
  // renew both.
  ExpectPointNear(Through(vars.WorldToUcs, {10, 7}), {2, 0}, kNear);
  ExpectPointNear(Through(vars.UcsToWorld, {1, 0}), {10, 6}, kNear);
  EXPECT_EQ(vars.UcsIsWorld, 0);
}

// Saving a name again, in any case, replaces what it held: a second record
// would never be restored and would write the name twice into a file.
TEST(GraphUcsTest, ANameSavedAgainTakesTheCurrentUcs) {
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  ASSERT_TRUE(vars.SetUcs({10, 5}, {10, 6}, {9, 5}));
  FcUCS* first = graph.SaveNamedUcs("Side");
  ASSERT_TRUE(vars.SetUcs({7, 8}, {8, 8}, {7, 9}));
  // The same pointer must come back, so a record handed out earlier stays valid and shows the new
  // UCS, while its name keeps the first spelling.
  EXPECT_EQ(graph.SaveNamedUcs("SIDE"), first);
  EXPECT_EQ(graph.GetUcsList().GetCount(), 1);
  EXPECT_EQ(first->GetName(), "Side");

  ASSERT_TRUE(vars.SetUcs({0, 0}, {1, 0}, {0, 1}));
  ASSERT_TRUE(graph.RestoreNamedUcs("side"));
  ExpectPointNear(vars.ucsorg, {7, 8}, kNear);
  ExpectPointNear(Through(vars.UcsToWorld, {1, 0}), {8, 8}, kNear);
}

TEST(GraphUcsTest, PreviousUcsStaysOnTheStack) {
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  graph.RestorePreviousUcs();
  EXPECT_EQ(vars.UcsIsWorld, 1);

  graph.PushPreviousUcs();
  graph.MoveUcsOrigin(3, 4);
  ExpectPointNear(Through(vars.WorldToUcs, {3, 4}), {0, 0}, kNear);
  graph.PushPreviousUcs();
  graph.RotateUcs(kHalfPi);
  ExpectPointNear(vars.ucsorg, {3, 4}, kNear);
  ExpectPointNear(vars.ucsxdir, {0, 1}, kNear);
  ExpectPointNear(Through(vars.UcsToWorld, {1, 0}), {3, 5}, kNear);

  // Restoring reads the newest entry without removing it. If it were popped, the second pass would
  // reach the world UCS pushed first and find its origin at (0, 0).
  for (int i = 0; i < 2; ++i) {
    graph.RestorePreviousUcs();
    ExpectPointNear(vars.ucsorg, {3, 4}, kNear);
    ExpectPointNear(vars.ucsxdir, {1, 0}, kNear);
    EXPECT_EQ(graph.GetPreviousUcsList().GetCount(), 2);
  }
}

}  // namespace
