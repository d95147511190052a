#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_pages.h"
#include "core/handle.h"
#include "database/object.h"
#include "database/record_handle_index.h"
#include "database/record_name_index.h"

class FcFiler;
class FcGraph;
class FcFilerDwg;

// Names compared like the multibyte-aware comparison of the platform: ASCII
// letters fold, and the byte after a lead byte of the code page is taken as
// it is, so that a double-byte character never matches another one that
// differs only in its second byte.
bool EqualsNoCaseMultibyte(std::string_view a, std::string_view b, int codePage = kDefaultCodePage);

// Which entry handles of a control object count: only owned references
// (code 2), or also any other reference that names a record. An H that does
// not count is read again in its place.
enum class EntryRule { kOwnedOnly, kOwnedOrNonZero };

// The records that passes taking out the records made while a table was
// read have looked at on this thread: the work they did, for tests that
// bound it.
std::size_t MadeRecordChecksOnThisThread();

// True for the layer name "DefPoints" in any case; such a layer never plots.
bool IsDefPointsName(std::string_view name);
// The name under which a dimension rebuild makes that layer when missing.
inline constexpr const char* kDefPointsLayer = "Defpoints";

// The shape that the layer, linetype, UCS, view and text-style tables share: a
// control object that owns an array of records, kept in insertion order
// (a removal moves the last record into the gap), with a capacity that
// grows by a share of its size. The table is the owner of its records and deletes
// them.
//
// Lookups by handle and by name go through indexes; the answer is always
// the first matching record, as a scan from the start would find it. The
// handle index is built on first use and kept in step with appended,
// removed and renumbered records (each record reports a new handle
// through NoteRecordHandleChanged), so neither a hit nor a miss passes
// over the table. The name
// index follows appended and renamed records (every record reports a new
// name through NoteRecordRenamed), so a miss is final: a reader that meets
// many undeclared names looks each up without passing over the table.
class FcSymbolList : public FcObject {
 public:
  // Builds the name and handle indexes now, so that look-ups made on
  // several threads at once only read them.
  void BuildIndexes() const;
  ~FcSymbolList() override;

  int GetCount() const override { return static_cast<int>(records_.size()); }
  // The control object, then every record, the progress advancing by one
  // after each.
  int WriteDwg(FcFilerDwg& filer) override;
  // The extension dictionary, then what every record owns.
  int WriteDxfOwned(FcFiler& filer) override;
  // The table's own extension dictionary first, then each record in turn.
  bool ResolveOwner(FcObject* candidate) override;

  // Makes room for n more records by the table's growth rule.
  void Grow(int n);
  int GetCapacity() const { return capacity_; }
  FcObject* GetRecordAt(int index) const { return records_[static_cast<std::size_t>(index)].get(); }
  // The first record with the handle; null for an empty table or no match.
  FcObject* FindByHandle(FcHandle handle) const;
  // Puts the records of the handles first, in the order given (a handle no
  // record has is passed over), and the others after them in their order:
  // a removal moves the last record into the gap and a record made again
  // joins at the end, so an undo gives the table back its order this way.
  void PutInOrder(const std::vector<FcHandle>& handles);
  // Deletes every record; count and capacity become 0.
  void RemoveAll();

  // The drawing whose code page the names are in, which decides which of
  // their bytes are letters that fold; a table of no drawing folds them
  // as in the Western code page.
  void SetNamesGraph(const FcGraph* graph) { namesGraph_ = graph; }
  int GetNamesCodePage() const;

  // Drops both indexes; the next lookups build them again.
  void InvalidateIndexes() const;
  // Keeps the name index in step with a record that took a new name.
  void NoteRenamed(const FcObject& record) const;
  // Keeps the handle index in step with a record whose handle was old.
  void NoteHandleChangedOf(FcObject& record, FcHandle old) const;
  // Records visited to build the handle index and handles looked up in
  // it, for the same tests.
  std::size_t GetHandleIndexWork() const { return handleIndex_.GetWork(); }
  // Records visited to build the name index, for tests that guard against
  // lookups that grow with the table.
  std::size_t GetNameIndexWork() const { return nameIndex_.GetBuildWork(); }

 protected:
  // The layer, linetype and text-style tables grow as soon as count + n
  // reaches the capacity; the UCS table only when the records would not
  // fit. Each grows by its step (16, the UCS table 8) or by half its
  // capacity, whichever is larger, and by n more when n is larger.
  enum class GrowthRule { kBeforeFull, kWhenOverfull };
  FcSymbolList(DwgObjectType dwgType, int growStep, GrowthRule rule);

