/*
 * Holds the behaviour of three marker entities: the start of a block, its end, and the end of a
 * run of sub-entities. Each constructor sets the record name, kind and DWG type that tell the
 * markers apart. Cloning creates an empty marker and lets its copy methods fill it, so
 * FcBlockBegin, which has fields of its own, overrides those methods and the other two do not. DXF
 * carries the begin marker's name, base point, flags and description, while its DWG data is the
 * name alone. Grip, snap and listing overrides do nothing.
 */
#include "database/block_markers.h"

#include <new>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/entity_dxf.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Markers and sequence ends are copies of their common data alone.
template <typename Marker>
FcEntity* CloneMarker(const Marker& source) {
  // When the marker cannot be allocated the result is null, so callers must test it. Copy runs on
  // the concrete type, which is how a cloned FcBlockBegin also gets its name, description, base
  // point and flags.
  auto* clone = new (std::nothrow) Marker();
  if (clone != nullptr) clone->Copy(&source);
  return clone;
}

template <typename Marker>
FcEntity* CloneMarkerInto(const Marker& source, FcGraph& target) {
  auto* clone = new (std::nothrow) Marker();
  if (clone != nullptr) clone->CopyFromOtherGraph(&source, target);
  return clone;
}

}  // namespace

FcBlockBegin::FcBlockBegin() {
  SetRecordName("BLOCK");
  SetKind(kEntityBlockBegin);
  SetDwgType(kDwgType);
}

FcObject* FcBlockBegin::Create() { return new (std::nothrow) FcBlockBegin(); }

int FcBlockBegin::WriteDxf(FcFiler& filer) { return WriteDxfWithFlags(filer, blockFlags_); }

// The flags come as an argument so that a caller can write others without changing blockFlags_;
// WriteDxf passes the stored ones. The name goes out under both 2 and 3, and ReadDxf takes it from
// either.
int FcBlockBegin::WriteDxfWithFlags(FcFiler& filer, std::int32_t flags) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, "AcDbBlockBegin");
  filer.WriteString(2, blockName_);
  filer.WriteInt(70, flags);
  filer.WriteReal(10, basePoint_.x);
  filer.WriteReal(20, basePoint_.y);
  filer.WriteString(3, blockName_);
  filer.WriteString(1, "");
  if (!GetDescription().empty()) filer.WriteString(4, GetDescription());
  return kFcStatusOk;
}

// Groups may come in any order, and the later of 2 and 3 sets the name. The callback answers ok
// for unknown groups too, so they are passed over. A field whose group is absent keeps the value
// it had.
int FcBlockBegin::ReadDxf(FcFiler& filer) {
  return ReadEntityDxf(*this, filer, "AcDbBlockBegin", [this, &filer](const FcResBuf& group) {
    switch (group.type) {
      case 2:
      case 3:
        // Group 3 keeps longer texts than a name field: cut as group 2 is,
        // the name finds the record the block table gave it.
        blockName_ = filer.NameFieldOf(TextOf(group));
        break;
      case 4:
        SetDescription(TextOf(group));
        break;
      case 10:
        // Both coordinates arrive in the one group 10, which is why there is no case for 20.
        basePoint_ = {group.x, group.y};
        break;
      case 70:
        blockFlags_ = group.intValue;
        break;
      default:
        break;
    }
    return kFcStatusOk;
  });
}

// The description lives in the optional rare parts. The shared empty string lets the method return
// a reference when there is none. A reference to a real description ends with the next
// SetDescription.
const std::string& FcBlockBegin::GetDescription() const {
  static const std::string kNone;
  const RareParts* rare = RareOrNull();
  return rare != nullptr && rare->blockDescription != nullptr ? *rare->blockDescription : kNone;
}

void FcBlockBegin::SetDescription(std::string_view description) {
  if (description.empty()) {
    // Rare() is relied on below to supply the parts where there are none, so clearing calls it
    // only when they already exist.
    if (RareOrNull() != nullptr) Rare().blockDescription.reset();
    return;
  }
  Rare().blockDescription = std::make_unique<std::string>(description);
}

FcEntity* FcBlockBegin::Clone() const { return CloneMarker(*this); }

void FcBlockBegin::CopyOwnFields(const FcBlockBegin& other) {
  blockName_ = other.blockName_;
  SetDescription(other.GetDescription());
  basePoint_ = other.basePoint_;
  blockFlags_ = other.blockFlags_;
}

