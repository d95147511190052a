#include "database/app_id.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/ext_dictionary_dwg.h"
#include "database/fixed_text.h"
#include "database/graph.h"
#include "database/object_record_parts.h"
#include "filers/numbered_name.h"
#include "database/retired_records.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

bool IsGroup0(const FcResBuf& group, std::string_view name) {
  return group.type == 0 && group.text != nullptr && name == group.text;
}

}  // namespace

FcAppID::FcAppID() {
  SetDwgType(kDwgType);
  SetRecordName("APPID");
}

FcObject* FcAppID::Create() { return new FcAppID(); }

void FcAppID::SetName(std::string_view name) {
  name_ = name;
  if (const auto* table = dynamic_cast<const FcAppIDList*>(GetOwner())) table->NoteRenamed(*this);
}

void FcAppID::NoteHandleChanged(FcHandle old) {
  if (const auto* table = dynamic_cast<const FcAppIDList*>(GetOwner())) table->NoteHandleChangedOf(*this, old);
}

int FcAppID::WriteDxf(FcFiler& filer) {
  FcObject::WriteDxf(filer);
  filer.WriteString(100, "AcDbSymbolTableRecord");
  filer.WriteString(100, "AcDbRegAppTableRecord");
  filer.WriteString(2, name_);
  filer.WriteInt(70, flags_);
  return kFcStatusOk;
}

int FcAppID::ReadDxf(FcFiler& filer) {
  bool olderLayout = false;
  if (!ReadDxfRecordCommon(*this, filer, olderLayout)) return kFcStatusEnd;
  if (!olderLayout &&
      (!ReadSubclassMarker(filer, "AcDbSymbolTableRecord") || !ReadSubclassMarker(filer, "AcDbRegAppTableRecord")))
    return kFcStatusEnd;
  bool haveName = false;
  const int read = ReadDxfGroupsWithXdata(*this, filer, [this, &haveName](const FcResBuf& group) {
    if (group.type == 2) {
      SetName(group.text != nullptr ? group.text : "");
      haveName = true;
    }
    return kFcStatusOk;
  });
  if (read != kFcStatusOk) return read;
  return haveName ? kFcStatusOk : kFcStatusEnd;
}

int FcAppID::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteText(name_);
  filer.WriteBit(1);
  filer.WriteBitShort(0);
  filer.WriteBit(0);
  filer.WriteRawByte(0);
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, GetOwner() != nullptr ? GetOwner()->GetHandle() : 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  filer.WriteHandleRef(5, 0, 0);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcAppID::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  if (!ReadDwgObjectStart(filer, kDwgType, place)) return kFcStatusReadError;
  std::int32_t reactors = 0;
  std::uint8_t bit = 0;
  std::int16_t xrefIndex = 0;
  std::uint8_t byte = 0;
  if (!filer.ReadBitLong(reactors) || reactors < 0 || reactors > place.size ||
      !filer.ReadText(name_) || !filer.ReadBit(bit) || !filer.ReadBitShort(xrefIndex) ||
      !filer.ReadBit(bit) || !filer.ReadRawChar(byte))
    return kFcStatusReadError;
  // A DXF file keeps no longer name, and its extended data names the
  // application by what the name field keeps: names made alike here are
  // named apart with the table's other twins.
  const std::string fitted(FcFixedText::Fit(name_, filer.TextCodePage()));
  SetName(fitted);
  // Owner and reactors are rebuilt from where the record is stored; the
  // extension dictionary is kept, the xref block dropped.
  FcHandle ignored = 0;
  for (std::int32_t i = 0; i < reactors + 1; ++i) {
    if (!filer.ReadHandleRef(ignored, 0)) return kFcStatusReadError;
  }
  FcHandle dictionary = 0;
  if (!filer.ReadHandleRef(dictionary, 0) || !filer.ReadHandleRef(ignored, 0)) return kFcStatusReadError;
  SetExtDictionaryHandle(dictionary);
  return ReadDwgObjectEnd(filer, place) ? kFcStatusOk : kFcStatusReadError;
}

FcAppIDList::FcAppIDList() { SetDwgType(kDwgType); }

FcAppIDList::~FcAppIDList() { RemoveAll(); }

void FcAppIDList::Grow(int n) {
  if (n > 0) records_.reserve(records_.size() + static_cast<std::size_t>(n));
}

