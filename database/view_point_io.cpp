/*
 * Carries a three-coordinate point between the view records and the two file formats: three
 * separate DXF groups, or one DWG triple of bit-coded doubles.
 */
#include "database/view_point_io.h"

#include "core/resbuf.h"
#include "database/record_points.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

FcViewPoint ViewPointOf(const FcResBuf& group) { return {group.x, group.y, group.z}; }

void WriteDxfViewPoint(FcFiler& filer, std::int16_t code, const FcViewPoint& point) {
  filer.WriteReal(code, point.x);
  // For code 10 the y goes out as group 20 and the z as group 30.
  filer.WriteReal(static_cast<std::int16_t>(code + 10), point.y);
  filer.WriteReal(static_cast<std::int16_t>(code + 20), point.z);
}

void WriteDwgViewPoint(FcFilerDwg& filer, const FcViewPoint& point) {
  WriteDwgPoint3(filer, {point.x, point.y}, point.z);
}

bool ReadDwgViewPoint(FcFilerDwg& filer, FcViewPoint& point) {
  double values[3] = {};
  if (!filer.Read3BitDouble(values)) return false;
  point = {values[0], values[1], values[2]};
  return true;
}