  // Grows by one, appends and becomes the record's owner; the record.
  FcObject* AppendRecord(std::unique_ptr<FcObject> record);
  // Deletes the record at index; the last record moves into its slot.
  void RemoveRecordAt(int index);
  // Hands the record at index out of the table without deleting it; the
  // last record moves into its slot.
  std::unique_ptr<FcObject> TakeRecordAt(int index);
  void SwapRecords(int a, int b);
  // Deletes the first record with the name (case ignored as the name index
  // ignores it) or with the handle; nothing when none has it.
  void RemoveFirstNamed(std::string_view name);
  void RemoveFirstWithHandle(FcHandle handle);

  // The name under which a record is found; the derived table knows its
  // record class. An empty view for a null record.
  virtual std::string_view RecordName(const FcObject& record) const = 0;
  virtual void RenameRecord(FcObject& record, std::string_view name) = 0;
  // Files from other programs may hold two records of one name (case
  // ignored as the name index ignores it). Only the first is found by name, and a DWG reader keeps one
  // record a name, so a save would lose the other: each later one takes its
  // name followed by the smallest number no record holds, counted as a
  // repair of the record's kind. The records before the first index, of
  // the table's parts read before, have names of their own already.
  void GiveRepeatedNamesUniqueOnes(FcFiler& filer, int first);
  // Deletes the records that hold no handle. A record read from a file
  // holds its handle or a stand-in (IsStandInHandle); one without is one
  // the reader made after a part of the table that lacked it (a layer "0"
  // after a part without layers, "standard" after one without it), which
  // stands in only until the next part: made for good, it would turn the
  // file's own record of its name into a twin. The reader makes it again
  // after the part if the table still lacks it. Only the records after
  // those of the parts read before are looked at: each part would
  // otherwise pass over every record of the parts before it.
  void RemoveRecordsMadeWhileReading();
  // The first record whose name equals the name without regard to case as
  // FoldedName folds it in the names' code page, or null.
  FcObject* FindByNameNoCase(std::string_view name) const;

  // TABLE, its name, handle, owner 0, subclass, count, every record with its
  // extended data, ENDTAB.
  void WriteDxfTable(FcFiler& filer, std::string_view tableName);
  // Room for a count read from a file, reserved only as far as the bytes
  // left in the file can hold records.
  void GrowForFileCount(FcFiler& filer, int count);

  // Makes an empty record for a reader (owner and drawing set); null when
  // it cannot be allocated.
  using RecordMaker = std::function<std::unique_ptr<FcObject>()>;
  // Whether a record that was read joins the table.
  using RecordFilter = std::function<bool(const FcObject&)>;
  // The DXF table after its group 0 "TABLE": the common groups, the
  // subclass, then every record named recordName up to ENDTAB. The table is
  // emptied first. 0; 1 for a missing group or the end of the input; 3 when
  // a record cannot be made; 4 when a record's reader fails.
  int ReadDxfTable(FcFiler& filer, std::string_view recordName, const RecordMaker& make,
                   const RecordFilter& keep);
  // Reads the DWG record of every non-zero handle in turn, and the
  // extension dictionary of each record kept; a record that does not read
  // is left out alone (ReadDwgRecordAlone). 2 when a record cannot be made.
  int ReadDwgRecords(FcFilerDwg& filer, const std::vector<FcHandle>& handles, const RecordMaker& make,
                     const RecordFilter& keep);
  // Whether a record read joins the table by the filter; one left out
  // without a name is counted as repaired.
  bool KeepsReadRecord(FcFiler& filer, const FcObject& record, const RecordFilter& keep) const;
  // Handles of the records, H code 2 each, from the first index on.
  void WriteRecordHandles(FcFilerDwg& filer, int first) const;
  // Every record's DWG record in table order, with progress.
  void WriteDwgRecords(FcFilerDwg& filer);

  // The handle of the table's control object named by the DWG file header;
  // 0 when the filer has no drawing.
  enum class ControlKind { kLayer, kLinetype, kUcs, kView };
  static FcHandle HeaderControlHandle(const FcFilerDwg& filer, ControlKind kind);
  // The start of a table's DWG read: the table emptied and given the
  // header's control handle (when the drawing has one), then the control
  // object read up to and including its entry handles. False on any
  // failure.
  bool ReadDwgControl(FcFilerDwg& filer, ControlKind kind, EntryRule rule, FcDwgRecordPlace& place,
                      std::vector<FcHandle>& handles);

