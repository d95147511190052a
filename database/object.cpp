#include "database/object.h"

#include <algorithm>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/class_list.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object_dxf_groups.h"
#include "database/owned_copies.h"
#include "filers/dwg_record.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// What the DWG object bracket sees of an object. Made on the stack for the
// length of one record; the extension dictionary's view is made when the
// bracket asks for it.
class ObjectDwgRecord final : public FcDwgRecord {
 public:
  ObjectDwgRecord(FcObject& object, const FcClassList* classes) : object_(object), classes_(classes) {}

  FcHandle GetDwgHandle() const override { return object_.GetHandle(); }
  // A custom class's number is where the class list being written holds
  // the record: an object an undo step kept across a whole-drawing step
  // carries the number of the list the drawing had before, which the
  // whole-drawing step may have numbered otherwise, and a reader would
  // take it for another kind or drop it.
  std::int16_t GetDwgType() const override {
    const std::int16_t type = object_.GetDwgType();
    if (type < kFirstCustomDwgType || classes_ == nullptr) return type;
    const FcClassRec* held = classes_->GetAt(type - kFirstCustomDwgType);
    if (held != nullptr && EqualsNoCaseMultibyte(held->recordName, object_.GetRecordName())) return type;
    const int index = classes_->IndexOf(object_.GetRecordName());
    return index >= 0 ? static_cast<std::int16_t>(kFirstCustomDwgType + index) : type;
  }
  std::string GetDwgRecordName() const override { return object_.GetRecordName(); }
  void WriteDwgExtendedData(FcFilerDwg& filer) override { std::as_const(object_).GetXdata().WriteDwg(filer); }
  FcDwgRecord* GetExtensionDictionary() override {
    FcDictionary* dictionary = object_.GetExtDictionary();
    if (dictionary == nullptr) return nullptr;
    dictionary_ = std::make_unique<ObjectDwgRecord>(*dictionary, classes_);
    return dictionary_.get();
  }
  void WriteDwg(FcFilerDwg& filer) override { object_.WriteDwg(filer); }

 private:
  FcObject& object_;
  const FcClassList* classes_;
  std::unique_ptr<ObjectDwgRecord> dictionary_;
};

const FcClassList* ClassesWritten(const FcFilerDwg& filer) {
  const FcGraph* graph = filer.GetGraph();
  return graph != nullptr ? &graph->GetClassList() : nullptr;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Names read from files are nearly always in the case they are compared
  // with.
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return prefix.size() <= text.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase(std::string_view a, std::string_view b) {
  // Lower case, so that "_" and the like sort before the letters.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&lower](char x, char y) {
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  });
}

FcHandle TakeHandle(FcHandle& handleSeed) {
  if (handleSeed == std::numeric_limits<FcHandle>::max()) return handleSeed;
  return handleSeed++;
}

void RaiseHandleSeed(FcHandle& handleSeed, FcHandle handleRead) {
  if (handleRead < handleSeed) return;
  // The largest handle cannot be passed; the seed stays on it rather than
  // wrapping round to "no handle".
  handleSeed = handleRead == std::numeric_limits<FcHandle>::max() ? handleRead : handleRead + 1;
}

FcObject::~FcObject() {
  if (rare_ == nullptr) return;
  delete static_cast<FcObject*>(rare_->dictionary);
  rare_->dictionary = nullptr;
  rare_->xdata.RemoveAll();
}

FcObject::RareParts& FcObject::Rare() {
  if (rare_ == nullptr) rare_ = std::make_unique<RareParts>();
  return *rare_;
}

FcExtendDataList& FcObject::GetXdata() { return Rare().xdata; }

const FcExtendDataList& FcObject::GetXdata() const {
  static const FcExtendDataList none;
  return rare_ != nullptr ? rare_->xdata : none;
}

void FcObject::SetRecordName(std::string_view name) { recordName_ = FcSharedName(name.substr(0, kFcMaxRecordName)); }

void FcObject::SetExtDictionary(FcDictionary* dictionary) {
  if (dictionary == nullptr) return;
  RareParts& rare = Rare();
  if (rare.dictionary != dictionary) delete static_cast<FcObject*>(rare.dictionary);
  rare.dictionary = dictionary;
  dictionary->SetOwner(this);
  rare.dictionaryHandle = dictionary->GetHandle();
}

std::unique_ptr<FcDictionary> FcObject::TakeExtDictionary() {
  if (rare_ == nullptr) return nullptr;
  std::unique_ptr<FcDictionary> dictionary(rare_->dictionary);
  rare_->dictionary = nullptr;
  rare_->dictionaryHandle = 0;
  return dictionary;
}

void FcObject::SetExtDictionaryHandle(FcHandle handle) {
  if (rare_ == nullptr && handle == 0) return;
  Rare().dictionaryHandle = handle;
}

void FcObject::NoteHandleChanged(FcHandle) {}

FcObject* FcObject::CloneWhole() const { return nullptr; }

