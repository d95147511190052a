#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/polylines/polyline.h"

// Both lists hold the same vertices: points, widths and bulges within
// 1e-9, as a DXF file's reals keep them, and the same flags. The handles
// are left out.
inline void ExpectSameVertices(const std::vector<PolylineVertex>& got, const std::vector<PolylineVertex>& want,
                               const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(where + " vertex " + std::to_string(i));
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
    EXPECT_NEAR(got[i].startWidth, want[i].startWidth, 1e-9);
    EXPECT_NEAR(got[i].endWidth, want[i].endWidth, 1e-9);
    EXPECT_NEAR(got[i].bulge, want[i].bulge, 1e-9);
    EXPECT_EQ(got[i].flags, want[i].flags);
  }
}

// The polyline read back has the flags, curve type, frame and fit of the
// one it should be.
inline void ExpectSameFittedPolyline(const FcPolyline& got, const FcPolyline& want) {
  EXPECT_EQ(got.GetFlags(), want.GetFlags());
  EXPECT_EQ(got.GetCurveType(), want.GetCurveType());
  ExpectSameVertices(got.GetVertices(), want.GetVertices(), "frame");
  ExpectSameVertices(got.GetFitVertices(), want.GetFitVertices(), "fit");
}
