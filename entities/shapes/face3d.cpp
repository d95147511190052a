/*
 * Supplies what sets a 3D face apart from the shared corner entity: its style, exploding into
 * lines and a DWG record of its own. Reading picks one of two layouts by the filer's version and
 * stores corners and hidden edges only after the whole record was read. Writing uses the release
 * 2000 layout, so WriteDwgData and ReadCorners2000 must change together.
 */
#include "entities/shapes/face3d.h"

#include <cstdint>
#include <new>

#include "database/entity_sets.h"
#include "entities/entity_clone.h"
#include "entities/shapes/line.h"
#include "filers/filer_dwg.h"

namespace {

using Corners = FcCornerEntity::Corners;

// R13 and R14: four corners of three BD each, then the invisible-edge
// flags.
bool ReadCornersR14(FcFilerDwg& filer, Corners& corners, std::int16_t& flags) {
  // Each z is read and dropped, which keeps the following fields at their right place in the bit
  // stream.
  double z = 0.0;
  for (FcPoint2d& corner : corners) {
    if (!filer.ReadBitDouble(corner.x) || !filer.ReadBitDouble(corner.y) ||
        !filer.ReadBitDouble(z)) {
      return false;
    }
  }
  return filer.ReadBitShort(flags);
}

// Release 2000: the first corner raw, each other against the one before;
// the invisible-edge flags only when the record says it has them.
bool ReadCorners2000(FcFilerDwg& filer, Corners& corners, std::int16_t& flags) {
  std::uint8_t noFlags = 0;
  std::uint8_t zeroZ = 0;
  double z = 0.0;
  // A set zeroZ bit means the first corner's z is absent and stays 0; the short-circuit then skips
  // that read.
  if (!filer.ReadBit(noFlags) || !filer.ReadBit(zeroZ) || !filer.ReadRawDouble(corners[0].x) ||
      !filer.ReadRawDouble(corners[0].y) || (zeroZ == 0 && !filer.ReadRawDouble(z))) {
    return false;
  }
  for (int k = 1; k < FcCornerEntity::kCornerCount; ++k) {
    // The corner before supplies the default, so corners must be read in order. The z variable is
    // both default and result, carrying each z on to the next corner.
    if (!filer.ReadDefaultDouble(corners[k - 1].x, corners[k].x) ||
        !filer.ReadDefaultDouble(corners[k - 1].y, corners[k].y) ||
        !filer.ReadDefaultDouble(z, z)) {
      return false;
    }
  }
  // When the record has no flags, the caller's initial value stands.
  return noFlags != 0 || filer.ReadBitShort(flags);
}

// Each face keeps a reference to this style, so it needs static storage to outlive them all.
constexpr FcCornerEntity::Style kFaceStyle = {
    .recordName = Fc3DFace::kRecordName,
    .kind = kEntity3DFace,
    .dwgType = Fc3DFace::kDwgType,
    .subclassMarker = Fc3DFace::kSubclassMarker,
    .outline = FcCornerEntity::kStoredOrder,
    .fileOrder = FcCornerEntity::kStoredOrder,
    .filled = false,
    .outlineWhenPrinting = true,
    .labels = {"  At Point: ", "  At Point: ", "  At Point: ", "  At Point: "},
    .hidesEdges = true};

}  // namespace

Fc3DFace::Fc3DFace() : FcCornerEntity(kFaceStyle) {}

Fc3DFace::Fc3DFace(const Fc3DFace& other) : Fc3DFace() { Copy(&other); }

FcObject* Fc3DFace::Create() { return new (std::nothrow) Fc3DFace; }

FcEntity* Fc3DFace::Clone() const { return new (std::nothrow) Fc3DFace(*this); }

FcEntity* Fc3DFace::CloneFromOtherGraph(FcGraph& target) const {
  return CloneEntityIntoGraph(*this, target);
}

bool Fc3DFace::Explode(FcEntitySets& target) {
  const Corners& corners = GetCorners();
  // The last round wraps from corner 3 to corner 0. Hidden edges become lines as well, since the
  // flags are not consulted.
  for (int k = 0; k < kCornerCount; ++k) {
    FcLine* edge = new (std::nothrow) FcLine;
    if (edge == nullptr) return false;
    edge->SetStartPoint(corners[k]);
    edge->SetEndPoint(corners[(k + 1) % kCornerCount]);
    edge->CopyProperties(this);
    edge->CopyLineweightAndPlotStyle(*this);
    target.AddNew(edge);
  }
  return true;
}

void Fc3DFace::WriteDwgData(FcFilerDwg& filer) {
  const Corners& corners = GetCorners();
  const int hiddenEdges = GetHiddenEdges();
  // This bit must agree with the last step below: 1 promises that no flags follow, so a mismatch
  // would shift whatever is read next.
  filer.WriteBit(hiddenEdges == 0 ? 1 : 0);
  filer.WriteBit(1);
  filer.WriteRawDouble(corners[0].x);
  filer.WriteRawDouble(corners[0].y);
  for (int k = 1; k < kCornerCount; ++k) {
    filer.WriteDefaultDouble(corners[k - 1].x, corners[k].x);
    filer.WriteDefaultDouble(corners[k - 1].y, corners[k].y);
    // Every z is 0 and so equals its default, the z of the corner before.
    filer.WriteDefaultDouble(0.0, 0.0);
  }
  if (hiddenEdges != 0) filer.WriteBitShort(static_cast<std::int16_t>(hiddenEdges));
}

int Fc3DFace::ReadDwgData(FcFilerDwg& filer) {
  Corners corners;
  std::int16_t hiddenEdges = 0;
  const bool read = filer.GetVersion() >= FcFilerDwg::kVersion2000 ? ReadCorners2000(filer, corners, hiddenEdges)
                                                                   : ReadCornersR14(filer, corners, hiddenEdges);
  if (!read) return kFcStatusReadError;
  SetCorners(corners);
  // SetHiddenEdges keeps just the low four bits of the flags read.
  SetHiddenEdges(hiddenEdges);
  return kFcStatusOk;
}