void FcObject::CopyWholeInto(FcObject& copy) const {
  copy.FcObject::Copy(*this);
  GiveWholeExtDictionary(*this, copy);
}

int FcObject::Copy(const FcObject& other) {
  SetHandle(other.handle_);
  dwgType_ = other.dwgType_;
  recordName_ = other.recordName_;
  if (rare_ == nullptr && other.GetXdata().GetCount() == 0) return 0;
  return GetXdata().Copy(other.GetXdata());
}

int FcObject::CopyFromOtherGraph(const FcObject& other, FcGraph& target) {
  recordName_ = other.recordName_;
  if (rare_ == nullptr && other.GetXdata().GetCount() == 0) return 0;
  return GetXdata().CopyFromOtherGraph(other.GetXdata(), target);
}

int FcObject::GetCount() const { return 0; }

int FcObject::WriteDwg(FcFilerDwg& filer) { return kFcStatusOk; }

int FcObject::WriteDxf(FcFiler& filer) {
  filer.WriteString(0, recordName_.str());
  filer.WriteHandle(5, handle_);
  WriteExtDictionaryBracket(*this, filer);
  filer.WriteHandle(330, owner_ != nullptr ? owner_->GetHandle() : 0);
  return kFcStatusOk;
}

int FcObject::WriteDxfOwned(FcFiler& filer) {
  FcDictionary* dictionary = GetExtDictionary();
  if (dictionary == nullptr) return kFcStatusOk;
  return dictionary->WriteDxfRecord(filer);
}

int FcObject::WriteDxfRecord(FcFiler& filer) {
  const int result = WriteDxf(filer);
  if (result != kFcStatusOk) return result;
  std::as_const(*this).GetXdata().WriteDxf(filer);
  WriteDxfSubRecords(filer);
  return kFcStatusOk;
}

void FcObject::WriteDxfSubRecords(FcFiler&) {}

int FcObject::ReadDwg(FcFilerDwg& filer) { return kFcStatusOk; }

int FcObject::ReadDxf(FcFiler& filer) {
  FcResBuf group;
  std::optional<FcFiler::Place> ownGroups;
  int blocksBeforeOwnGroups = 0;
  const int result = ReadObjectDxfGroups(*this, filer, group, [&](const FcResBuf&) {
    if (ownGroups) return kFcStatusOk;
    ownGroups = filer.GetGroupPlace();
    blocksBeforeOwnGroups = std::as_const(*this).GetXdata().GetCount();
    return kFcStatusOk;
  });
  if (result != kFcStatusOk) return result;
  filer.UnreadGroup();
  if (!ownGroups) return kFcStatusOk;
  // Extended data among them is read again with them.
  GetXdata().KeepFirst(blocksBeforeOwnGroups);
  filer.ReadOwnGroupsAfterMarker(*ownGroups);
  return kFcStatusOk;
}

void WriteExtDictionaryBracket(const FcObject& object, FcFiler& filer) {
  const FcDictionary* dictionary = object.GetExtDictionary();
  if (dictionary == nullptr) return;
  filer.WriteString(102, "{ACAD_XDICTIONARY");
  filer.WriteHandle(360, dictionary->GetHandle());
  filer.WriteString(102, "}");
}

int ReadObjectDxfGroups(FcObject& object, FcFiler& filer, FcResBuf& group) {
  return ReadObjectDxfGroups(object, filer, group, [](const FcResBuf&) { return kFcStatusOk; });
}

