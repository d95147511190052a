#pragma once

#include <string>

#include "entities/hatch/hatch.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/plane_seen_from_above.h"

// The hatch's DWG record as a file gives one in the plane, its loops,
// pattern and seeds those of the hatch taken as the plane's coordinates,
// read into out: the reader's result.
inline int ReadHatchDwgInPlane(const FcHatch& inPlane, const PlaneSeenFromAbove& plane, FcHatch& out) {
  FcFilerDwg writer;
  StartMemory(writer, FcFileKind::kDwg, nullptr);
  writer.WriteBitDouble(plane.Elevation());
  for (double value : plane.Given()) writer.WriteBitDouble(value);
  writer.WriteText(inPlane.GetPattern().GetName());
  writer.WriteBit(inPlane.IsSolid() ? 1 : 0);
  writer.WriteBit(0);
  inPlane.GetLoops().WriteDwg(writer);
  inPlane.GetPattern().WriteDwg(writer, inPlane.IsSolid());
  writer.WriteBitLong(static_cast<std::int32_t>(inPlane.GetSeedPoints().size()));
  for (const FcPoint2d& seed : inPlane.GetSeedPoints()) {
    writer.WriteRawDouble(seed.x);
    writer.WriteRawDouble(seed.y);
  }
  while (writer.GetBitsWritten() % 8 != 0) writer.WriteBit(0);
  FcFilerDwg reader;
  reader.AttachFile(writer.DetachFile(), FcFileKind::kDwg);
  reader.Seek(0, FcSeekOrigin::kBegin);
  return out.ReadDwgData(reader);
}
