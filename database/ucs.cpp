/*
 * Keeps named coordinate systems as records of a drawing's table and carries them to and from DXF
 * and DWG. The table makes a record, has it read its own data, and only then lets KeepRecord
 * decide whether it stays. In DWG the table's own object comes first and gives the handles by
 * which the records are read. Axes and origins are planar, so a z value in a file is not kept.
 */
#include "database/ucs.h"

#include <new>
#include <vector>

#include "core/resbuf.h"
#include "database/ext_dictionary_dwg.h"
#include "database/object_record_parts.h"
#include "database/record_points.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

constexpr int kDxfXrefDependent = 16;

}  // namespace

FcUCS::FcUCS() {
  SetDwgType(kDwgType);
  SetRecordName("UCS");
}

FcObject* FcUCS::Create() { return new (std::nothrow) FcUCS(); }

void FcUCS::SetName(std::string_view name) {
  name_.assign(name);
  // The note is sent once the record holds its new name. Reading and copying come through here as
  // well, so that the table hears of those names too.
  NoteRecordRenamed(*this);
}

void FcUCS::CopyFrom(const FcUCS& other) {
  FcObject::Copy(other);
  SetName(other.name_);
  origin_ = other.origin_;
  xAxis_ = other.xAxis_;
  yAxis_ = other.yAxis_;
}

int FcUCS::WriteDxf(FcFiler& filer) {
  WriteDxfRecordStart(*this, filer, "AcDbUCSTableRecord", name_);
  filer.WriteInt(70, 0);
  // The numbering starts at 10 for the origin; ReadDxf takes the x axis from group 11 and the y
  // axis from group 12.
  WriteDxfUcs(filer, 10, origin_, xAxis_, yAxis_);
  return kFcStatusOk;
}

int FcUCS::ReadDxf(FcFiler& filer) {
  if (!ReadDxfRecordStart(*this, filer, "AcDbUCSTableRecord")) return kFcStatusEnd;
  bool haveName = false;
  // Groups may come in any order, and one that is absent leaves its member at the default, such as
  // an x axis of (1, 0).
  const int read = ReadDxfGroupsWithXdata(*this, filer, [this, &haveName](const FcResBuf& group) {
    switch (group.type) {
      case 2:
        SetName(group.text != nullptr ? group.text : "");
        haveName = true;
        break;
      case 10:
        origin_ = {group.x, group.y};
        break;
      case 11:
        xAxis_ = {group.x, group.y};
        break;
      case 12:
        yAxis_ = {group.x, group.y};
        break;
      case 70:
        // Only the bit 16 counts: flags of 48 (32 + 16) mark the record as xref-dependent, flags
        // of 64 do not.
        xrefDependent_ = (group.intValue & kDxfXrefDependent) != 0;
        break;
      default:
        break;
    }
    return kFcStatusOk;
  });
  if (read != kFcStatusOk) return read;
  // A record without a group 2 ends in kFcStatusEnd. One whose group 2 is empty reads well and is
  // dropped later by KeepRecord.
  return haveName ? kFcStatusOk : kFcStatusEnd;
}

int FcUCS::WriteDwg(FcFilerDwg& filer) {
  WriteDwgRecordStart(*this, filer, name_, true);
  WriteDwgUcs(filer, origin_, xAxis_, yAxis_);
  filer.WriteBitShort(0);
  WriteDwgRecordEnd(*this, filer, 2);
  return kFcStatusOk;
}

