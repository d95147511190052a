/*
 * Compares a thin polyline added in one call with the same polyline added segment by segment, each
 * on its own surface. The first way gathers straight segments into shared primitives, the second
 * gives the reference behaviour. Both lists of primitives then go through the same passes, whose
 * results must be equal, so gathering may change how much is stored but nothing that can be
 * observed.
 */
#include "display/display_segments.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/primitive_builders.h"
#include "tests/support/primitive_passes.h"
#include "tests/support/surface_fixture.h"

namespace {

// The index is the number a pick reports. A bulge other than zero turns the segment from this
// vertex to the next into an arc; it is the tangent of a quarter of the arc's angle, so 0.5 gives
// about 106 degrees.
PolylineVertex Vertex(double x, double y, int index, double bulge = 0.0) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.index = index;
  v.bulge = bulge;
  return v;
}

// Walks groups and then their primitives in list order, which is drawing order. The pointers are
// borrowed from the surface, which must outlive them.
std::vector<FcDsEntity*> PrimitivesOf(FcDisplaySurface& surface) {
  std::vector<FcDsEntity*> primitives;
  for (int i = 0; i < surface.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *surface.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) primitives.push_back(group.GetPrimitive(j));
  }
  return primitives;
}

// A thin polyline's segments, gathered into runs, draw, print and pick as
// the lines and arcs each segment made on its own: the same device calls
// in the same order, and a pick names the segment's vertex.
TEST(DisplaySegmentsTest, RunsOfSegmentsBehaveAsTheirLines) {
  // 41 vertices make 40 segments, with x from 10 to 370, so the whole zigzag stays in view.
  std::vector<PolylineVertex> zigzag;
  for (int i = 0; i <= 40; ++i) zigzag.push_back(Vertex(10.0 + 9.0 * i, i % 2 == 0 ? 60.0 : 80.0, i));
  const struct {
    const char* name;
    std::vector<PolylineVertex> vertices;
    bool closed;
  } cases[] = {
      {"closed pentagon in view",
       {Vertex(60, 60, 0), Vertex(90, 60, 1), Vertex(90, 70, 2), Vertex(75, 90, 3), Vertex(60, 70, 4)},
       true},
      {"across the view's edge", {Vertex(380, 100, 0), Vertex(420, 100, 1), Vertex(420, 120, 2), Vertex(380, 120, 3)},
       false},
      {"leaving the view and coming back",
       {Vertex(150, 150, 0), Vertex(150, -50, 1), Vertex(250, -50, 2), Vertex(250, 200, 3)},
       false},
      {"out of view", {Vertex(500, 500, 0), Vertex(600, 500, 1), Vertex(600, 600, 2)}, false},
      {"more segments than one run holds", zigzag, false},
      {"an arc between straight stretches",
       {Vertex(20, 20, 0), Vertex(40, 20, 1), Vertex(60, 20, 2, 0.5), Vertex(80, 20, 3), Vertex(100, 20, 4),
        Vertex(100, 40, 5)},
       true},
      {"vertex numbers that skip", {Vertex(60, 60, 0), Vertex(90, 60, 1), Vertex(90, 90, 5), Vertex(60, 90, 6)},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture runs;
    AddWidePolylineToSurface(&runs.surface, c.vertices.data(), static_cast<int>(c.vertices.size()), c.closed, 7);
    SurfaceFixture lines;
    const std::size_t count = c.vertices.size();
    // A closed polyline has as many segments as vertices, an open one has one fewer. The modulo
    // below joins the last vertex to the first.
    for (std::size_t i = 0; i < (c.closed ? count : count - 1); ++i) {
      const PolylineVertex segment[2] = {c.vertices[i], c.vertices[(i + 1) % count]};
      AddWidePolylineToSurface(&lines.surface, segment, 2, false, 7);
    }
    const std::vector<FcDsEntity*> gathered = PrimitivesOf(runs.surface);
    // Guards the comparison: without fewer primitives nothing was gathered, and equal passes would
    // prove nothing.
    EXPECT_LT(gathered.size(), PrimitivesOf(lines.surface).size());
    EXPECT_EQ(PrimitivePasses(runs, gathered), PrimitivePasses(lines, PrimitivesOf(lines.surface)));
  }
}

}  // namespace