FcAppID* FcAppIDList::Append(std::unique_ptr<FcAppID> record) {
  record->SetOwner(this);
  records_.push_back(std::move(record));
  FcAppID& appended = *records_.back();
  handleIndex_.Appended(appended);
  nameIndex_.Appended(GetCount() - 1, appended.GetName());
  return &appended;
}

FcAppID* FcAppIDList::AddNew() { return Append(std::make_unique<FcAppID>()); }

// Application names fold as EqualsNoCase folds them: ASCII letters alone,
// as in the Western code page.
void FcAppIDList::BuildNameIndex() const {
  if (nameIndex_.IsValid(kDefaultCodePage)) return;
  nameIndex_.Build(GetCount(), kDefaultCodePage, [this](int i) { return std::string_view(GetAt(i)->GetName()); });
}

void FcAppIDList::BuildHandleIndex() const {
  if (!handleIndex_.IsValid()) handleIndex_.Build(GetCount(), [this](int i) { return GetAt(i); });
}

void FcAppIDList::BuildIndexes() const {
  BuildNameIndex();
  BuildHandleIndex();
}

void FcAppIDList::InvalidateIndexes() const {
  nameIndex_.Invalidate();
  handleIndex_.Invalidate();
}

void FcAppIDList::NoteRenamed(const FcAppID& record) const {
  if (twinAt_ >= 0 && GetAt(twinAt_) == &record) {
    nameIndex_.TwinRenamed(twinAt_, record.GetName());
    return;
  }
  const bool last = !records_.empty() && records_.back().get() == &record;
  nameIndex_.Renamed(last ? GetCount() - 1 : -1, record.GetName());
}

void FcAppIDList::NoteHandleChangedOf(FcAppID& record, FcHandle old) const { handleIndex_.HandleChanged(record, old); }

FcAppID* FcAppIDList::FindByName(std::string_view name) const {
  BuildNameIndex();
  const int hit = nameIndex_.Find(name);
  return hit >= 0 ? GetAt(hit) : nullptr;
}

FcAppID* FcAppIDList::FindRecordByHandle(FcHandle handle) const {
  BuildHandleIndex();
  return static_cast<FcAppID*>(handleIndex_.Find(handle));
}

void FcAppIDList::RemoveAll() {
  if (FcRetiredRecords* retired = RetiredRecordsSink()) {
    for (std::unique_ptr<FcAppID>& record : records_) retired->Keep(std::move(record));
  }
  records_.clear();
  InvalidateIndexes();
}

void FcAppIDList::CopyFrom(const FcAppIDList& other) {
  if (&other == this) return;
  RemoveAll();
  FcObject::Copy(other);
  Grow(other.GetCount());
  for (const auto& source : other.records_) {
    FcAppID* record = AddNew();
    record->Copy(*source);
    record->SetName(source->GetName());
    record->SetFlags(source->GetFlags());
  }
  // The copied extended data still names the other drawing's records; it
  // must name this table's records of the same handles, or go.
  RebindApplications(GetXdata());
  for (const auto& record : records_) RebindApplications(record->GetXdata());
}

void FcAppIDList::RebindApplications(FcExtendDataList& xdata) const {
  for (int i = 0; i < xdata.GetCount();) {
    FcExtendData* block = xdata.GetAt(i);
    const FcHandle handle = block->application != nullptr ? block->application->GetHandle() : 0;
    block->application = FindRecordByHandle(handle);
    if (block->application != nullptr) {
      ++i;
      continue;
    }
    xdata.RemoveAt(i);
  }
}

