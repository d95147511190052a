#include "entities/polylines/polyline_crossing.h"

#include <gtest/gtest.h>

#include "entities/polylines/polyline.h"

namespace {

// A U turned on its side: the bottom edge, a half circle bulging out to
// x = 15 (centre (10,5), radius 5), the top edge; closed, the left side
// (0,10)-(0,0) joins it. Scaled by `s`.
FcPolyline SideU(bool closed, double s = 1.0) {
  FcPolyline polyline;
  polyline.AppendVertex({0, 0}, 0, 0, 0);
  polyline.AppendVertex({10 * s, 0}, 0, 0, 1.0);
  polyline.AppendVertex({10 * s, 10 * s}, 0, 0, 0);
  polyline.AppendVertex({0, 10 * s}, 0, 0, 0);
  polyline.SetClosed(closed);
  return polyline;
}

// At a ten-millionth of its size as well: by the fixed tolerance, the
// crossing of a segment starting a twentieth of the U's side below its
// bottom edge lay at the segment's end.
TEST(SegmentCrossesPolyline, CountsCrossingsButNotMeetingsAtTheSegmentsEnds) {
  struct Case {
    const char* what;
    FcPoint2d a, b;
    bool open, closed;
  } cases[] = {
      {"through the bottom edge", {5, -5}, {5, 5}, true, true},
      {"starting on the bottom edge", {5, 0}, {5, 5}, false, false},
      {"ending on the bottom edge", {5, 5}, {5, 0}, false, false},
      {"once through the arc", {5, 5}, {20, 5}, true, true},
      {"from the arc outwards", {15, 5}, {20, 5}, false, false},
      {"twice through the arc", {13, -1}, {13, 11}, true, true},
      {"twice, one at an end", {13, 1}, {13, 11}, false, false},
      {"beside the arc's circle, off the arc", {6, 2}, {6, 8}, false, false},
      {"through the closing side only", {-5, 5}, {5, 5}, false, true},
      {"from just below the bottom edge", {5, -0.5}, {5, 5}, true, true},
  };
  for (const double s : {1.0, 1e-7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at scale " << s);
      const FcPoint2d a = c.a * s;
      const FcPoint2d b = c.b * s;
      EXPECT_EQ(SegmentCrossesPolyline(a, b, SideU(false, s)), c.open);
      EXPECT_EQ(SegmentCrossesPolyline(a, b, SideU(true, s)), c.closed);
    }
  }
}

}  // namespace
