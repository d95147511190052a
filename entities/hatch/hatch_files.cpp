/*
 * Moves a hatch between memory and its DXF groups or DWG fields. Both writers emit the plane,
 * pattern name, solid flag, associativity flag, loops, pattern and seeds in that order, and the
 * DWG reader takes them back in the same order. Each reader clears the hatch first, gathers
 * elevation and extrusion in locals, and maps the finished hatch to plan view once at the end. The
 * DWG data pass also leaves a handle count in pendingHandles_, which the handle pass then uses up.
 */
#include <cmath>

#include "core/extrusion_plane.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/entity_dxf.h"
#include "entities/hatch/hatch.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

// The hatch's records. The hatch is written without associativity: its
// loops name no boundary objects, and those a file names are read and
// dropped.

int FcHatch::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  // Reading has already mapped the geometry to plan view, so it is written at elevation 0 with the
  // normal (0,0,1).
  filer.WriteReal(10, 0.0);
  filer.WriteReal(20, 0.0);
  filer.WriteReal(30, 0.0);
  filer.WriteReal(210, 0.0);
  filer.WriteReal(220, 0.0);
  filer.WriteReal(230, 1.0);
  filer.WriteString(2, pattern_.GetName());
  filer.WriteInt(70, solid_ != 0 ? 1 : 0);
  filer.WriteInt(71, 0);
  loops_.WriteDxf(filer);
  pattern_.WriteDxf(filer, solid_ != 0);
  filer.WriteInt(98, static_cast<std::int32_t>(seeds_.size()));
  for (const FcPoint2d& seed : seeds_) {
    filer.WriteReal(10, seed.x);
    filer.WriteReal(20, seed.y);
  }
  return kFcStatusOk;
}

int FcHatch::ReadHatchGroup(FcFiler& filer, const FcResBuf& group) {
  switch (group.type) {
    case 2:
      pattern_.SetName(group.text != nullptr ? group.text : "");
      return kFcStatusOk;
    case 70:
      solid_ = group.intValue != 0 ? 1 : 0;
      return kFcStatusOk;
    case 75: {
      // The pattern reader starts at group 75 itself, so the group is put back first; group 91 is
      // put back for the loops likewise.
      filer.UnreadGroup();
      return pattern_.ReadDxf(filer) == kFcStatusOk ? kFcStatusOk : kFcStatusReadError;
    }
    case 91:
      filer.UnreadGroup();
      return loops_.ReadDxf(filer);
    case 98: {
      // Some writers count seeds they do not give: the count is a hint,
      // and the first group that is no seed goes on with the record.
      FcResBuf seed;
      // With a count of 3 but two points given, two seeds are kept and the group after them is put
      // back for the caller. A count of zero or less reads nothing.
      for (std::int32_t i = 0; i < group.intValue; ++i) {
        if (!filer.ReadGroup(seed)) return kFcStatusReadError;
        if (seed.type != 10) {
          filer.UnreadGroup();
          break;
        }
        if (!std::isfinite(seed.x) || !std::isfinite(seed.y)) return kFcStatusReadError;
        seeds_.push_back({seed.x, seed.y});
      }
      return kFcStatusOk;
    }
    default:
      return kFcStatusOk;
  }
}

int FcHatch::ReadDxf(FcFiler& filer) {
  Clear();
  double extrusion[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  const int result =
      ReadEntityDxf(*this, filer, kSubclassMarker, [this, &filer, &extrusion, &elevation](const FcResBuf& group) {
        // The loops and the seeds read their own points: the record's
        // point gives the plane's elevation alone.
        if (group.type == 10) elevation = group.z;
        if (group.type == 210) TakeExtrusionGroup(group, extrusion);
        return ReadHatchGroup(filer, group);
      });
  // The plane waits until loops, pattern and seeds are all in. After a failed read, what was taken
  // stays in file coordinates.
  if (result == kFcStatusOk) TakeFilePlane(extrusion, elevation);
  return result;
}

// Must run once per read, since a second call would map the geometry again. Without a plan view
// matrix the geometry stays as read.
void FcHatch::TakeFilePlane(const double (&extrusion)[3], double elevation) {
  FcMatrix2d plan;
  if (PlanViewMatrix(extrusion, elevation, plan)) Transform(plan);
}

void FcHatch::WriteDwgData(FcFilerDwg& filer) {
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(1.0);
  filer.WriteText(pattern_.GetName());
  filer.WriteBit(solid_ != 0 ? 1 : 0);
  filer.WriteBit(0);
  loops_.WriteDwg(filer);
  pattern_.WriteDwg(filer, solid_ != 0);
  filer.WriteBitLong(static_cast<std::int32_t>(seeds_.size()));
  for (const FcPoint2d& seed : seeds_) {
    filer.WriteRawDouble(seed.x);
    filer.WriteRawDouble(seed.y);
  }
}

int FcHatch::ReadDwgData(FcFilerDwg& filer) {
  Clear();
  double ignored = 0.0;
  double elevation = 0.0;
  double extrusion[3] = {};
  std::string name;
  std::uint8_t solid = 0;
  std::uint8_t associative = 0;
  if (!filer.ReadBitDouble(elevation) || !filer.ReadBitDouble(extrusion[0]) || !filer.ReadBitDouble(extrusion[1]) ||
      !filer.ReadBitDouble(extrusion[2]) || !filer.ReadText(name) || !filer.ReadBit(solid) ||
      !filer.ReadBit(associative)) {
    return kFcStatusReadError;
  }
  solid_ = solid;
  bool pixelSize = false;
  const int handles = loops_.ReadDwg(filer, pixelSize);
  if (handles < 0) return kFcStatusReadError;
  pendingHandles_ = handles;
  if (pattern_.ReadDwg(filer, solid_ != 0) != kFcStatusOk) return kFcStatusReadError;
  // The name comes before the loops in the stream but is set after the pattern is read, so it is
  // the one that stands.
  pattern_.SetName(name);
  // The value is not kept, but it must be read to bring the filer to the seed count.
  if (pixelSize && !filer.ReadBitDouble(ignored)) return kFcStatusReadError;
  std::int32_t count = 0;
  // Unlike the DXF count, this one is binding: a missing seed fails the read.
  if (!filer.ReadBitLong(count) || count < 0) return kFcStatusReadError;
  for (std::int32_t i = 0; i < count; ++i) {
    FcPoint2d seed;
    if (!filer.ReadRawDouble(seed.x) || !filer.ReadRawDouble(seed.y)) return kFcStatusReadError;
    if (!std::isfinite(seed.x) || !std::isfinite(seed.y)) return kFcStatusReadError;
    seeds_.push_back(seed);
  }
  TakeFilePlane(extrusion, elevation);
  return kFcStatusOk;
}

int FcHatch::ReadDwgHandles(FcFilerDwg& filer, FcHandle&, FcHandle&, FcHandle&) {
  // The count falls with each handle read, so it ends at zero and a second call reads nothing.
  for (; pendingHandles_ > 0; --pendingHandles_) {
    FcHandle dropped = 0;
    if (!filer.ReadHandleRef(dropped, GetHandle())) return kFcStatusReadError;
  }
  return kFcStatusOk;
}
