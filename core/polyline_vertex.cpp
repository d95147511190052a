#include "core/polyline_vertex.h"

#include "core/arcs.h"

void TransformPolylineVertex(const FcMatrix2d& m, PolylineVertex& v) {
  FcPoint2d p{v.x, v.y};
  TransformPoint(m, p);
  v.x = p.x;
  v.y = p.y;
  v.startWidth = TransformLength(m, v.startWidth);
  v.endWidth = TransformLength(m, v.endWidth);
}

double BulgeThroughImages(const FcMatrix2d& m, FcPoint2d start, FcPoint2d end, double bulge) {
  FcPoint2d centre;
  FcPoint2d middle;
  if (bulge == 0.0 || ArcFromChordBulge(start, bulge, end, centre, &middle, nullptr) == 0) return bulge;
  TransformPoint(m, start);
  TransformPoint(m, end);
  TransformPoint(m, middle);
  double imageBulge = 0.0;
  return CircleThrough3Points(start, middle, end, centre, nullptr, &imageBulge) ? imageBulge : 0.0;
}
