/*
 * Clones, reads and writes drawing variables and placeholders on top of the steps shared by all
 * objects. In DWG the reader takes the parts in the order the writer puts them: object start,
 * reactor count, own fields, owner handles, object end. In DXF a variable leaves its common groups
 * to FcObject and then needs its subclass marker, while a placeholder goes through its groups
 * itself and needs a handle. Both DXF readers push back the group that ends the record, so the
 * next reader starts on it.
 */
#include <cstdint>
#include <new>

#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object_record_parts.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

// The two objects that live only as dictionary entries: drawing variables
// and the plot-style placeholder.

FcDictionaryVar::FcDictionaryVar() { SetRecordName("DICTIONARYVAR"); }

FcObject* FcDictionaryVar::Create() { return new FcDictionaryVar(); }

// Gives null when there is no memory. The common part and this class's own two fields are copied
// in separate steps, so a field added to the class must also be added to TakeValue.
FcObject* FcDictionaryVar::CloneWhole() const {
  auto* copy = new (std::nothrow) FcDictionaryVar();
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->TakeValue(*this);
  return copy;
}

void FcDictionaryVar::TakeValue(const FcObject& other) {
  const auto* variable = dynamic_cast<const FcDictionaryVar*>(&other);
  if (variable == nullptr) return;
  schema_ = variable->schema_;
  value_ = variable->value_;
}

// Schema and value are taken whatever the base copy reports; the caller gets the base's status.
int FcDictionaryVar::Copy(const FcObject& other) {
  const int result = FcObject::Copy(other);
  TakeValue(other);
  return result;
}

int FcDictionaryVar::CopyFromOtherGraph(const FcObject& other, FcGraph& target) {
  const int result = FcObject::CopyFromOtherGraph(other, target);
  TakeValue(other);
  return result;
}

int FcDictionaryVar::WriteDxf(FcFiler& filer) {
  FcObject::WriteDxf(filer);
  WriteReactorGroups(filer, OwnerHandleOf(*this));
  filer.WriteString(100, "DictionaryVariables");
  filer.WriteInt(280, schema_);
  filer.WriteString(1, value_);
  return kFcStatusOk;
}

int FcDictionaryVar::ReadDxf(FcFiler& filer) {
  if (FcObject::ReadDxf(filer) != kFcStatusOk) return kFcStatusEnd;
  // Without the marker the record counts as malformed, and none of the variable's own groups are
  // read.
  if (!ReadMarkerNoCase(filer, "DictionaryVariables")) return kFcStatusEnd;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 0:
      case 100:
        filer.UnreadGroup();
        return kFcStatusOk;
      case 1:
        // A group without text picks the overload for a C string, which stores the empty text.
        SetValue(group.text);
        break;
      case 280:
        schema_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 1001:
        // The application name group is pushed back because ReadXdata has to see it as the start
        // of the extended data.
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default:
        break;
    }
  }
  // A record is complete only when a following 0 or 100 is seen, so running out of groups is
  // reported even after the value was read.
  return kFcStatusEnd;
}

int FcDictionaryVar::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  // This number stands where ReadDwg takes the reactor count, and the owner handles written below
  // must agree with it.
  filer.WriteBitLong(1);
  filer.WriteRawByte(static_cast<std::uint8_t>(schema_));
  filer.WriteText(value_);
  WriteDwgOwnerHandles(*this, filer, FcDictionary::kRelativeOwnerCode);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcDictionaryVar::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::uint8_t schema = 0;
  // The record's CRC is checked like every other record's: a damaged value
  // is not taken for a good one.
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadRawChar(schema) || !filer.ReadText(value_) ||
      !ReadDwgRecordOwnerHandles(filer, place, reactors) || !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  // The byte is widened as a signed one: a schema of -1 is written as 0xFF and comes back as -1,
  // not 255. It is stored only once the end of the record has passed its check.
  schema_ = static_cast<std::int8_t>(schema);
  return kFcStatusOk;
}

FcPlaceHolder::FcPlaceHolder() { SetRecordName("ACDBPLACEHOLDER"); }

FcObject* FcPlaceHolder::Create() { return new FcPlaceHolder(); }

FcObject* FcPlaceHolder::CloneWhole() const {
  auto* copy = new (std::nothrow) FcPlaceHolder();
  if (copy != nullptr) CopyWholeInto(*copy);
  return copy;
}

int FcPlaceHolder::WriteDxf(FcFiler& filer) {
  WriteCommonGroupsWithReactors(*this, filer);
  return kFcStatusOk;
}

// Unlike the variable's reader, this one does not call FcObject::ReadDxf. Groups it has no case
// for are skipped.
int FcPlaceHolder::ReadDxf(FcFiler& filer) {
  FcResBuf group;
  bool haveHandle = false;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 100:
        // Some writers give the placeholder its own subclass marker; it
        // holds no groups that are kept.
        if (haveHandle && group.text != nullptr && EqualsNoCase(group.text, "AcDbPlaceHolder")) break;
        // A marker of another subclass ends the record just as a 0 does. So does the placeholder's
        // own marker when it comes before the handle, and the record is then refused.
        [[fallthrough]];
      case 0:
        if (!haveHandle) return kFcStatusStructure;
        filer.UnreadGroup();
        return kFcStatusOk;
      case 5:
      case 105:
        SetHandle(group.handle);
        haveHandle = true;
        if (FcGraph* graph = filer.GetGraph()) RaiseHandleSeed(graph->GetHandleSeed(), group.handle);
        break;
      case 1001:
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default:
        break;
    }
  }
  // Running out of groups is a failed read here, whether or not a handle was found.
  return kFcStatusReadError;
}

int FcPlaceHolder::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(1);
  WriteDwgOwnerHandles(*this, filer, FcDictionary::kRelativeOwnerCode);
  EndDwgObject(filer);
  return kFcStatusOk;
}

// The owner handles follow the reactor count directly, as the object has no fields of its own.
int FcPlaceHolder::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !ReadDwgRecordOwnerHandles(filer, place, reactors) || !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  return kFcStatusOk;
}
