/*
 * Holds the named records of one drawing table, such as its layers or linetypes, and moves them
 * between memory and DXF or DWG files. A DXF read walks the table's groups and appends what it
 * keeps; a DWG read first collects the record handles from the control object and then reads the
 * records by handle, and both end by giving repeated names unique ones. The table owns its
 * records, and two indexes built on demand find them by handle or by name. Code that adds, moves,
 * renames or removes a record has to tell both indexes, and a change of order also resets the mark
 * up to which records were checked. The free functions at the end read and write the heads and
 * record starts shared with other tables.
 */
#include "database/symbol_list.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/data_array.h"
#include "core/resbuf.h"
#include "database/ext_dictionary_dwg.h"
#include "database/fixed_text.h"
#include "database/graph.h"
#include "database/name_cut.h"
#include "filers/numbered_name.h"
#include "database/object_dxf_groups.h"
#include "database/retired_records.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Folds the letters a to z and leaves other bytes as they are, independent of the locale.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The fewest bytes a table record takes in a DXF file ("0", its name, the
// line breaks); a count read from a file reserves no more records than the
// rest of the file could hold.
constexpr std::int64_t kMinDxfRecordBytes = 8;

// Counts the records RemoveRecordsMadeWhileReading has looked at on this thread, so that the cost
// of tables given in many parts can be measured.
thread_local std::size_t madeRecordChecks = 0;

// A position right at the record's end still passes, so this is a check before a read and does not
// promise that a whole handle is left. Without a file the answer is false, which ends the loops
// that ask.
bool WithinRecord(FcFilerDwg& filer, const FcDwgRecordPlace& place) {
  return filer.GetFile() != nullptr && filer.GetFile()->GetPosition() <= place.offset + place.size;
}

}  // namespace

// Compares bytes, with a two-byte character taken as a unit. Its second byte may have the value of
// an ASCII letter: in code page 932 the bytes 83 61 and 83 41 are two different characters, and
// folding 61 to 41 would make them equal.
bool EqualsNoCaseMultibyte(std::string_view a, std::string_view b, int codePage) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsCodePageLeadByte(codePage, static_cast<unsigned char>(a[i]))) {
      // The length check comes before the second byte is read, since a lead byte may be the last
      // byte of the string.
      if (a[i] != b[i] || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool IsDefPointsName(std::string_view name) { return EqualsNoCaseMultibyte(name, "DefPoints"); }

FcSymbolList::FcSymbolList(DwgObjectType dwgType, int growStep, GrowthRule rule)
    : growStep_(growStep), growthRule_(rule) {
  SetDwgType(dwgType);
}

// Goes through RemoveAll so that the records of a destroyed table also reach the retired-records
// sink when one is set.
FcSymbolList::~FcSymbolList() { RemoveAll(); }

// Makes room for n more records. With capacity 10, 9 records and n = 1, needed is 10: the
// kBeforeFull rule grows now, while the other rule waits until 11 are needed. The sum is made in
// 64 bits so that a large n cannot overflow.
void FcSymbolList::Grow(int n) {
  const long long needed = static_cast<long long>(GetCount()) + n;
  const bool fits = growthRule_ == GrowthRule::kBeforeFull ? needed < capacity_ : needed <= capacity_;
  if (fits) return;
  // A file's record count is only a hint, often lower than the records it
  // holds: the table grows by a share of its size.
  const long long grown = GrownCapacity(capacity_, n, growStep_);
  // A capacity beyond int is not taken. Appending still works then, as the vector grows by itself.
  if (grown > std::numeric_limits<int>::max()) return;
  capacity_ = static_cast<int>(grown);
  records_.reserve(static_cast<std::size_t>(capacity_));
}

// Limits the file's count by what the rest of the file can hold: a count of 1000 with 80 bytes
// left reserves for 80 / 8 = 10 records. Without a count or a file nothing is reserved.
void FcSymbolList::GrowForFileCount(FcFiler& filer, int count) {
  const FcFile* file = filer.GetFile();
  if (count <= 0 || file == nullptr) return;
  const std::int64_t left = std::max<std::int64_t>(0, file->GetLength() - file->GetPosition());
  Grow(static_cast<int>(std::min<std::int64_t>(count, left / kMinDxfRecordBytes)));
}

// Takes ownership. The indexes are told after the record stands in the table, because the name
// index is given its position, which is the last one.
FcObject* FcSymbolList::AppendRecord(std::unique_ptr<FcObject> record) {
  Grow(1);
  record->SetOwner(this);
  records_.push_back(std::move(record));
  handleIndex_.Appended(*records_.back());
  nameIndex_.Appended(GetCount() - 1, RecordName(*records_.back()));
  return records_.back().get();
}

// Fills the gap with the last record instead of shifting the rest, so the order changes: taking
// index 1 from A B C D leaves A D C. The index must be in range. A caller that walks the table
// must look at the same index again after a removal.
std::unique_ptr<FcObject> FcSymbolList::TakeRecordAt(int index) {
  auto slot = records_.begin() + index;
  // Told first, while the record still stands in its slot.
  handleIndex_.Removing(**slot);
  std::unique_ptr<FcObject> taken = std::move(*slot);
  *slot = std::move(records_.back());
  records_.pop_back();
  // The mark promises that the records before it were checked for a handle of 0. The last record
  // may have come from behind the mark to a place before it, so the check starts again from the
  // front.
  readRecords_ = 0;
  handleIndex_.Reordered();
  // The name index follows the move, as the block table's does.
  const int count = GetCount();
  // The index gets the name taken out, the name that now stands in the slot (empty when the last
  // record itself was taken), and the name now last (empty for an empty table).
  nameIndex_.TookOut(index, RecordName(*taken), index < count ? RecordName(*records_[static_cast<std::size_t>(index)]) : "",
                     count > 0 ? RecordName(*records_.back()) : "");
  return taken;
}

void FcSymbolList::RemoveRecordAt(int index) { TakeRecordAt(index); }

// Scans in table order and does not build the name index. It stops at the first match, so further
// records of the same name stay.
void FcSymbolList::RemoveFirstNamed(std::string_view name) {
  const int codePage = GetNamesCodePage();
  for (int i = 0; i < GetCount(); ++i) {
    if (!EqualsNoCaseMultibyte(RecordName(*GetRecordAt(i)), name, codePage)) continue;
    RemoveRecordAt(i);
    return;
  }
}

void FcSymbolList::RemoveFirstWithHandle(FcHandle handle) {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetRecordAt(i)->GetHandle() != handle) continue;
    RemoveRecordAt(i);
    return;
  }
}

