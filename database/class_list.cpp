/*
 * Keeps a drawing's custom classes and moves them to and from DXF and DWG. A record's slot in the
 * list is its class number. DXF does not store that number, so ReadDxf, like Add and CopyFrom,
 * numbers records by the count so far. DWG stores it, so ReadDwg puts each record in the slot it
 * names and may leave null slots, which the loops over the list must skip. Both readers clear the
 * list first and keep what they had read when they fail.
 */
#include "database/class_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/resbuf.h"
#include "filers/dwg_section_frame.h"
#include "database/section_end.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

constexpr std::uint8_t kStartSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                             0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr std::uint8_t kEndSentinel[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                           0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};

// The DWG item class ids of entity classes and of other object classes.
constexpr std::int16_t kEntityClassId = 498;
constexpr std::int16_t kObjectClassId = 499;

// Class numbers run up to one below the largest count the list keeps.
constexpr int kMaxClassNumber = INT16_MAX - 1;

struct DefaultClass {
  std::string_view record;
  std::string_view cls;
  std::string_view application;
  std::int32_t proxy;
  std::int16_t isEntity;
};

// The order matters: added to an empty list, the entries get numbers 0 to 8. LAYOUT, the third,
// becomes class 2 and so DWG type 502.
constexpr std::array<DefaultClass, 9> kDefaultClasses = {{
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "AutoCAD 2000", 0, 0},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "AutoCAD 2000", 0, 0},
    {"LAYOUT", "AcDbLayout", "AutoCAD 2000", 0, 0},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 0},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, 0},
    {"IMAGE", "AcDbRasterImage", "ISM", 127, 1},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, 0},
    {"SORTENTSTABLE", "AcDbSortentsTable", "ObjectDBX Classes", 0, 0},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0, 0},
}};

// Kinds the drawing reads and writes beyond the classes of a new drawing.
constexpr std::array<DefaultClass, 1> kKeptClasses = {{
    {"PLOTSETTINGS", "AcDbPlotSettings", "ObjectDBX Classes", 0, 0},
}};

// Two classes the DXF reader takes for one.
bool SameRecordOrClass(const FcClassRec& a, const FcClassRec& b) {
  // One matching name is enough, so records that share a class name but differ in record name
  // count as the same. IndexOf is narrower and compares record names only.
  return EqualsNoCaseMultibyte(a.recordName, b.recordName) || EqualsNoCaseMultibyte(a.className, b.className);
}

}  // namespace

void FcClassRec::Init(std::string_view record, std::string_view cls, std::string_view application,
                      std::int32_t proxy, std::int16_t wasProxy, std::int16_t isEntity) {
  recordName = record;
  className = cls;
  applicationName = application;
  // Flags, not a number: the top bit (set in files of later releases) must
  // not make a negative value that DXF would then carry.
  proxyFlags = static_cast<std::uint16_t>(proxy);
  wasAProxy = wasProxy;
  isAnEntity = isEntity;
}

// All six groups are written whatever their values, because ReadDxf refuses a record that lacks
// one.
void FcClassRec::WriteDxf(FcFiler& filer) const {
  filer.WriteString(0, "CLASS");
  filer.WriteString(1, recordName);
  filer.WriteString(2, className);
  filer.WriteString(3, applicationName);
  filer.WriteInt(90, proxyFlags);
  filer.WriteInt(280, wasAProxy);
  filer.WriteInt(281, isAnEntity);
}

int FcClassRec::ReadDxf(FcFiler& filer) {
  constexpr std::array<std::int16_t, 6> kCodes = {1, 2, 3, 90, 280, 281};
  // Runs parallel to kCodes: seen[3], for example, belongs to group 90.
  std::array<bool, 6> seen = {};
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type == 0) {
      // This group opens the next record or ends the section, so it is put back for the list's own
      // loop to read.
      filer.UnreadGroup();
      return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }) ? 0 : 2;
    }
    const auto code = std::find(kCodes.begin(), kCodes.end(), group.type);
    if (code == kCodes.end()) continue;
    bool& wasSeen = seen[static_cast<std::size_t>(code - kCodes.begin())];
    // The rest of the record is still unread here; the list skips it before going on.
    if (wasSeen) return 2;
    wasSeen = true;
    const char* text = group.text != nullptr ? group.text : "";
    switch (group.type) {
      case 1: recordName = text; break;
      case 2: className = text; break;
      case 3: applicationName = text; break;
      case 90: proxyFlags = group.intValue; break;
      case 280: wasAProxy = static_cast<std::int16_t>(group.intValue); break;
      // Only 281 can get here, since codes outside kCodes were passed over above.
      default: isAnEntity = static_cast<std::int16_t>(group.intValue); break;
    }
  }
  // The input ended before another group 0, which counts as a failure even when all six groups
  // were seen.
  return 1;
}

