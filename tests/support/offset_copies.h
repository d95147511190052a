#pragma once

#include <memory>
#include <vector>

#include "core/point2d.h"
#include "core/polyline_vertex.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset.h"

// One copy Offset makes of a polyline: its vertices and whether it closes.
struct OffsetCopy {
  std::vector<PolylineVertex> vertices;
  bool closed = false;
};

// Every copy Offset makes of the source at the distance on the side of
// the point, none where it cannot offset it. The one place the offset
// tests ask for copies, so the one to follow how Offset answers.
inline std::vector<OffsetCopy> OffsetCopiesOf(const FcPolyline& source, const FcPoint2d& point, double distance,
                                              OffsetGapType gap) {
  std::vector<OffsetCopy> copies;
  for (const std::unique_ptr<FcPolyline>& copy : MakeOffsetPolyline(source, point, distance, gap)) {
    copies.push_back({copy->GetVertices(), copy->IsClosed()});
  }
  return copies;
}