 private:
  // Each builds its index unless it is valid (the name index: for the
  // names' code page).
  void BuildHandleIndex() const;
  void BuildNameIndex() const;

  std::vector<std::unique_ptr<FcObject>> records_;
  int capacity_ = 0;
  int growStep_;
  GrowthRule growthRule_;

  mutable RecordHandleIndex handleIndex_;
  mutable RecordNameIndex nameIndex_;
  const FcGraph* namesGraph_ = nullptr;
  // The twin being named apart, which the name index follows as such.
  int twinAt_ = -1;
  // The record a reader is filling, which joins the table once read.
  const FcObject* recordBeingRead_ = nullptr;
  // The records before this position were read from a file or kept by the
  // last pass that took out the records made while reading; any change of
  // places starts it again from 0.
  std::size_t readRecords_ = 0;
};

// Records call this when their name changes: the table that holds the
// record looks the name up afresh.
void NoteRecordRenamed(const FcObject& record);
// Records call this when their handle changes, for the table's handle
// index.
void NoteRecordHandleChanged(FcObject& record, FcHandle old);

// Reads the next group and tells whether it is the subclass marker.
bool ReadSubclassMarker(FcFiler& filer, std::string_view marker);

// TABLE, the table's name, its handle, owner 0, the subclass, the record
// count, the groups a table of the kind writes of its own, and the table's
// extended data, which closes its head; the records and ENDTAB follow.
void WriteDxfTableStart(const FcObject& table, FcFiler& filer, std::string_view tableName, int count,
                        const std::function<void()>& ownGroups = {});

// The common start of a table record's DXF form: the common groups,
// "AcDbSymbolTableRecord", the record's own subclass marker and its name.
void WriteDxfRecordStart(FcObject& record, FcFiler& filer, std::string_view subclass, std::string_view name);
// Reads what WriteDxfRecordStart writes up to the subclass markers, which
// must match in case; the record's groups follow. A record in the older
// layout (ReadDxfRecordCommon) has no markers to match. False when a group
// is missing or differs.
bool ReadDxfRecordStart(FcObject& record, FcFiler& filer, std::string_view subclass);
// The common groups of a table or a table record, as FcObject::ReadDxf
// reads them, save that markers without a handle before them are read too:
// some libraries number neither their tables nor their records, which take
// handles of their own once the whole file is read. A handle that a table or
// record before it has gives way to a stand-in
// (FcFiler::KeepRecordHandleOfItsOwn).
int ReadSymbolCommonGroups(FcObject& object, FcFiler& filer);
// The same, telling whether the record gave groups of its own before its
// first marker.
int ReadSymbolCommonGroups(FcObject& object, FcFiler& filer, bool& ownGroupsFirst);
// The common groups of a table record up to its first subclass marker,
// which is left to be read. Files written before release 13, and simple
// writers since, give records neither handle nor markers: the filer then
// goes back to the record's start, for its groups to be read by their codes
// alone, as an entity's are, and olderLayout is set. A record without a
// handle takes a stand-in (IsStandInHandle). A record that gives groups
// of its own before its markers is read the same way, its markers passed
// over. False when the groups cannot be read.
bool ReadDxfRecordCommon(FcObject& record, FcFiler& filer, bool& olderLayout);
// The common groups of a table after its name, and its subclass marker
// when it has the layout of release 13 and later, then the rest of its
// head (ReadDxfTableHeadRest); the records follow. A head that leaves out
// "AcDbSymbolTable" and gives only its kind's own marker is read as well:
// what the head holds past its count and extended data is passed over.
bool ReadDxfTableStart(FcObject& table, FcFiler& filer, std::int32_t& count);
// The groups of a table's head after its subclass marker, up to the group 0
// of its first record, which is left to be read: the record count the file
// gives (left as it was when none is given) and the table's extended data,
// a block that cannot be read left out and counted as a repair; the groups
// a table of some kind adds are passed over. False when the data ends.
bool ReadDxfTableHeadRest(FcObject& table, FcFiler& filer, std::int32_t& count);
// True for the group 0 names that mark where the file goes on after a
// table (another table or section, the file's end): met within a table,
// its end is missing, and reading on would take the next table's records
// as this one's.
bool IsFileStructureName(std::string_view name);
// A record of another kind within a table, whose group 0 named it, is
// passed over up to the next record and counted as a repair under its own
// name; its values are not read, so that one no record could keep does not
// refuse the table. False, and nothing counted, for a name of the file's
// structure; false too when the data ends within the record.
bool PassOverForeignTableRecord(FcFiler& filer, std::string_view name);
// A writer that leaves out a table's ENDTAB goes on with the next table,
// the section's end, the next section or the file's end: a group 0 of
// those names ends the table there, as a repair, and is left to be read
// again. False, and nothing read back, for a group 0 of another name.
bool EndsTableWithoutEndtab(FcFiler& filer, std::string_view name);

