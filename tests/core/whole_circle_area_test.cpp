#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/bulged_areas.h"
#include "core/point2d.h"

namespace {

using Wide = long double;

// The area of a simple bulged outline in long double: its chord polygon
// about the first vertex and the circular segment beside each chord.
Wide ReferenceArea(const std::vector<PolylineVertex>& v) {
  Wide twice = 0;
  const std::size_t n = v.size();
  for (std::size_t k = 0; k < n; ++k) {
    const PolylineVertex& a = v[k];
    const PolylineVertex& b = v[(k + 1) % n];
    twice += (Wide(a.x) - v[0].x) * (Wide(b.y) - v[0].y) - (Wide(b.x) - v[0].x) * (Wide(a.y) - v[0].y);
    if (a.bulge == 0.0) continue;
    const Wide chord = std::hypot(Wide(b.x) - a.x, Wide(b.y) - a.y);
    const Wide bulge = std::fabs(Wide(a.bulge));
    const Wide radius = chord * (1 / bulge + bulge) / 4;
    const Wide turn = 4 * std::atan(bulge);
    twice += std::copysign(radius * radius * (turn - std::sin(turn)), Wide(a.bulge));
  }
  return std::fabs(twice / 2);
}

PolylineVertex At(double x, double y, double bulge = 0.0) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.bulge = bulge;
  return v;
}

// A pentagon a unit wide, counter-clockwise, whose side from vertex 2
// bulges outwards into a nearly whole circle, and whose side into vertex
// 2 runs along that circle's tangent there: the vertex before lies a fifth
// of the chord back along it, off the gap the circle leaves by the square
// of that over the circle's diameter.
std::vector<PolylineVertex> PentagonWithACircle(double bulge) {
  std::vector<PolylineVertex> v;
  for (int i = 0; i < 5; ++i) v.push_back(At(0.5 * std::cos(i * 1.2566370614359172), 0.5 * std::sin(i * 1.2566370614359172)));
  PolylineVertex& a = v[2];
  const PolylineVertex& b = v[3];
  a.bulge = bulge;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // The centre lies (1/b - b)/4 chords to the left of the chord's middle.
  const double k = (1 / bulge - bulge) / 4;
  const double cx = (a.x + b.x) / 2 - k * dy;
  const double cy = (a.y + b.y) / 2 + k * dx;
  const double r = std::hypot(a.x - cx, a.y - cy);
  const double along = 0.2 * std::hypot(dx, dy);
  v[1] = At(a.x + along * (a.y - cy) / r, a.y - along * (a.x - cx) / r);
  return v;
}

// An outline with a nearly whole circle measured an area up to all of it
// off at some sizes, places, starts and mirror images: an arc past half a
// circle took points of the gap it leaves of its circle, as far from its
// chord as its tolerance, the tolerance of the whole circle's width, for
// points of the arc, and the sides beside that gap crossed it there. The
// pentagon 0.02 wide measured 423,222 from every start, and mirrored
// 5,706,881 or 14,945,218, for 9,238,337; the pentagon a millionth wide
// with a bulge of 1e6 0.0027 or 0.043 for 0.068. The area is that of the
// outline, from every start and mirrored.
TEST(WholeCircleArea, AnOutlineWithANearlyWholeCircleMeasuresItsAreaFromEveryStartAndMirrored) {
  const struct {
    double bulge, scale, x, y;
  } cases[] = {
      {0, 0, 0, 0},
      {444208.7, 0.0628, -3.1, 10.4}, {911458, 1, 2.5e4, 0}, {911458, 0.67, -1.7e4, 1.9e4},
      {1e5, 0.02, 300, -200},         {1e4, 1e-3, 0, 0},    {1e6, 1e-6, 1, 1},
      {300, 1e-4, 40, 0},             {3e3, 10, -1e3, 5e3},
  };
  // A pentagon 0.02 wide whose side into the circle runs 3.2e-9 outside
  // its gap, at unit scale and about the origin.
  const std::vector<PolylineVertex> drawn = {
      At(-3.0840983930131936, 10.43895299013179), At(-3.1230552196094719, 10.435613121240527),
      At(-3.1232078274675033, 10.438914677425821, 444208.73646441416), At(-3.1224948968028405, 10.423489453188013),
      At(-3.0955131721081655, 10.413035025976713)};
  for (const auto& c : cases) {
    const std::vector<PolylineVertex> figure = c.scale == 0 ? drawn : PentagonWithACircle(c.bulge);
    for (const bool mirror : {false, true}) {
      for (int first = 0; first < 5; ++first) {
        SCOPED_TRACE(testing::Message() << "bulge " << c.bulge << ", " << c.scale << " wide at (" << c.x << ", "
                                        << c.y << ")" << (mirror ? ", mirrored" : "") << ", from vertex " << first);
        std::vector<PolylineVertex> v;
        for (int i = 0; i < 5; ++i) {
          const PolylineVertex& at = figure[(first + i) % 5];
          const double scale = c.scale == 0 ? 1 : c.scale;
          v.push_back(At(c.x + at.x * scale, c.y + (mirror ? -at.y : at.y) * scale, mirror ? -at.bulge : at.bulge));
        }
        const Wide expected = ReferenceArea(v);
        EXPECT_NEAR(PolylineArea(v), static_cast<double>(expected), 1e-9 * static_cast<double>(expected));
      }
    }
  }
}

}  // namespace