// Puts the records named by the handles first, in that order, and the rest after them in their
// present order. Records with handles 1 2 3 and the list 3 9 3 1 give 3 1 2: the unknown 9 and the
// second 3 are passed over.
void FcSymbolList::PutInOrder(const std::vector<FcHandle>& handles) {
  std::unordered_map<FcHandle, std::size_t> places;
  places.reserve(records_.size());
  // Where two records share a handle, emplace keeps the first one's place; the other falls among
  // the records not listed.
  for (std::size_t i = 0; i < records_.size(); ++i) places.emplace(records_[i]->GetHandle(), i);
  std::vector<std::size_t> order;
  order.reserve(records_.size());
  std::vector<bool> placed(records_.size(), false);
  for (const FcHandle handle : handles) {
    const auto found = places.find(handle);
    if (found == places.end() || placed[found->second]) continue;
    placed[found->second] = true;
    order.push_back(found->second);
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (!placed[i]) order.push_back(i);
  }
  // An order that is already right leaves both indexes and the checked mark valid.
  bool moved = false;
  for (std::size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != i;
  if (!moved) return;
  std::vector<std::unique_ptr<FcObject>> ordered;
  ordered.reserve(records_.size());
  // The order holds each index exactly once, so moving the records out and back leaves no empty
  // slot behind.
  for (const std::size_t i : order) ordered.push_back(std::move(records_[i]));
  std::move(ordered.begin(), ordered.end(), records_.begin());
  readRecords_ = 0;
  handleIndex_.Reordered();
  nameIndex_.Invalidate();
}

// Both indexes must be in range; nothing is checked here.
void FcSymbolList::SwapRecords(int a, int b) {
  std::swap(records_[static_cast<std::size_t>(a)], records_[static_cast<std::size_t>(b)]);
  readRecords_ = 0;
  handleIndex_.Reordered();
  nameIndex_.Invalidate();
}

std::size_t MadeRecordChecksOnThisThread() { return madeRecordChecks; }

// A handle of 0 marks a record that was made to stand for a name and did not come from the file.
// Only the records behind the mark are looked at, so a table given in many parts is not scanned
// from the front for each of them.
void FcSymbolList::RemoveRecordsMadeWhileReading() {
  const auto made = [](const std::unique_ptr<FcObject>& record) { return record->GetHandle() == 0; };
  // The mark is held to the table's size, so the iterator stays inside the table.
  const auto from = records_.begin() + static_cast<std::ptrdiff_t>(std::min(readRecords_, records_.size()));
  madeRecordChecks += static_cast<std::size_t>(records_.end() - from);
  readRecords_ = records_.size();
  // With nothing to remove, the indexes stay valid and need no rebuild.
  if (std::none_of(from, records_.end(), made)) return;
  records_.erase(std::remove_if(from, records_.end(), made), records_.end());
  readRecords_ = records_.size();
  InvalidateIndexes();
}

// When a sink for retired records is set, the records are handed to it instead of being destroyed
// here. The capacity returns to 0, so that Grow starts afresh along with the emptied vector.
void FcSymbolList::RemoveAll() {
  if (FcRetiredRecords* retired = RetiredRecordsSink()) {
    for (std::unique_ptr<FcObject>& record : records_) retired->Keep(std::move(record));
  }
  records_.clear();
  records_.shrink_to_fit();
  readRecords_ = 0;
  capacity_ = 0;
  InvalidateIndexes();
}

int FcSymbolList::GetNamesCodePage() const {
  return namesGraph_ != nullptr ? namesGraph_->GetNamesCodePage() : kDefaultCodePage;
}

// A record without an owner, or owned by something other than a symbol list, gets the default code
// page.
int RecordNamesCodePage(const FcObject& record) {
  const auto* table = dynamic_cast<const FcSymbolList*>(record.GetOwner());
  return table != nullptr ? table->GetNamesCodePage() : kDefaultCodePage;
}

void FcSymbolList::InvalidateIndexes() const {
  handleIndex_.Invalidate();
  nameIndex_.Invalidate();
}

void FcSymbolList::NoteRenamed(const FcObject& record) const {
  // A record being read is not in the table yet.
  if (&record == recordBeingRead_) return;
  // While GiveRepeatedNamesUniqueOnes renames a record, its position is known and the index can
  // take the new name at that place.
  if (twinAt_ >= 0 && GetRecordAt(twinAt_) == &record) {
    nameIndex_.TwinRenamed(twinAt_, RecordName(record));
    return;
  }
  // Comparing with the last record finds the position of a newly added one without a search. For
  // another record the index is told -1, a position not known.
  const bool last = !records_.empty() && records_.back().get() == &record;
  nameIndex_.Renamed(last ? GetCount() - 1 : -1, RecordName(record));
}

void FcSymbolList::NoteHandleChangedOf(FcObject& record, FcHandle old) const { handleIndex_.HandleChanged(record, old); }

void FcSymbolList::BuildHandleIndex() const {
  if (!handleIndex_.IsValid()) handleIndex_.Build(GetCount(), [this](int i) { return GetRecordAt(i); });
}

FcObject* FcSymbolList::FindByHandle(FcHandle handle) const {
  BuildHandleIndex();
  return handleIndex_.Find(handle);
}

void FcSymbolList::BuildIndexes() const {
  BuildHandleIndex();
  BuildNameIndex();
}

// The index folds names by the code page it was built for, so a change of code page makes it
// invalid and it is built again.
void FcSymbolList::BuildNameIndex() const {
  const int codePage = GetNamesCodePage();
  if (nameIndex_.IsValid(codePage)) return;
  nameIndex_.Build(GetCount(), codePage, [this](int i) { return RecordName(*GetRecordAt(i)); });
}

FcObject* FcSymbolList::FindByNameNoCase(std::string_view name) const {
  BuildNameIndex();
  const int hit = nameIndex_.Find(name);
  return hit >= 0 ? GetRecordAt(hit) : nullptr;
}

int FcSymbolList::WriteDxfOwned(FcFiler& filer) {
  FcObject::WriteDxfOwned(filer);
  for (const auto& record : records_) record->WriteDxfOwned(filer);
  return kFcStatusOk;
}

// Asks the table itself first, then the records in order, and stops at the first that accepts the
// candidate.
bool FcSymbolList::ResolveOwner(FcObject* candidate) {
  if (FcObject::ResolveOwner(candidate)) return true;
  for (const auto& record : records_) {
    if (record->ResolveOwner(candidate)) return true;
  }
  return false;
}

void FcSymbolList::WriteDxfTable(FcFiler& filer, std::string_view tableName) {
  WriteDxfTableStart(*this, filer, tableName, GetCount());
  for (const auto& record : records_) {
    record->WriteDxfRecord(filer);
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDTAB");
}

// Reads one TABLE section after its name, up to ENDTAB or a file structure name that shows ENDTAB
// is missing. It gives kFcStatusEnd when the head cannot be read or the input ends early,
// kFcStatusStructure when no record can be made, and kFcStatusRecordFailed when a refused record
// cannot be skipped.
int FcSymbolList::ReadDxfTable(FcFiler& filer, std::string_view recordName, const RecordMaker& make,
                               const RecordFilter& keep) {
  std::int32_t count = 0;
  if (!ReadDxfTableStart(*this, filer, count)) return kFcStatusEnd;
  // The first part of a table replaces what the table held. A later part adds to the records of
  // the earlier ones, after those without a handle are dropped.
  if (filer.BeginsTableOf(recordName)) {
    RemoveAll();
  } else {
    RemoveRecordsMadeWhileReading();
  }
  // The records of the parts before are named apart already.
  const int first = GetCount();
  GrowForFileCount(filer, count);
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    // Groups other than 0 at this level belong to no record being read and are passed over.
    if (group.type != 0) continue;
    const std::string_view name = group.text != nullptr ? group.text : "";
    if (name == "ENDTAB" || EndsTableWithoutEndtab(filer, name)) {
      GiveRepeatedNamesUniqueOnes(filer, first);
      // Everything up to here counts as checked, so the next part looks only at records added
      // after this one.
      readRecords_ = records_.size();
      return kFcStatusOk;
    }
    if (name != recordName) {
      if (!PassOverForeignTableRecord(filer, name)) return kFcStatusEnd;
      continue;
    }
    std::unique_ptr<FcObject> record = make();
    if (record == nullptr) return kFcStatusStructure;
    // Kept so that a record refused halfway can be skipped from its beginning, however far its
    // reader got.
    const FcFiler::Place start = filer.GetPlace();
    // While this is set, NoteRenamed ignores the record: it gets its name during the read but has
    // no place in the table or its index yet.
    recordBeingRead_ = record.get();
    const int read = record->ReadDxf(filer);
    recordBeingRead_ = nullptr;
    if (read != kFcStatusOk) {
      // A record its reader refuses (one without a name, a value no record
      // keeps) is left out and counted, as other readers leave it out: what
      // names it finds the record made in its place, and the drawing opens.
      filer.SeekToPlace(start);
      if (filer.SkipToNextEntity() != 0) return kFcStatusRecordFailed;
      filer.CountSkippedRecord(std::string(recordName));
      continue;
    }
    if (KeepsReadRecord(filer, *record, keep)) AppendRecord(std::move(record));
  }
  return kFcStatusEnd;
}

// A record the filter turns down is left out without a count if it has a name; only a nameless one
// is counted as a repair.
bool FcSymbolList::KeepsReadRecord(FcFiler& filer, const FcObject& record, const RecordFilter& keep) const {
  if (keep(record)) return true;
  // A record without a name cannot be named by anything the drawing holds,
  // and none is written without one; leaving it out is told.
  if (RecordName(record).empty()) filer.CountRepair(record.GetRecordName());
  return false;
}

// Reads the records in the order of the control's list. Null handles are skipped without a count,
// and a record that is absent or cannot be read does not stop the rest; only a failure to make a
// record ends the read.
int FcSymbolList::ReadDwgRecords(FcFilerDwg& filer, const std::vector<FcHandle>& handles, const RecordMaker& make,
                                 const RecordFilter& keep) {
  const int first = GetCount();
  for (const FcHandle handle : handles) {
    if (handle == 0) continue;
    std::unique_ptr<FcObject> record = make();
    if (record == nullptr) return kFcStatusReadError;
    // A record the map lacks cannot be read; the drawing opens without it,
    // and the user is told it was passed over.
    if (filer.FindObjectOffset(handle) < 0) {
      filer.CountSkippedRecord(record->GetRecordName());
      continue;
    }
    // The handle comes from the control's list and is set before the read, so the reader already
    // finds it on the record.
    record->SetHandle(handle);
    if (!ReadDwgRecordAlone(filer, *record) || !KeepsReadRecord(filer, *record, keep)) continue;
    AttachDwgExtDictionary(*record, filer);
    AppendRecord(std::move(record));
  }
  GiveRepeatedNamesUniqueOnes(filer, first);
  return kFcStatusOk;
}

// Looks at the records from first onward and renames each one whose name an earlier record holds.
// Empty names are left alone. A later record is the one to change, so references by name keep
// finding the first.
void FcSymbolList::GiveRepeatedNamesUniqueOnes(FcFiler& filer, int first) {
  const int codePage = GetNamesCodePage();
  // The searches below ask the index directly, which does not build itself.
  BuildNameIndex();
  for (int i = first; i < GetCount(); ++i) {
    FcObject& record = *GetRecordAt(i);
    const std::string name(RecordName(record));
    // The first record of the name, before this one or this one itself.
    const int held = nameIndex_.Find(name);
    if (name.empty() || held == i) continue;
    // A name given twice as it stands is the first record's.
    const bool spelledApart = held < 0 || RecordName(*GetRecordAt(held)) != name;
    // Numbers are tried until a name is found that the index does not hold. The renamed records
    // enter the index as the loop goes on, so later ones avoid their names too.
    const std::string unique = filer.TwinNumbersOf(record.GetRecordName()).Next(
        name, codePage, [codePage](std::string_view base) { return FoldedName(base, codePage); },
        [this](const std::string& candidate) { return nameIndex_.Find(candidate) >= 0; });
    // Set only around the rename, so that NoteRenamed can give the index this record's position;
    // it must be back at -1 before other records are renamed.
    twinAt_ = i;
    RenameRecord(record, unique);
    twinAt_ = -1;
    filer.CountRepair(record.GetRecordName());
    if (spelledApart) filer.NoteRenamedRecord(record.GetRecordName(), name, unique);
  }
}

// Code 2 is the ownership code, which ReadDwgEntryHandles counts under both of its rules.
void FcSymbolList::WriteRecordHandles(FcFilerDwg& filer, int first) const {
  for (int i = first; i < GetCount(); ++i) filer.WriteHandleRef(2, 0, GetRecordAt(i)->GetHandle());
}

void FcSymbolList::WriteDwgRecords(FcFilerDwg& filer) {
  for (const auto& record : records_) {
    record->WriteDwg(filer);
    filer.StepProgress(1);
  }
}

// The control object is closed before the records are written, as each record is an object of its
// own and may not lie inside it.
int FcSymbolList::WriteDwg(FcFilerDwg& filer) {
  WriteDwgControlStart(*this, filer, GetCount());
  WriteRecordHandles(filer, 0);
  EndDwgObject(filer);
  WriteDwgRecords(filer);
  return kFcStatusOk;
}

// Gives 0 without a drawing or for an unknown kind, and ReadDwgControl then leaves the table's
// handle as it is.
FcHandle FcSymbolList::HeaderControlHandle(const FcFilerDwg& filer, ControlKind kind) {
  const FcGraph* graph = filer.GetGraph();
  if (graph == nullptr) return 0;
  const FcHeaderHandles& handles = graph->GetSysVars().HeaderHandles;
  switch (kind) {
    case ControlKind::kLayer:
      return handles.layerControl;
    case ControlKind::kLinetype:
      return handles.linetypeControl;
    case ControlKind::kUcs:
      return handles.ucsControl;
    case ControlKind::kView:
      return handles.viewControl;
  }
  return 0;
}

// Empties the table and reads only the control object: the handles it lists are handed out, and
// the records follow through ReadDwgRecords. It needs the header's handles to be read before,
// since the table takes its own handle from them.
bool FcSymbolList::ReadDwgControl(FcFilerDwg& filer, ControlKind kind, EntryRule rule, FcDwgRecordPlace& place,
                                  std::vector<FcHandle>& handles) {
  RemoveAll();
  if (const FcHandle control = HeaderControlHandle(filer, kind)) SetHandle(control);
  // In the order of ControlKind.
  static const std::string kRecordNames[] = {"LAYER", "LTYPE", "UCS", "VIEW"};
  int count = 0;
  return ReadDwgControlStart(*this, filer, GetDwgType(), place, count) &&
         ReadDwgEntryHandles(filer, place, count, rule, kRecordNames[static_cast<int>(kind)], handles);
}

// Does nothing for a record that no symbol list owns.
void NoteRecordRenamed(const FcObject& record) {
  if (const auto* table = dynamic_cast<const FcSymbolList*>(record.GetOwner())) table->NoteRenamed(record);
}

void NoteRecordHandleChanged(FcObject& record, FcHandle old) {
  if (const auto* table = dynamic_cast<const FcSymbolList*>(record.GetOwner())) table->NoteHandleChangedOf(record, old);
}

// Reads one group and does not give it back, even when it is not the marker wanted.
bool ReadSubclassMarker(FcFiler& filer, std::string_view marker) {
  FcResBuf group;
  return filer.ReadGroup(group) && group.type == 100 && group.text != nullptr && marker == group.text;
}

// The table's own groups go after the count and before the extended data, which closes the head.
void WriteDxfTableStart(const FcObject& table, FcFiler& filer, std::string_view tableName, int count,
                        const std::function<void()>& ownGroups) {
  filer.WriteString(0, "TABLE");
  filer.WriteString(2, tableName);
  filer.WriteHandle(5, table.GetHandle());
  WriteExtDictionaryBracket(table, filer);
  filer.WriteHandle(330, 0);
  filer.WriteString(100, "AcDbSymbolTable");
  filer.WriteInt(70, count);
  if (ownGroups) ownGroups();
  table.GetXdata().WriteDxf(filer);
}

void WriteDxfRecordStart(FcObject& record, FcFiler& filer, std::string_view subclass, std::string_view name) {
  // The qualified call writes the common groups only; a virtual call would run the record's own
  // WriteDxf instead.
  record.FcObject::WriteDxf(filer);
  filer.WriteString(100, "AcDbSymbolTableRecord");
  filer.WriteString(100, subclass);
  filer.WriteString(2, name);
}

// For the older layout the filer is already back at the record's start, so no markers are read
// here and the caller reads the groups by their codes.
bool ReadDxfRecordStart(FcObject& record, FcFiler& filer, std::string_view subclass) {
  bool olderLayout = false;
  if (!ReadDxfRecordCommon(record, filer, olderLayout)) return false;
  return olderLayout || (ReadSubclassMarker(filer, "AcDbSymbolTableRecord") && ReadSubclassMarker(filer, subclass));
}

int ReadSymbolCommonGroups(FcObject& object, FcFiler& filer) {
  bool ownGroupsFirst = false;
  return ReadSymbolCommonGroups(object, filer, ownGroupsFirst);
}

// Reads the groups before the first subclass marker and gives that marker back, so the caller
// reads it next. The flag tells whether groups of the record's own came before it.
int ReadSymbolCommonGroups(FcObject& object, FcFiler& filer, bool& ownGroupsFirst) {
  const std::string recordName = filer.RecordBeingRead();
  const FcHandle held = object.GetHandle();
  FcResBuf group;
  const int result = ReadObjectDxfGroups(object, filer, group, [&ownGroupsFirst](const FcResBuf&) {
    ownGroupsFirst = true;
    return kFcStatusOk;
  });
  FcHandle handle = object.GetHandle();
  // A table given in parts may give its own handle in more than one head.
  if (handle != held) filer.KeepRecordHandleOfItsOwn(handle, recordName);
  object.SetHandle(handle);
  // A structure error at a marker means that the record lacks a handle and is otherwise in order,
  // so it is accepted.
  const bool withoutHandle = result == kFcStatusStructure && group.type == 100;
  if (result != kFcStatusOk && !withoutHandle) return result;
  filer.UnreadGroup();
  return kFcStatusOk;
}

namespace {

// Whether the two subclass markers of a table record come one after the
// other, the filer standing before the first; it stays there.
bool MarkersStandTogether(FcFiler& filer) {
  const FcFiler::Place markers = filer.GetPlace();
  FcResBuf group;
  const bool together = filer.ReadGroup(group) && group.type == 100 && filer.ReadGroup(group) && group.type == 100;
  filer.SeekToPlace(markers);
  return together;
}

}  // namespace

// Reads the common groups and decides the layout. When true, the filer stands before the two
// markers for the present layout, or back at the record's start for the older one, where all the
// groups are read again by the caller.
bool ReadDxfRecordCommon(FcObject& record, FcFiler& filer, bool& olderLayout) {
  const FcFiler::Place start = filer.GetPlace();
  const int blocksBefore = std::as_const(record).GetXdata().GetCount();
  bool ownGroupsFirst = false;
  const int common = ReadSymbolCommonGroups(record, filer, ownGroupsFirst);
  // A record left with handle 0 would look like one made while reading, and
  // RemoveRecordsMadeWhileReading would drop it when a later part of the table is read.
  if (record.GetHandle() == 0) record.SetHandle(filer.TakeStandInHandle());
  if (common != kFcStatusOk && common != kFcStatusNoSubclass) return false;
  // Some writers give the name, flags and colour before the markers, or
  // between them: such a record, too, is read by its group codes alone.
  olderLayout = common == kFcStatusNoSubclass || ownGroupsFirst || !MarkersStandTogether(filer);
  if (!olderLayout) return true;
  if (common == kFcStatusOk) filer.PassOverMarkersToRecordEnd();
  // The record's extended data is read again with its other groups.
  if (std::as_const(record).GetXdata().GetCount() > blocksBefore) record.GetXdata().KeepFirst(blocksBefore);
  filer.SeekToPlace(start);
  return true;
}

namespace {

// A head without a subclass marker is accepted, and the count then keeps the value the caller gave
// it.
bool ReadDxfTableHead(FcObject& table, FcFiler& filer, std::int32_t& count) {
  const int common = ReadSymbolCommonGroups(table, filer);
  if (common == kFcStatusNoSubclass) return true;
  FcResBuf marker;
  return common == kFcStatusOk && filer.ReadGroup(marker) && marker.type == 100 &&
         ReadDxfTableHeadRest(table, filer, count);
}

// A table given in parts may give its head's extended data again in each
// part's head: a block of an application an earlier part gave takes that
// block's place, for the format's other readers keep one block an
// application on a table.
void KeepOneBlockOfEachApplicationGivenAgain(FcObject& table, int blocksBefore) {
  FcExtendDataList& xdata = table.GetXdata();
  // Runs backwards so that a removal shifts only blocks already looked at. With 2 blocks before, A
  // B followed by A C becomes A B C, the first A now holding the later data.
  for (int i = xdata.GetCount() - 1; i >= blocksBefore; --i) {
    const int held = xdata.IndexOfApp(xdata.GetAt(i)->application);
    if (held < 0 || held >= blocksBefore) continue;
    std::swap(xdata.GetAt(held)->head, xdata.GetAt(i)->head);
    xdata.RemoveAt(i);
  }
}

}  // namespace

bool ReadDxfTableStart(FcObject& table, FcFiler& filer, std::int32_t& count) {
  const int blocksBefore = std::as_const(table).GetXdata().GetCount();
  const bool read = ReadDxfTableHead(table, filer, count);
  // Runs also after a failed read, so the table does not keep two blocks of one application.
  if (blocksBefore > 0) KeepOneBlockOfEachApplicationGivenAgain(table, blocksBefore);
  return read;
}

// Stops at the first group 0 and gives it back, since it begins a record or ends the table. It is
// false only when the input ends first.
bool ReadDxfTableHeadRest(FcObject& table, FcFiler& filer, std::int32_t& count) {
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 0:
        filer.UnreadGroup();
        return true;
      case 70:
        count = group.intValue;
        break;
      case 1001:
        // A block that cannot be read is told and left out: the table's
        // records are worth more than its head's data.
        filer.UnreadGroup();
        if (table.ReadXdata(filer) != kFcStatusOk) filer.CountRepair("TABLE");
        break;
      default:
        break;
    }
  }
  return false;
}