int ReadObjectDxfGroups(FcObject& object, FcFiler& filer, FcResBuf& group, FcGroupReaderRef head) {
  bool haveHandle = false;
  bool handleIn105 = false;
  bool inBracket = false;
  bool inXdictionary = false;
  while (filer.ReadGroup(group)) {
    // A dimension style gives its handle as 105: its 5 is an arrow block's
    // name, one of its own groups.
    const bool ownFive = group.type == 5 && handleIn105;
    switch (ownFive ? -1 : group.type) {
      case 5:
      case 105:
        handleIn105 = group.type == 105;
        object.SetHandle(group.handle);
        haveHandle = true;
        if (FcGraph* graph = filer.GetGraph()) RaiseHandleSeed(graph->GetHandleSeed(), group.handle);
        break;
      case 102:
        inXdictionary = !inBracket && group.text != nullptr &&
                        EqualsNoCase(group.text, "{ACAD_XDICTIONARY");
        inBracket = !inBracket;
        break;
      case 360:
        if (inXdictionary) object.SetExtDictionaryHandle(group.handle);
        break;
      case 1001:
        filer.UnreadGroup();
        if (object.ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      case 100:
        return haveHandle ? kFcStatusOk : kFcStatusStructure;
      case 0:
        filer.UnreadGroup();
        return kFcStatusNoSubclass;
      case 330:
        break;
      default:
        if (inBracket) break;
        if (const int result = head(group); result != kFcStatusOk) return result;
        break;
    }
  }
  return kFcStatusReadError;
}

bool FcObject::ResolveOwner(FcObject* candidate) {
  if (candidate == nullptr || candidate == this) return false;
  const FcHandle dictionaryHandle = GetExtDictionaryHandle();
  if (dictionaryHandle != 0 && candidate->GetHandle() == dictionaryHandle) {
    auto* dictionary = dynamic_cast<FcDictionary*>(candidate);
    if (dictionary == nullptr) return false;
    SetExtDictionary(dictionary);
    return true;
  }
  FcDictionary* dictionary = GetExtDictionary();
  if (dictionary == nullptr) return false;
  return dictionary->LinkObject(candidate);
}

int FcObject::ReadXdata(FcFiler& filer) {
  auto block = std::make_unique<FcExtendData>();
  std::string spelling;
  if (!block->ReadDxf(filer, &spelling)) return kFcStatusReadError;
  FcExtendDataList& xdata = GetXdata();
  // Two blocks of one object that the file gives applications spelt apart,
  // but that a look-up takes for one record (as a writer whose table keeps
  // one of twins writes them): the block spelt otherwise than the record
  // gets a twin of its own, whichever comes first, or one block would go
  // over the other.
  if (FcGraph* graph = filer.GetGraph()) {
    FcAppIDList& applications = graph->GetAppIdList();
    if (xdata.GetCount() == 0) applications.ForgetSpellingsApart();
    const bool spelledApart =
        spelling != block->application->GetName() && filer.NameOfRecordAsSpelt("APPID", spelling) == spelling;
    // Only such a block, or a block of an object that gave one before it,
    // looks for an earlier block of its record: every block looking cost
    // an object the square of the applications it names.
    const int held =
        spelledApart || applications.HasSpellingsApartOf(*this) ? xdata.IndexOfApp(block->application) : -1;
    const std::string* heldSpelling = held >= 0 ? applications.SpellingApartOf(*this, held) : nullptr;
    if (held >= 0 && spelledApart) {
      block->application = applications.AddTwinWhileReading(filer, spelling);
    } else if (heldSpelling != nullptr) {
      xdata.GetAt(held)->application = applications.AddTwinWhileReading(filer, *heldSpelling);
    } else if (held < 0 && spelledApart) {
      applications.NoteSpellingApart(*this, xdata.GetCount(), spelling);
    }
  }
  xdata.Add(std::move(block));
  return kFcStatusOk;
}

int FcObject::ReadDwgXdata(FcFilerDwg& filer, std::int64_t objectEnd) {
  for (;;) {
    auto block = std::make_unique<FcExtendData>();
    const FcXdataResult result = block->ReadDwg(filer, objectEnd, handle_);
    if (result == FcXdataResult::kEnd) return kFcStatusOk;
    // A block that does not read (its application not in the file, an
    // item no release defines) costs the object that block alone, and the
    // user is told: its size says where the next one starts. Decoded ahead
    // the record is left to the reader that counts repairs.
    if (result == FcXdataResult::kSizeError || (result != FcXdataResult::kBlock && filer.IsDecodingAhead())) {
      return kFcStatusReadError;
    }
    if (result != FcXdataResult::kBlock) {
      filer.CountRepair(GetRecordName());
      continue;
    }
    GetXdata().Add(std::move(block));
  }
}

void FcObject::BeginDwgObject(FcFilerDwg& filer) {
  ObjectDwgRecord record(*this, ClassesWritten(filer));
  filer.BeginObject(record);
}

void FcObject::EndDwgObject(FcFilerDwg& filer) {
  ObjectDwgRecord record(*this, ClassesWritten(filer));
  filer.EndObject(record);
}

bool FcObject::ReadDwgObjectStart(FcFilerDwg& filer, DwgObjectType type, FcDwgRecordPlace& place,
                                  DwgXdata xdata) {
  std::int16_t typeRead = 0;
  place.offset = filer.SeekObject(handle_, place.size, typeRead);
  if (place.offset <= 0 || typeRead != type) return false;
  std::uint32_t dataBits = 0;
  const bool sizeFirst = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  if (sizeFirst && !filer.ReadRawLong(dataBits)) return false;
  FcHandle own = 0;
  if (!filer.ReadHandleRef(own, 0) || own != handle_) return false;
  const bool xdataRead = xdata == DwgXdata::kRead ? ReadDwgXdata(filer, place.offset + place.size) == kFcStatusOk
                                                  : filer.SkipExtendedData();
  if (!xdataRead) return false;
  return sizeFirst || filer.ReadRawLong(dataBits);
}

bool FcObject::ReadDwgObjectEnd(FcFilerDwg& filer, const FcDwgRecordPlace& place) {
  const std::int64_t end = place.offset + place.size;
  const std::uint16_t crc = filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, place.offset, end);
  std::uint16_t stored = 0;
  if (filer.Seek(end, FcSeekOrigin::kBegin) != end || !filer.ReadAlignedShort(stored)) return false;
  return stored == crc;
}
