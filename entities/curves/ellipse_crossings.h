#pragma once

#include "core/matrix2d.h"
#include "core/point2d.h"

class FcEllipse;
struct GeomSegment;

// The crossing nearest the pick point of the ellipse, taken under the
// matrix, with a circular arc record or with another ellipse's curve
// record; false when they do not cross (touching without crossing is not
// found) or the record is of another kind.
bool EllipseCrossesCurve(const FcEllipse& ellipse, const FcMatrix2d& matrix, const GeomSegment& other,
                         const FcPoint2d& pickPoint, FcPoint2d& out);