bool IsFileStructureName(std::string_view name) {
  for (const std::string_view structure : {"TABLE", "ENDSEC", "SECTION", "EOF"}) {
    if (EqualsNoCase(name, structure)) return true;
  }
  return false;
}

// Gives the group back so that the code that reads the file's structure finds it, and counts the
// absent ENDTAB as a repair.
bool EndsTableWithoutEndtab(FcFiler& filer, std::string_view name) {
  if (!IsFileStructureName(name)) return false;
  filer.UnreadGroup();
  filer.CountRepair("ENDTAB");
  return true;
}

// False for a structure name, which must not be skipped as a record, or when no further record
// follows.
bool PassOverForeignTableRecord(FcFiler& filer, std::string_view name) {
  if (IsFileStructureName(name)) return false;
  filer.CountRepair(std::string(name));
  return filer.SkipToNextRecord() == 0;
}

void WriteDwgControlStart(FcObject& control, FcFilerDwg& filer, int count) {
  control.BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteBitLong(count);
  // The data part ends here and the handles begin, so this must stand between the last data value
  // and the first handle.
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(control));
}

bool ReadDwgReactorCount(FcFilerDwg& filer, const FcDwgRecordPlace& place, std::int32_t& reactors) {
  // Every reactor handle takes at least a byte of the record.
  return filer.ReadBitLong(reactors) && reactors >= 0 && reactors <= place.size;
}

