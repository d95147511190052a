/*
 * Explodes the text into a temporary entity set and copies the vertices of each piece, x and y
 * alone, into plain point lists in the set's order.
 */
#pragma once

#include <vector>

#include "database/entity_sets.h"
#include "entities/polylines/polyline.h"
#include "entities/text/mtext.h"

// The contours of the exploded text, one list of points a polyline.
inline std::vector<std::vector<FcPoint2d>> ExplodedContours(FcMText& text) {
  FcEntitySets pieces{16};
  text.Explode(pieces);
  std::vector<std::vector<FcPoint2d>> contours;
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const auto* polyline = dynamic_cast<const FcPolyline*>(pieces.GetAt(i));
    std::vector<FcPoint2d> points;
    for (int k = 0; k < polyline->GetVertexCount(); ++k) {
      points.push_back({polyline->GetVertex(k)->x, polyline->GetVertex(k)->y});
    }
    contours.push_back(points);
  }
  // The lists hold copied coordinates, so they stay valid after the pieces go.
  pieces.RemoveAll(true);
  return contours;
}
