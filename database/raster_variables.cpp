/*
 * Stores four small image settings and carries them through copying, DXF and DWG. The copying
 * methods let the base class do its part and then share one helper for the settings. Each writer
 * emits the fields in the order its format needs, and the DWG reader has to take them back in
 * exactly that order, since nothing in the record names them.
 */
#include "database/raster_variables.h"

#include <new>

#include "database/graph.h"
#include "database/object_own_groups.h"
#include "database/object_record_parts.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

FcRasterVariables::FcRasterVariables() { SetRecordName(kRecordName); }

// Gives null instead of throwing when memory runs out, as CloneWhole does.
FcObject* FcRasterVariables::Create() { return new (std::nothrow) FcRasterVariables; }

FcObject* FcRasterVariables::CloneWhole() const {
  auto* copy = new (std::nothrow) FcRasterVariables;
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->TakeSettings(*this);
  return copy;
}

void FcRasterVariables::TakeSettings(const FcObject& other) {
  const auto* variables = dynamic_cast<const FcRasterVariables*>(&other);
  // An object of another kind leaves the settings as they are; the callers still return the base
  // class's result.
  if (variables == nullptr) return;
  classVersion_ = variables->classVersion_;
  imageFrame_ = variables->imageFrame_;
  imageQuality_ = variables->imageQuality_;
  units_ = variables->units_;
}

int FcRasterVariables::Copy(const FcObject& other) {
  const int result = FcObject::Copy(other);
  TakeSettings(other);
  return result;
}

int FcRasterVariables::CopyFromOtherGraph(const FcObject& other, FcGraph& target) {
  const int result = FcObject::CopyFromOtherGraph(other, target);
  TakeSettings(other);
  return result;
}

int FcRasterVariables::WriteDxf(FcFiler& filer) {
  FcObject::WriteDxf(filer);
  WriteReactorGroups(filer, OwnerHandleOf(*this));
  filer.WriteString(100, "AcDbRasterVariables");
  filer.WriteInt(90, classVersion_);
  filer.WriteInt(70, imageFrame_);
  filer.WriteInt(71, imageQuality_);
  filer.WriteInt(72, units_);
  return kFcStatusOk;
}

int FcRasterVariables::ReadDxf(FcFiler& filer) {
  // Without the expected start and subclass marker nothing is read and the settings keep their
  // values.
  if (!ReadObjectStart(*this, filer, "AcDbRasterVariables")) return kFcStatusEnd;
  return ReadObjectOwnGroups(*this, filer, [this](const FcResBuf& group) {
    // Groups are told apart by their code, so their order is free, and a missing one leaves its
    // setting unchanged.
    const auto value = static_cast<std::int16_t>(group.intValue);
    if (group.type == 70) imageFrame_ = value;
    if (group.type == 71) imageQuality_ = value;
    if (group.type == 72) units_ = value;
    if (group.type == 90) classVersion_ = value;
  });
}

int FcRasterVariables::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  // The reactor count, which ReadDwg takes back through ReadDwgReactorCount: the owner is the one
  // reactor, written by WriteDwgOwnerHandles below.
  filer.WriteBitLong(1);
  filer.WriteBitLong(classVersion_);
  filer.WriteBitShort(imageFrame_);
  filer.WriteBitShort(imageQuality_);
  filer.WriteBitShort(units_);
  // Code 4 is below 6, so the owner's handle is written as it is and not relative to this
  // object's.
  WriteDwgOwnerHandles(*this, filer, 4);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcRasterVariables::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::int32_t version = 0;
  std::int16_t frame = 0;
  std::int16_t quality = 0;
  std::int16_t units = 0;
  // The chain stops at the first failure, and its order is the order of the fields in the record.
  // The values wait in locals, so a record that breaks off halfway does not leave the image
  // settings half replaced.
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(version) || !filer.ReadBitShort(frame) || !filer.ReadBitShort(quality) ||
      !filer.ReadBitShort(units) || !ReadDwgRecordOwnerHandles(filer, place, reactors) ||
      !ReadDwgObjectEnd(filer, place)) {
    return kFcStatusReadError;
  }
  imageFrame_ = frame;
  imageQuality_ = quality;
  units_ = units;
  return kFcStatusOk;
}

const FcRasterVariables* FindRasterVariables(const FcGraph& graph) {
  // The cast also gives null when the entry under that name is an object of another kind.
  return dynamic_cast<const FcRasterVariables*>(graph.GetNamedObjects().GetAt(kImageVariablesName));
}
