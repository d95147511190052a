/*
 * Checks which vertices of a 3D polyline or mesh count once a spline fit is present. Vertices
 * carry flags marking them as frame or fit, and the polyline's own flags and mesh counts say how
 * to join them. One test compares the edges as text, the other the length; both mix frame and fit
 * vertices so that using the wrong set changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"

namespace {

Polyline3dVertex At(double x, double y, double z, std::int32_t flags) {
  Polyline3dVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.handle = 1;
  v.flags = flags;
  return v;
}

// Writes each edge as rounded x and y with a trailing space, so the expected texts end in a space
// too. The comparison is strict about the order and direction of edges, but z does not appear in
// it; the length test covers z.
std::string EdgesOf(const FcPolyline3d& polyline) {
  std::string text;
  for (const FcPolyline3d::Edge& e : polyline.Edges()) {
    text += "(" + std::to_string(std::lround(e.start.x)) + "," + std::to_string(std::lround(e.start.y)) + ")-(" +
            std::to_string(std::lround(e.end.x)) + "," + std::to_string(std::lround(e.end.y)) + ") ";
  }
  return text;
}

// A spline-fitted 3D polyline and a smoothed mesh carry their frame and
// then the vertices their fit made: the fit is what is drawn, snapped to,
// exploded and measured, the frame is not.
TEST(Polyline3dTest, AFittedPolylineOrSmoothedMeshDrawsItsFitWithoutItsFrame) {
  constexpr std::int32_t kFrame3d = kVertex3d | kVertexSplineFrame;
  constexpr std::int32_t kFit3d = kVertex3d | kVertexSplineFit;
  constexpr std::int32_t kFrameMesh = kVertexMesh | kVertexSplineFrame;
  constexpr std::int32_t kFitMesh = kVertexMesh | kVertexSplineFit;
  const struct Case {
    const char* name;
    // The bare 1 in the second case closes the polyline: the extra edge joins the last fit vertex
    // to the first fit vertex, not to the frame.
    std::int32_t flags;
    // The first pair sizes the control grid and the second the fitted surface, with vertices
    // stored row by row. For {2, 2, 2, 3}, four control points precede six surface points, which
    // give 2 * 2 edges along the rows and 3 across them. With {2, 2, 3, 3} and only four vertices,
    // the control grid is drawn.
    std::int32_t counts[4];
    std::vector<Polyline3dVertex> vertices;
    const char* edges;
  } cases[] = {
      {"spline-fitted 3D polyline",
       kPolyline3d | kPolylineSplineFit,
       {0, 0, 0, 0},
       {At(0, 0, 0, kFrame3d), At(10, 0, 1, kFrame3d), At(10, 10, 2, kFrame3d), At(0, 0, 0, kFit3d),
        At(6, 3, 1, kFit3d), At(10, 10, 2, kFit3d)},
       "(0,0)-(6,3) (6,3)-(10,10) "},
      {"closed spline-fitted 3D polyline",
       kPolyline3d | kPolylineSplineFit | 1,
       {0, 0, 0, 0},
       {At(0, 0, 0, kFrame3d), At(10, 0, 0, kFrame3d), At(10, 10, 0, kFrame3d), At(2, 1, 0, kFit3d),
        At(8, 2, 0, kFit3d), At(7, 7, 0, kFit3d)},
       "(2,1)-(8,2) (8,2)-(7,7) (7,7)-(2,1) "},
      {"smoothed mesh, 2 by 2 control points and a 2 by 3 surface",
       kPolylineMesh | kPolylineSplineFit,
       {2, 2, 2, 3},
       {At(0, 0, 0, kFrameMesh), At(0, 10, 0, kFrameMesh), At(10, 0, 0, kFrameMesh), At(10, 10, 0, kFrameMesh),
        At(1, 1, 1, kFitMesh), At(1, 5, 1, kFitMesh), At(1, 9, 1, kFitMesh), At(9, 1, 1, kFitMesh),
        At(9, 5, 1, kFitMesh), At(9, 9, 1, kFitMesh)},
       "(1,1)-(1,5) (1,5)-(1,9) (9,1)-(9,5) (9,5)-(9,9) (1,1)-(9,1) (1,5)-(9,5) (1,9)-(9,9) "},
      {"mesh whose fit is not there yet draws its control points",
       kPolylineMesh | kPolylineSplineFit,
       {2, 2, 3, 3},
       {At(0, 0, 0, kVertexMesh), At(0, 10, 0, kVertexMesh), At(10, 0, 0, kVertexMesh), At(10, 10, 0, kVertexMesh)},
       "(0,0)-(0,10) (10,0)-(10,10) (0,0)-(10,0) (0,10)-(10,10) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcPolyline3d polyline;
    polyline.SetFlags(c.flags);
    for (int k = 0; k < 4; ++k) polyline.SetMeshCount(k, c.counts[k]);
    for (const Polyline3dVertex& v : c.vertices) polyline.AppendVertex(v);
    EXPECT_EQ(EdgesOf(polyline), c.edges);
  }
}

TEST(Polyline3dTest, AFittedPolylineMeasuresAlongItsFit) {
  FcPolyline3d polyline;
  polyline.SetFlags(kPolyline3d | kPolylineSplineFit);
  for (const Polyline3dVertex& v :
       {At(0, 0, 0, kVertex3d | kVertexSplineFrame), At(30, 40, 0, kVertex3d | kVertexSplineFrame),
        At(0, 0, 0, kVertex3d | kVertexSplineFit), At(3, 4, 12, kVertex3d | kVertexSplineFit)}) {
    polyline.AppendVertex(v);
  }
  // The fit measures sqrt(9 + 16 + 144) = 13. The frame alone would give 50, and running through
  // all four vertices 50 + 50 + 13 = 113.
  EXPECT_DOUBLE_EQ(polyline.GetLength(), 13.0);
}

}  // namespace