// The handle is filled in even when its code is not the wanted one; the result has to be checked
// before it is used.
bool ReadHandleWithCode(FcFilerDwg& filer, std::uint8_t wantedCode, FcHandle& handle) {
  std::uint8_t code = 0;
  return filer.ReadHandleRef(handle, 0, &code) && code == wantedCode;
}

// Reads one owner and the reactors, then the extension dictionary, which must have code 3. With 2
// reactors that is 3 handles passed over and a fourth kept. A null dictionaryOwner reads past the
// dictionary all the same.
bool ReadDwgRecordOwnerHandles(FcFilerDwg& filer, const FcDwgRecordPlace& place, std::int32_t reactors,
                               FcObject* dictionaryOwner) {
  FcHandle ignored = 0;
  for (std::int32_t i = 0; i < reactors + 1; ++i) {
    if (!WithinRecord(filer, place) || !filer.ReadHandleRef(ignored, 0)) return false;
  }
  FcHandle dictionary = 0;
  if (!ReadHandleWithCode(filer, 3, dictionary)) return false;
  if (dictionaryOwner != nullptr) dictionaryOwner->SetExtDictionaryHandle(dictionary);
  return true;
}

// The entry count is held to the record's size, so a damaged count cannot make ReadDwgEntryHandles
// reserve without bounds. The count is handed out only on success.
bool ReadDwgControlStart(FcObject& table, FcFilerDwg& filer, DwgObjectType type, FcDwgRecordPlace& place,
                         int& count) {
  std::int32_t reactors = 0;
  std::int32_t entries = 0;
  if (!table.ReadDwgObjectStart(filer, type, place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(entries) || entries < 0 || entries > place.size)
    return false;
  // The owner and the reactors, then the extension dictionary.
  FcHandle handle = 0;
  for (std::int32_t i = 0; i < reactors + 2; ++i) {
    if (!WithinRecord(filer, place) || !filer.ReadHandleRef(handle, 0)) return false;
  }
  // The loop overwrites the handle each time, so what is left is the last one read, the
  // dictionary's.
  table.SetExtDictionaryHandle(handle);
  count = entries;
  return true;
}

// Reads until count entries are found; references that do not count are passed over without using
// up the count. After a null reference of code 4, the handles 1F of code 2 and 2A of code 3 are
// one entry under kOwnedOnly and two under the other rule. Running past the record's end first
// gives false.
bool ReadDwgEntryHandles(FcFilerDwg& filer, const FcDwgRecordPlace& place, int count, EntryRule rule,
                         const std::string& recordName, std::vector<FcHandle>& handles) {
  handles.clear();
  handles.reserve(static_cast<std::size_t>(count));
  for (int entries = 0; entries < count;) {
    FcHandle handle = 0;
    std::uint8_t code = 0;
    if (!WithinRecord(filer, place) || !filer.ReadHandleRef(handle, 0, &code)) return false;
    const bool counts = rule == EntryRule::kOwnedOnly ? code == 2 : (code == 2 || handle != 0);
    if (!counts) continue;
    ++entries;
    // A record listed twice, here or by another list read before, would
    // give the drawing two records of one handle, which a save writes
    // twice and no reader takes back: each is claimed as it is listed.
    if (!filer.ClaimObject(handle)) {
      filer.CountRepair(recordName);
      continue;
    }
    handles.push_back(handle);
  }
  return true;
}

// The order matches what ReadDwgRecordStart takes back: the reactor count, the name, a flag, the
// xref index and the xref-dependent flag.
void WriteDwgRecordStart(FcObject& record, FcFilerDwg& filer, std::string_view name, bool referenced) {
  record.BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteText(name);
  filer.WriteBit(referenced ? 1 : 0);
  filer.WriteBitShort(0);
  filer.WriteBit(0);
}

// Ends the data part, then writes the owner, the extension dictionary and a null reference. An
// unowned record gets 0 for its owner.
void WriteDwgRecordOwner(const FcObject& record, FcFilerDwg& filer) {
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, record.GetOwner() != nullptr ? record.GetOwner()->GetHandle() : 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(record));
  filer.WriteHandleRef(5, 0, 0);
}