void FcClassRec::WriteDwg(FcFilerDwg& filer) const {
  // The highest number, 32766, gives 33266, which does not fit a signed 16-bit value and goes out
  // as -32270. ReadDwg casts to unsigned and gets 33266 back.
  filer.WriteBitShort(static_cast<std::int16_t>(classNumber + kFirstCustomDwgType));
  filer.WriteBitShort(static_cast<std::int16_t>(proxyFlags));
  filer.WriteText(applicationName);
  filer.WriteText(className);
  filer.WriteText(recordName);
  filer.WriteBit(wasAProxy != 0 ? 1 : 0);
  // Only zero or nonzero survives in DWG: a nonzero isAnEntity comes back as 1.
  filer.WriteBitShort(isAnEntity != 0 ? kEntityClassId : kObjectClassId);
}

bool FcClassRec::ReadDwg(FcFilerDwg& filer) {
  std::int16_t number = 0;
  std::int16_t proxy = 0;
  std::uint8_t wasProxy = 0;
  std::int16_t classId = 0;
  if (!filer.ReadBitShort(number) || !filer.ReadBitShort(proxy) || !filer.ReadText(applicationName) ||
      !filer.ReadText(className) || !filer.ReadText(recordName) || !filer.ReadBit(wasProxy) ||
      !filer.ReadBitShort(classId))
    return false;
  // The number is an unsigned 16-bit value in the file.
  const int index = static_cast<std::uint16_t>(number) - kFirstCustomDwgType;
  // Clamping keeps the cast within range: a stored 503 gives 3, and 499 gives -1.
  classNumber = static_cast<std::int16_t>(std::clamp(index, -1, kMaxClassNumber));
  // Flags, not a number: the top bit (set in files of later releases) must
  // not make a negative value that DXF would then carry.
  proxyFlags = static_cast<std::uint16_t>(proxy);
  wasAProxy = wasProxy;
  isAnEntity = classId == kEntityClassId ? 1 : 0;
  // Tests the number before clamping, so 65535, whose index is 65035, is refused although
  // classNumber holds 32766.
  return index >= 0 && index <= kMaxClassNumber;
}

const FcClassRec* FcClassList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return records_[static_cast<std::size_t>(index)].get();
}

void FcClassList::Reserve(int n) {
  // The argument is the number of records still to come, not the total.
  if (n > 0) records_.reserve(records_.size() + static_cast<std::size_t>(n));
}

void FcClassList::Add(std::string_view record, std::string_view cls, std::string_view application,
                      std::int32_t proxy, std::int16_t wasProxy, std::int16_t isEntity) {
  // A list of 32767 records is full, and further ones are dropped without a report. This keeps
  // every number given here within 16 bits.
  if (GetCount() > kMaxClassNumber) return;
  auto added = std::make_unique<FcClassRec>();
  added->Init(record, cls, application, proxy, wasProxy, isEntity);
  added->classNumber = static_cast<std::int16_t>(GetCount());
  records_.push_back(std::move(added));
}

int FcClassList::IndexOf(std::string_view recordName) const {
  for (int i = 0; i < GetCount(); ++i) {
    const FcClassRec* record = GetAt(i);
    if (record != nullptr && EqualsNoCaseMultibyte(record->recordName, recordName)) return i;
  }
  return -1;
}

void FcClassList::CopyFrom(const FcClassList& other) {
  // Clearing first would otherwise empty the source.
  if (&other == this) return;
  Clear();
  Reserve(other.GetCount());
  for (const auto& record : other.records_) {
    if (record == nullptr) continue;
    auto copy = std::make_unique<FcClassRec>(*record);
    // Renumbers as the gaps close: records from slots 0 and 2 become classes 0 and 1, and their
    // DWG types change with them.
    copy->classNumber = static_cast<std::int16_t>(GetCount());
    records_.push_back(std::move(copy));
  }
}

void FcClassList::MergeFrom(const FcClassList& other) {
  if (&other == this) return;
  for (const auto& record : other.records_) {
    // The test also sees classes appended earlier in this loop, so repeats within the other list
    // are added once.
    if (record == nullptr || HoldsRecordOrClass(*record)) continue;
    Add(record->recordName, record->className, record->applicationName, record->proxyFlags, record->wasAProxy,
        record->isAnEntity);
  }
}