int FcUCS::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordStart start;
  if (!ReadDwgNamedRecordStart(*this, filer, start)) return kFcStatusReadError;
  // The table keeps no xref-dependent record, so the axes and handles of one are left unread.
  if (start.xrefDependent) return kFcStatusOk;
  if (!ReadDwgPoint3(filer, origin_) || !ReadDwgPoint3(filer, xAxis_) || !ReadDwgPoint3(filer, yAxis_))
    return kFcStatusReadError;
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  double elevation = 0.0;
  std::int16_t viewType = 0;
  // These values are not kept, but they must be read in this order: the fields lie one after
  // another in the bit stream, and skipping one would shift all that follows.
  if (release2000 &&
      (!filer.ReadBitDouble(elevation) || !filer.ReadBitShort(viewType) || !filer.ReadBitShort(viewType)))
    return kFcStatusReadError;
  FcHandle ignored = 0;
  // The handles after the owner's are read and dropped for the same reason, three from release
  // 2000 on and one before it.
  const int references = release2000 ? 3 : 1;
  if (!ReadDwgRecordOwnerHandles(filer, start.place, start.reactors, this)) return kFcStatusReadError;
  for (int i = 0; i < references; ++i) {
    if (!filer.ReadHandleRef(ignored, 0)) return kFcStatusReadError;
  }
  return ReadDwgObjectEnd(filer, start.place) ? kFcStatusOk : kFcStatusReadError;
}

FcUCSList::FcUCSList() : FcSymbolList(kDwgType, 8, GrowthRule::kWhenOverfull) {}

std::string_view FcUCSList::RecordName(const FcObject& record) const {
  // The cast is unchecked; it holds because this table's records come from MakeRecord.
  return static_cast<const FcUCS&>(record).GetName();
}

void FcUCSList::RenameRecord(FcObject& record, std::string_view name) {
  static_cast<FcUCS&>(record).SetName(name);
}

FcUCS* FcUCSList::AddNew() {
  std::unique_ptr<FcObject> record = MakeRecord();
  if (record == nullptr) return nullptr;
  // The table owns the record from here on; the caller gets a pointer to use, not to delete.
  return static_cast<FcUCS*>(AppendRecord(std::move(record)));
}

FcUCS* FcUCSList::AddNamed(std::string_view name) {
  // No search for an existing record of that name is made, so a caller that needs unique names
  // looks with FindByName first.
  FcUCS* record = AddNew();
  if (record != nullptr) record->SetName(name);
  return record;
}

int FcUCSList::IndexOfName(std::string_view name) const {
  // Names are compared in their code page, because the second byte of a double-byte character can
  // equal an ASCII letter and must not be matched without regard to case.
  const int codePage = GetNamesCodePage();
  for (int i = 0; i < GetCount(); ++i) {
    if (EqualsNoCaseMultibyte(GetAt(i)->GetName(), name, codePage)) return i;
  }
  return -1;
}

FcUCS* FcUCSList::FindByName(std::string_view name) const { return static_cast<FcUCS*>(FindByNameNoCase(name)); }

bool FcUCSList::RemoveNamed(std::string_view name) {
  const int index = IndexOfName(name);
  if (index < 0) return false;
  RemoveRecordAt(index);
  return true;
}

void FcUCSList::RemoveLast() {
  if (GetCount() > 0) RemoveRecordAt(GetCount() - 1);
}

int FcUCSList::WriteDxf(FcFiler& filer) {
  WriteDxfTable(filer, "UCS");
  return kFcStatusOk;
}

std::unique_ptr<FcObject> FcUCSList::MakeRecord() {
  std::unique_ptr<FcUCS> record(new (std::nothrow) FcUCS());
  // The owner is set before the record is filled, since a name read from a file is already
  // reported to the table.
  if (record != nullptr) record->SetOwner(this);
  return record;
}

bool FcUCSList::KeepRecord(const FcObject& record) {
  const auto& ucs = static_cast<const FcUCS&>(record);
  return !ucs.GetName().empty() && !ucs.IsXrefDependent();
}

int FcUCSList::ReadDxf(FcFiler& filer) {
  return ReadDxfTable(filer, "UCS", [this] { return MakeRecord(); }, KeepRecord);
}

int FcUCSList::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::vector<FcHandle> handles;
  if (!ReadDwgControl(filer, ControlKind::kUcs, EntryRule::kOwnedOnly, place, handles) ||
      !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  // Room is made for every handle listed, though KeepRecord may leave fewer records: 10 handles
  // with 2 nameless records fill 8 places.
  Grow(static_cast<int>(handles.size()));
  return ReadDwgRecords(filer, handles, [this] { return MakeRecord(); }, KeepRecord);
}