// The common start of a table control object's DWG form: the bracket
// opened, no reactors, the count, the data size, owner 0 and the extension
// dictionary's handle; the entry handles follow.
void WriteDwgControlStart(FcObject& control, FcFilerDwg& filer, int count);

// Reads a DWG control object up to its record handles: prologue with the
// type, count, owner, reactors and extension dictionary, whose handle the
// table keeps (AttachDwgExtDictionary reads it). The count is checked
// against the record's size before anything is reserved. True with the
// count; false on any failure.
bool ReadDwgControlStart(FcObject& table, FcFilerDwg& filer, DwgObjectType type, FcDwgRecordPlace& place,
                         int& count);
// Reads count entry handles; false when the record's data ends first. A
// handle listed again is left out and counted as a repair of the named
// record kind.
bool ReadDwgEntryHandles(FcFilerDwg& filer, const FcDwgRecordPlace& place, int count, EntryRule rule,
                         const std::string& recordName, std::vector<FcHandle>& handles);
// Reads one H handle reference and checks its code; false on a short read
// or another code.
bool ReadHandleWithCode(FcFilerDwg& filer, std::uint8_t wantedCode, FcHandle& handle);
// The owner, the reactors and the extension dictionary of a record
// (whose code must be 3): false when a read fails or the code differs.
// The dictionary's handle goes to dictionaryOwner when one is given, for
// AttachDwgExtDictionary; records whose kind keeps none pass none.
bool ReadDwgRecordOwnerHandles(FcFilerDwg& filer, const FcDwgRecordPlace& place, std::int32_t reactors,
                               FcObject* dictionaryOwner = nullptr);
// The reactor count of a record, checked against the record's size.
bool ReadDwgReactorCount(FcFilerDwg& filer, const FcDwgRecordPlace& place, std::int32_t& reactors);
// The common start of a table record: name, the referenced bit, xref index
// and the xref-dependent bit.
bool ReadDwgRecordName(FcFilerDwg& filer, std::string& name, bool& xrefDependent);
// The common start of a table record's DWG form: the bracket opened, no
// reactors, the name, the referenced bit, xref index 0, not xref-dependent.
void WriteDwgRecordStart(FcObject& record, FcFilerDwg& filer, std::string_view name, bool referenced);
// The data size, then the owner, the extension dictionary and no
// external-reference block; the record's own references follow.
void WriteDwgRecordOwner(const FcObject& record, FcFilerDwg& filer);
// The end of a table record's DWG form whose own references are all null:
// WriteDwgRecordOwner, that many null soft pointers, the bracket closed.
void WriteDwgRecordEnd(FcObject& record, FcFilerDwg& filer, int nullReferences);
// The common start of a table record's reader: prologue, reactor count
// (checked against the record's size), name, the referenced bit, xref
// index and the xref-dependent bit. False on any failure.
struct FcDwgRecordStart {
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::string name;
  bool xrefDependent = false;
};
bool ReadDwgRecordStart(FcObject& record, FcFilerDwg& filer, DwgObjectType type, FcDwgRecordStart& start);
// Reads a table record's DWG form. One that does not read whole is left
// out alone, what its read claimed given back, and counted as repaired:
// false then, and the table's other records and the drawing still open.
bool ReadDwgRecordAlone(FcFilerDwg& filer, FcObject& record);

// ReadDwgRecordStart for a record class with kDwgType, SetName and
// SetXrefDependent: the record takes the name, and a record that depends on
// an external reference is marked so. The reader stops after the start of
// such a record, since its data belongs to the referenced drawing.
template <typename Record>
bool ReadDwgNamedRecordStart(Record& record, FcFilerDwg& filer, FcDwgRecordStart& start) {
  if (!ReadDwgRecordStart(record, filer, Record::kDwgType, start)) return false;
  record.SetName(start.name);
  if (start.xrefDependent) record.SetXrefDependent(true);
  return true;
}