int FcAppIDList::WriteDxf(FcFiler& filer) {
  WriteDxfTableStart(*this, filer, "APPID", GetCount());
  for (const auto& record : records_) {
    record->WriteDxfRecord(filer);
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDTAB");
  return kFcStatusOk;
}

int FcAppIDList::WriteDxfOwned(FcFiler& filer) {
  const int result = FcObject::WriteDxfOwned(filer);
  if (result != kFcStatusOk) return result;
  for (const auto& record : records_) {
    const int recordResult = record->WriteDxfOwned(filer);
    if (recordResult != kFcStatusOk) return recordResult;
  }
  return kFcStatusOk;
}

bool FcAppIDList::TakeReadRecord(std::unique_ptr<FcAppID> record, std::unordered_set<const FcAppID*>& fromTable) {
  if (record->GetName().empty()) return false;
  FcAppID* existing = FindByName(record->GetName());
  // A record of the table itself whose name one before it holds is its
  // twin, named apart once the table is read.
  if (existing == nullptr || fromTable.count(existing) != 0) {
    fromTable.insert(Append(std::move(record)));
    return true;
  }
  fromTable.insert(existing);
  // The drawing's own record (such as "ACAD" of a new drawing, or one that
  // extended data read before the table named) stays and takes what the
  // file says of it, and its place in the file: else every save would
  // list the applications the table names early in another order.
  const auto at = std::find_if(records_.begin(), records_.end(),
                               [existing](const std::unique_ptr<FcAppID>& held) { return held.get() == existing; });
  std::rotate(at, at + 1, records_.end());
  nameIndex_.Invalidate();
  handleIndex_.Reordered();
  existing->Copy(*record);
  // The dictionary comes later in the file, to the record that names it.
  existing->SetExtDictionaryHandle(record->GetExtDictionaryHandle());
  existing->SetName(record->GetName());
  existing->SetFlags(record->GetFlags());
  return true;
}

int FcAppIDList::ReadDxf(FcFiler& filer) {
  std::unordered_set<const FcAppID*> fromTable;
  return ReadDxfTable(filer, fromTable);
}

int FcAppIDList::ReadDxfTable(FcFiler& filer, std::unordered_set<const FcAppID*>& fromTable) {
  std::int32_t count = 0;
  if (!ReadDxfTableStart(*this, filer, count)) return kFcStatusEnd;
  // Each record the part keeps goes last: the records before them, of the
  // drawing or of the parts before, have names of their own already.
  int kept = 0;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type != 0) continue;
    if (IsGroup0(group, "ENDTAB") || EndsTableWithoutEndtab(filer, TextOf(group))) {
      GiveRepeatedNamesUniqueOnes(filer, GetCount() - kept);
      return kFcStatusOk;
    }
    if (!IsGroup0(group, "APPID")) {
      if (!PassOverForeignTableRecord(filer, TextOf(group))) return kFcStatusEnd;
      continue;
    }
    auto record = std::make_unique<FcAppID>();
    const FcFiler::Place start = filer.GetPlace();
    if (record->ReadDxf(filer) != kFcStatusOk) {
      // Left out and counted, as a record any other table's reader refuses.
      filer.SeekToPlace(start);
      if (filer.SkipToNextEntity() != 0) return kFcStatusRecordFailed;
      filer.CountSkippedRecord("APPID");
      continue;
    }
    // A record without a name is one no extended data can name: leaving
    // it out is told.
    if (record->GetName().empty()) {
      filer.CountRepair("APPID");
      continue;
    }
    if (TakeReadRecord(std::move(record), fromTable)) ++kept;
  }
  return kFcStatusEnd;
}

int FcAppIDList::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteBitLong(GetCount());
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  for (const auto& record : records_) filer.WriteHandleRef(2, 0, record->GetHandle());
  EndDwgObject(filer);
  for (const auto& record : records_) {
    record->WriteDwg(filer);
    filer.StepProgress(1);
  }
  return kFcStatusOk;
}