void WriteDwgRecordEnd(FcObject& record, FcFilerDwg& filer, int nullReferences) {
  WriteDwgRecordOwner(record, filer);
  for (int i = 0; i < nullReferences; ++i) filer.WriteHandleRef(5, 0, 0);
  record.EndDwgObject(filer);
}

bool ReadDwgRecordStart(FcObject& record, FcFilerDwg& filer, DwgObjectType type, FcDwgRecordStart& start) {
  if (!record.ReadDwgObjectStart(filer, type, start.place) || !ReadDwgReactorCount(filer, start.place, start.reactors) ||
      !ReadDwgRecordName(filer, start.name, start.xrefDependent)) {
    return false;
  }
  // A DXF file keeps no longer name: one kept whole would be saved whole
  // and come back cut, perhaps to another record's name. Names made alike
  // here are made unique with the table's other repeated names.
  start.name.resize(FcFixedText::Fit(start.name, filer.TextCodePage()).size());
  return true;
}

// A record that fails halfway may already have claimed objects. Its claims are released so that
// another reader can still take those objects, and the failure is counted without ending the
// table's read.
bool ReadDwgRecordAlone(FcFilerDwg& filer, FcObject& record) {
  const std::size_t claims = filer.GetClaimCount();
  if (record.ReadDwg(filer) == kFcStatusOk) return true;
  filer.ReleaseClaimsSince(claims);
  filer.CountRepair(record.GetRecordName());
  return false;
}

// The first flag and the xref index are read only to reach the value behind them. On failure
// xrefDependent is unchanged, though the name may already be replaced.
bool ReadDwgRecordName(FcFilerDwg& filer, std::string& name, bool& xrefDependent) {
  std::uint8_t bit = 0;
  std::int16_t xrefIndex = 0;
  std::uint8_t dependent = 0;
  if (!filer.ReadText(name) || !filer.ReadBit(bit) || !filer.ReadBitShort(xrefIndex) || !filer.ReadBit(dependent))
    return false;
  xrefDependent = dependent != 0;
  return true;
}
