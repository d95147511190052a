#include "core/extrusion_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/point_expect.h"

namespace {

// Where the plane's points (1, 0), (0, 1) and (0, 0) lie seen from above.
struct Images {
  FcPoint2d xEnd;
  FcPoint2d yEnd;
  FcPoint2d origin;
};

TEST(ExtrusionPlaneTest, PlacesThePlanesPointsSeenFromAbove) {
  struct Case {
    const char* name;
    double normal[3];
    double elevation;
    Images images;
  } cases[] = {
      {"seen from below: a mirror", {0, 0, -1}, 7, {{-1, 0}, {0, 1}, {0, 0}}},
      {"a normal of any length", {0, 0, -3}, 0, {{-1, 0}, {0, 1}, {0, 0}}},
      // Near the z axis the plane's x axis comes from world y.
      {"slightly tilted", {0.01, 0, 1}, 0, {{1, 0}, {0, 1}, {0, 0}}},
      // Farther off it comes from world z: world y here, and the elevation
      // moves the plane along the normal.
      {"turned about world y", {0.6, 0, 0.8}, 5, {{3, 1}, {2.2, 0}, {3, 0}}},
      {"upright, facing world x", {1, 0, 0}, 2, {{2, 1}, {2, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcMatrix2d matrix;
    ASSERT_TRUE(PlanViewMatrix(c.normal, c.elevation, matrix));
    const FcPoint2d places[] = {{1, 0}, {0, 1}, {0, 0}};
    const FcPoint2d expected[] = {c.images.xEnd, c.images.yEnd, c.images.origin};
    for (int k = 0; k < 3; ++k) {
      FcPoint2d image = places[k];
      TransformPoint(matrix, image);
      SCOPED_TRACE(k);
      ExpectPointNear(image, expected[k], 1e-4);
    }
  }
}

TEST(ExtrusionPlaneTest, TheDrawingsOwnPlaneAndNoPlaneLeaveTheMatrix) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double normals[][3] = {{0, 0, 1}, {0, 0, 2.5}, {0, 0, 0}, {nan, 0, 1}};
  for (const auto& normal : normals) {
    FcMatrix2d matrix{2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(PlanViewMatrix(normal, 0, matrix));
    EXPECT_EQ(matrix.a, 2);
    EXPECT_EQ(matrix.f, 7);
  }
  FcMatrix2d matrix;
  EXPECT_FALSE(PlanViewMatrix({0, 0, -1}, nan, matrix));
}

}  // namespace