void FcClassList::Clear() { records_.clear(); }

void FcClassList::AddMissingDefaults() {
  for (const DefaultClass& entry : kDefaultClasses) {
    if (IndexOf(entry.record) < 0) Add(entry.record, entry.cls, entry.application, entry.proxy, 0, entry.isEntity);
  }
}

void FcClassList::AddKeptClass(std::string_view recordName) {
  // Only names in kKeptClasses can be added here; a missing class of a new drawing is left to
  // AddMissingDefaults.
  if (IndexOf(recordName) >= 0) return;
  for (const DefaultClass& entry : kKeptClasses) {
    if (EqualsNoCaseMultibyte(entry.record, recordName)) {
      Add(entry.record, entry.cls, entry.application, entry.proxy, 0, entry.isEntity);
    }
  }
}

bool FcClassList::HoldsRecordOrClass(const FcClassRec& record) const {
  return std::any_of(records_.begin(), records_.end(),
                     [&record](const auto& held) { return held != nullptr && SameRecordOrClass(*held, record); });
}

void FcClassList::WriteDxf(FcFiler& filer) const {
  if (records_.empty()) return;
  filer.WriteString(0, "SECTION");
  filer.WriteString(2, "CLASSES");
  // DXF lists classes without their numbers, and the reader keeps the first
  // of a name: one of a name written before, which a DWG file may list, is
  // left out, so that the file reopened saves the same.
  std::vector<const FcClassRec*> written;
  for (const auto& record : records_) {
    if (record == nullptr || std::any_of(written.begin(), written.end(), [&record](const FcClassRec* held) {
          return SameRecordOrClass(*held, *record);
        })) {
      continue;
    }
    record->WriteDxf(filer);
    written.push_back(record.get());
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDSEC");
}

int FcClassList::ReadDxf(FcFiler& filer) {
  Clear();
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    // Between records only a group 0 with a name is valid, as each record reads up to the next
    // one.
    if (group.type != 0 || group.text == nullptr) return 2;
    const std::string_view name = group.text;
    if (EqualsNoCase(name, "ENDSEC") || EndsSectionWithoutEndsec(filer, name)) return 0;
    if (!EqualsNoCase(name, "CLASS")) return 2;
    auto record = std::make_unique<FcClassRec>();
    const int read = record->ReadDxf(filer);
    // Input that ends inside a record is reported as malformed; 1 is returned only when it ends
    // between records.
    if (read == 1) return 2;
    // A class that lacks one of its groups, or gives one twice, is left
    // out as a repair: the objects of its kind are passed over as those of
    // a kind no class names, and the rest of the file is read.
    if (read != 0) {
      filer.CountRepair("CLASS");
      if (filer.SkipToNextEntity() != 0) return 2;
      continue;
    }
    // The first of a name wins, and a repeat uses up no number: A, B, A, C become A 0, B 1 and C
    // 2.
    if (HoldsRecordOrClass(*record) || GetCount() > kMaxClassNumber) continue;
    record->classNumber = static_cast<std::int16_t>(GetCount());
    records_.push_back(std::move(record));
  }
  return 1;
}

void FcClassList::WriteDwg(FcFilerDwg& filer, DwgSectionLocator& locator) const {
  WriteDwgSectionFrame(filer, kStartSentinel, kEndSentinel, locator, [this, &filer] {
    for (const auto& record : records_) {
      // An empty slot needs no placeholder, because each record carries its own number and the gap
      // reappears on reading.
      if (record == nullptr) continue;
      record->WriteDwg(filer);
      filer.StepProgress(1);
    }
  });
}

int FcClassList::ReadDwg(FcFilerDwg& filer, const DwgSectionLocator& locator) {
  Clear();
  return ReadDwgSectionFrame(filer, locator, kStartSentinel, kEndSentinel, [this, &filer](std::int64_t end) {
    while (filer.GetFile()->GetPosition() < end) {
      auto record = std::make_unique<FcClassRec>();
      if (!record->ReadDwg(filer)) return false;
      // ReadDwg succeeded, so the number lies between 0 and 32766 and can serve as an index.
      const auto slot = static_cast<std::size_t>(record->classNumber);
      // Records may come in any order: number 5 in an empty list makes six slots, the first five
      // null until their records arrive.
      if (slot >= records_.size()) records_.resize(slot + 1);
      // Two records with one number would give a DWG type two meanings, so the section is refused.
      if (records_[slot] != nullptr) return false;
      records_[slot] = std::move(record);
    }
    return true;
  });
}