// The cast lets a source of another entity type give its common data alone; the name, description,
// base point and flags then stay as they are.
void FcBlockBegin::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  if (const auto* begin = dynamic_cast<const FcBlockBegin*>(other)) CopyOwnFields(*begin);
}

FcEntity* FcBlockBegin::CloneFromOtherGraph(FcGraph& target) const { return CloneMarkerInto(*this, target); }

void FcBlockBegin::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  if (const auto* begin = dynamic_cast<const FcBlockBegin*>(other)) CopyOwnFields(*begin);
}

void FcBlockBegin::Transform(const FcMatrix2d& matrix) { TransformPoint(matrix, basePoint_); }

void FcBlockBegin::List() {}

void FcBlockBegin::GetGripPoints(FcPoint2dArray&) {}

int FcBlockBegin::MoveGripPoints(const CIntArray&, const FcPoint2d&) { return 0; }

// Base point, flags and description are not part of this data, so ReadDwgData leaves them
// untouched. The two methods must keep the same fields in the same order.
void FcBlockBegin::WriteDwgData(FcFilerDwg& filer) { filer.WriteText(blockName_); }

int FcBlockBegin::ReadDwgData(FcFilerDwg& filer) {
  return filer.ReadText(blockName_) ? kFcStatusOk : kFcStatusReadError;
}

void FcBlockBegin::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d&, GeomSegmentList&) {}

FcBlockEnd::FcBlockEnd() {
  SetRecordName("ENDBLK");
  SetKind(kEntityBlockEnd);
  SetDwgType(kDwgType);
}

FcObject* FcBlockEnd::Create() { return new (std::nothrow) FcBlockEnd(); }

int FcBlockEnd::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, "AcDbBlockEnd");
  return kFcStatusOk;
}

int FcBlockEnd::ReadDxf(FcFiler& filer) {
  // No group after the common data means anything here, so the callback accepts and drops each
  // one.
  return ReadEntityDxf(*this, filer, "AcDbBlockEnd", [](const FcResBuf&) { return kFcStatusOk; });
}

FcEntity* FcBlockEnd::Clone() const { return CloneMarker(*this); }

FcEntity* FcBlockEnd::CloneFromOtherGraph(FcGraph& target) const { return CloneMarkerInto(*this, target); }

void FcBlockEnd::Transform(const FcMatrix2d&) {}

void FcBlockEnd::List() {}

void FcBlockEnd::GetGripPoints(FcPoint2dArray&) {}

int FcBlockEnd::MoveGripPoints(const CIntArray&, const FcPoint2d&) { return 0; }

int FcBlockEnd::ReadDwgData(FcFilerDwg&) { return kFcStatusOk; }

void FcBlockEnd::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d&, GeomSegmentList&) {}

FcSeqend::FcSeqend() {
  SetRecordName("SEQEND");
  SetKind(kEntitySeqend);
  SetDwgType(kDwgType);
}

FcObject* FcSeqend::Create() { return new (std::nothrow) FcSeqend(); }

int FcSeqend::ReadDxf(FcFiler& filer) {
  const int common = FcEntity::ReadDxf(filer);
  // Any other status, success included, is final. Only a record without the subclass marker goes
  // on to the second reader, which drops the groups it passes to the callback.
  if (common != kFcStatusNoSubclass) return common;
  return ReadDxfWithoutMarkers(filer, [](const FcResBuf&) { return kFcStatusOk; });
}

bool FcSeqend::Draw(FcDrawSink*) { return true; }

FcEntity* FcSeqend::Clone() const { return CloneMarker(*this); }

FcEntity* FcSeqend::CloneFromOtherGraph(FcGraph& target) const { return CloneMarkerInto(*this, target); }

void FcSeqend::Transform(const FcMatrix2d&) {}

bool FcSeqend::Explode(FcEntitySets&) { return true; }

void FcSeqend::GetGripPoints(FcPoint2dArray&) {}

int FcSeqend::MoveGripPoints(const CIntArray&, const FcPoint2d&) { return 0; }

// A sequence end has no data of its own, so nothing is taken from the filer.
int FcSeqend::ReadDwgData(FcFilerDwg&) { return kFcStatusOk; }

void FcSeqend::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d&, GeomSegmentList&) {}