int FcAppIDList::ReadDwg(FcFilerDwg& filer) {
  RemoveAll();
  FcDwgRecordPlace place;
  // The table's own extended data names its records, not read yet.
  if (!ReadDwgObjectStart(filer, kDwgType, place, DwgXdata::kPassOver)) return kFcStatusReadError;
  std::int32_t reactors = 0;
  std::int32_t count = 0;
  FcHandle ignored = 0;
  FcHandle dictionary = 0;
  // Every record handle takes at least a byte of the record.
  if (!filer.ReadBitLong(reactors) || !filer.ReadBitLong(count) || count < 0 ||
      count > place.size || !filer.ReadHandleRef(ignored, 0) || !filer.ReadHandleRef(dictionary, 0))
    return kFcStatusReadError;
  SetExtDictionaryHandle(dictionary);
  std::vector<FcHandle> handles;
  handles.reserve(static_cast<std::size_t>(count));
  const std::int64_t end = place.offset + place.size;
  while (static_cast<std::int32_t>(handles.size()) < count) {
    FcHandle handle = 0;
    std::uint8_t code = 0;
    if (filer.GetFile()->GetPosition() > end || !filer.ReadHandleRef(handle, 0, &code))
      return kFcStatusReadError;
    if (handle == 0) continue;
    if (code != 2) return kFcStatusReadError;
    handles.push_back(handle);
  }
  // A record the map lacks cannot be read: it is passed over, and the user
  // is told. One listed twice would give the drawing two records of one
  // handle: it is read once, and the repair told.
  const auto dropped = [&filer](FcHandle handle) {
    if (filer.FindObjectOffset(handle) < 0) {
      filer.CountSkippedRecord("APPID");
      return true;
    }
    if (filer.ClaimObject(handle)) return false;
    filer.CountRepair("APPID");
    return true;
  };
  handles.erase(std::remove_if(handles.begin(), handles.end(), dropped), handles.end());
  if (!ReadDwgObjectEnd(filer, place)) return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  for (const FcHandle handle : handles) AddNew()->SetHandle(handle);
  // A record that does not read, or has no name, is left out alone and
  // told: the extended data that names it loses only its block.
  for (std::size_t i = 0; i < records_.size();) {
    FcAppID& record = *records_[i];
    const bool read = ReadDwgRecordAlone(filer, record);
    if (!read || record.GetName().empty()) {
      if (read) filer.CountRepair("APPID");
      handleIndex_.Removing(record);
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
      nameIndex_.Invalidate();
      handleIndex_.Reordered();
      continue;
    }
    AttachDwgExtDictionary(record, filer);
    ++i;
  }
  FcDwgRecordPlace again;
  if (!ReadDwgObjectStart(filer, kDwgType, again)) return kFcStatusReadError;
  GiveRepeatedNamesUniqueOnes(filer, 0);
  return kFcStatusOk;
}

std::string FcAppIDList::NameApart(FcFiler& filer, std::string_view name) const {
  const FcGraph* graph = filer.GetGraph();
  const int codePage = graph != nullptr ? graph->GetNamesCodePage() : kDefaultCodePage;
  return filer.TwinNumbersOf("APPID").Next(
      name, codePage, [](std::string_view base) { return FoldedName(base, kDefaultCodePage); },
      [this](const std::string& candidate) { return FindByName(candidate) != nullptr; });
}

FcAppID* FcAppIDList::AddTwinWhileReading(FcFiler& filer, std::string_view spelling) {
  const std::string name = NameApart(filer, spelling);
  FcAppID* twin = AddNew();
  twin->SetName(name);
  filer.CountRepair("APPID");
  filer.NoteRenamedRecord("APPID", spelling, name);
  return twin;
}

void FcAppIDList::NoteSpellingApart(const FcObject& object, int block, std::string_view spelling) {
  if (spellingsOwner_ != &object) spellingsApart_.clear();
  spellingsOwner_ = &object;
  spellingsApart_.emplace_back(block, spelling);
}

void FcAppIDList::ForgetSpellingsApart() {
  spellingsOwner_ = nullptr;
  spellingsApart_.clear();
}

const std::string* FcAppIDList::SpellingApartOf(const FcObject& object, int block) const {
  if (spellingsOwner_ != &object) return nullptr;
  for (const auto& [index, spelling] : spellingsApart_) {
    if (index == block) return &spelling;
  }
  return nullptr;
}

void FcAppIDList::GiveRepeatedNamesUniqueOnes(FcFiler& filer, int first) {
  for (int i = std::max(first, 0); i < GetCount(); ++i) {
    FcAppID& record = *records_[static_cast<std::size_t>(i)];
    const std::string name = record.GetName();
    const FcAppID* held = FindByName(name);
    if (name.empty() || held == &record) continue;
    // A name given twice as it stands is the first record's.
    const bool spelledApart = held->GetName() != name;
    const std::string unique = NameApart(filer, name);
    twinAt_ = i;
    record.SetName(unique);
    twinAt_ = -1;
    filer.CountRepair("APPID");
    if (spelledApart) filer.NoteRenamedRecord("APPID", name, unique);
  }
}

bool FcAppIDList::ResolveOwner(FcObject* candidate) {
  if (FcObject::ResolveOwner(candidate)) return true;
  for (const auto& record : records_) {
    if (record->ResolveOwner(candidate)) return true;
  }
  return false;
}
