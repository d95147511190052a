#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/object.h"
#include "database/record_handle_index.h"
#include "database/record_name_index.h"

// A registered application: a name under which extended data may be
// attached to objects.
class FcAppID : public FcObject {
 public:
  static constexpr DwgObjectType kDwgType = 67;

  FcAppID();
  static FcObject* Create();

  const std::string& GetName() const { return name_; }
  // The table that holds the record hears of the new name.
  void SetName(std::string_view name);
  // Names are matched without regard to case.
  bool HasName(std::string_view name) const { return EqualsNoCase(name_, name); }
  std::int32_t GetFlags() const { return flags_; }
  void SetFlags(std::int32_t flags) { flags_ = flags; }

  int WriteDwg(FcFilerDwg& filer) override;
  int WriteDxf(FcFiler& filer) override;
  int ReadDwg(FcFilerDwg& filer) override;
  int ReadDxf(FcFiler& filer) override;

 protected:
  void NoteHandleChanged(FcHandle old) override;

 private:
  std::string name_;
  std::int32_t flags_ = 0;
};

// The APPID table of a drawing. It owns its records and is their owner.
// Every block of extended data a file holds names its application, and a
// drawing may register tens of thousands: look-ups by name and by handle
// go through indexes, which answer the first matching record as a scan
// from the start would, and follow records appended, renamed and given new
// handles.
class FcAppIDList : public FcObject {
 public:
  static constexpr DwgObjectType kDwgType = 66;

  FcAppIDList();
  ~FcAppIDList() override;

  int GetCount() const override { return static_cast<int>(records_.size()); }
  FcAppID* GetAt(int index) const { return records_[static_cast<std::size_t>(index)].get(); }

  int WriteDwg(FcFilerDwg& filer) override;
  int WriteDxf(FcFiler& filer) override;
  int WriteDxfOwned(FcFiler& filer) override;
  int ReadDwg(FcFilerDwg& filer) override;
  // Entered after the group 0 "TABLE": 0, 1 for a malformed table or a
  // failed read, 3 when a record cannot be made, 4 when a record fails.
  int ReadDxf(FcFiler& filer) override;
  // The same for one of several application tables of a file: fromTables
  // holds the records the file's tables gave so far, so that a later
  // table's record alike but for case to an earlier one's stays its twin.
  int ReadDxfTable(FcFiler& filer, std::unordered_set<const FcAppID*>& fromTables);
  // The application that extended data of an object spells, where the
  // record a look-up finds for that spelling already holds a block of the
  // object: a twin of its own, named apart as the table names twins and
  // counted as a repair, which the same spelling finds from then on.
  FcAppID* AddTwinWhileReading(FcFiler& filer, std::string_view spelling);
  // The spelling of an object's block of extended data that named its
  // application otherwise than the record a look-up found, by the block's
  // index: a block of the same object that spells the record as it stands,
  // read later, sends that block to a twin of its spelling. Only the
  // blocks of the object being read are kept; its first block forgets the
  // others' (an object read later may take a freed one's place).
  void NoteSpellingApart(const FcObject& object, int block, std::string_view spelling);
  void ForgetSpellingsApart();
  // Whether a spelling is noted for a block of the object.
  bool HasSpellingsApartOf(const FcObject& object) const {
    return spellingsOwner_ == &object && !spellingsApart_.empty();
  }
  // The spelling noted for the block of the object, or null.
  const std::string* SpellingApartOf(const FcObject& object, int block) const;
  bool ResolveOwner(FcObject* candidate) override;

  void Grow(int n);
  // A new empty record appended with the table as its owner, no handle.
  FcAppID* AddNew();
  FcAppID* FindByName(std::string_view name) const;
  FcAppID* FindRecordByHandle(FcHandle handle) const;
  void RemoveAll();
  // Becomes a copy of another drawing's table, handles included.
  void CopyFrom(const FcAppIDList& other);

  // Builds both indexes now, so that look-ups made on several threads at
  // once only read them.
  void BuildIndexes() const;
  // Keep the indexes in step with a record that took a new name or handle.
  void NoteRenamed(const FcAppID& record) const;
  void NoteHandleChangedOf(FcAppID& record, FcHandle old) const;
  // Records visited to build the indexes and handles looked up, for tests
  // that guard against look-ups that grow with the table.
  std::size_t GetNameIndexWork() const { return nameIndex_.GetBuildWork(); }
  std::size_t GetHandleIndexWork() const { return handleIndex_.GetWork(); }

 private:
  void BuildNameIndex() const;
  void BuildHandleIndex() const;
  // Drops both indexes; the next look-ups build them again.
  void InvalidateIndexes() const;
  FcAppID* Append(std::unique_ptr<FcAppID> record);
  // Merges a record read from DXF into the table's record of its name
  // that did not come from the table (one the drawing made, or that
  // extended data read before the table named); fromTable holds the
  // records the table gave so far.
  // False when the record, having no name, was left out.
  bool TakeReadRecord(std::unique_ptr<FcAppID> record, std::unordered_set<const FcAppID*>& fromTable);
  // A record from the first index on whose name one before it holds to
  // FindByName takes its name followed by a number (NumberedName), counted
  // as a repair, and what the file names by its spelling finds it. The
  // records before the first index have names of their own already.
  void GiveRepeatedNamesUniqueOnes(FcFiler& filer, int first);
  // The name followed by the first number that no record holds to
  // FindByName (NumberedName), in the names' code page.
  std::string NameApart(FcFiler& filer, std::string_view name) const;
  // Points each block at this table's record of the same handle; a block
  // whose application the table lacks is dropped.
  void RebindApplications(FcExtendDataList& xdata) const;

  std::vector<std::unique_ptr<FcAppID>> records_;
  const FcObject* spellingsOwner_ = nullptr;
  std::vector<std::pair<int, std::string>> spellingsApart_;
  mutable RecordNameIndex nameIndex_;
  mutable RecordHandleIndex handleIndex_;
  // The twin being named apart, which the name index follows as such.
  int twinAt_ = -1;
};
