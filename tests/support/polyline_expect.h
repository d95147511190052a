#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "entities/polylines/polyline.h"

// A polyline vertex as a test writes it down: its point and bulge.
struct VertexXYB {
  double x, y, bulge;
};

// An open or closed polyline of these vertices, without widths.
inline FcPolyline PolylineOf(const std::vector<VertexXYB>& vertices, bool closed) {
  FcPolyline polyline;
  for (const VertexXYB& v : vertices) polyline.AppendVertex({v.x, v.y}, 0.0, 0.0, v.bulge);
  polyline.SetClosed(closed);
  return polyline;
}

// The polyline has exactly these vertices, each within 1e-9.
inline void ExpectVertices(const FcPolyline& polyline, const std::vector<VertexXYB>& expected,
                           const std::string& where = {}) {
  ASSERT_EQ(polyline.GetVertexCount(), static_cast<int>(expected.size())) << where;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PolylineVertex& v = polyline.GetVertices()[i];
    EXPECT_NEAR(v.x, expected[i].x, 1e-9) << where << " vertex " << i;
    EXPECT_NEAR(v.y, expected[i].y, 1e-9) << where << " vertex " << i;
    EXPECT_NEAR(v.bulge, expected[i].bulge, 1e-9) << where << " vertex " << i;
  }
}

// The closed outline started at each vertex, run both ways; an open
// polyline drawn both ways.
inline std::vector<std::pair<std::string, FcPolyline>> EveryStartBothWays(const std::vector<VertexXYB>& outline,
                                                                          bool closed = true) {
  std::vector<std::pair<std::string, FcPolyline>> forms;
  for (const bool reversed : {false, true}) {
    for (std::size_t first = 0; first < (closed ? outline.size() : 1); ++first) {
      std::vector<VertexXYB> turned(outline);
      std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(first), turned.end());
      FcPolyline polyline = PolylineOf(turned, closed);
      if (reversed) polyline.Reverse();
      forms.emplace_back("from vertex " + std::to_string(first) + (reversed ? " reversed" : ""), std::move(polyline));
    }
  }
  return forms;
}
