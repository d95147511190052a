#include "database/linetype.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/code_pages.h"
#include "core/next_token.h"
#include "core/resbuf.h"
#include "core/value_parse.h"
#include "database/ext_dictionary_dwg.h"
#include "database/graph.h"
#include "database/object_record_parts.h"
#include "database/shown_text.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"

namespace {

constexpr std::uint8_t kAlignmentA = 0x41;
// Longest header text and pattern text of a linetype file line.
constexpr std::size_t kMaxHeaderText = 255;
constexpr std::size_t kMaxPatternText = 511;

bool StartsWithAlignment(std::string_view text) { return !text.empty() && (text[0] == 'A' || text[0] == 'a'); }

std::string_view TrimLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Splits a header line's text at commas, a run of commas counting as one:
// the name and the description.
void SplitHeader(std::string_view text, std::string_view& name, std::string_view& description) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < text.size() && fields.size() < 2) {
    const std::size_t start = text.find_first_not_of(',', pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(',', start), text.size());
    fields.push_back(text.substr(start, end - start));
    pos = end;
  }
  name = fields.empty() ? std::string_view() : fields[0];
  description = fields.size() < 2 ? std::string_view() : fields[1];
}

// The text's lines numbered from 1; a line feed, a carriage return or the
// two together end a line.
std::vector<FcLinetypeFileLine> NumberedLines(std::string_view text) {
  std::vector<FcLinetypeFileLine> lines;
  std::size_t pos = 0;
  for (int number = 1; pos < text.size(); ++number) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.push_back({number, std::string(text.substr(pos, end - pos))});
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

FcLineType::FcLineType() {
  SetDwgType(kDwgType);
  SetRecordName("LTYPE");
}

FcObject* FcLineType::Create() { return new (std::nothrow) FcLineType(); }

void FcLineType::SetName(std::string_view name) {
  kind_ = kKindOther;
  name_ = name;
  if (EqualsNoCase(name_.str(), "ByLayer")) kind_ = kKindByLayer;
  if (EqualsNoCase(name_.str(), "ByBlock")) kind_ = kKindByBlock;
  NoteRecordRenamed(*this);
}

void FcLineType::CopyFrom(const FcLineType& other) {
  FcObject::Copy(other);
  SetName(other.name_.str());
  kind_ = other.kind_;
  flags_ = other.flags_;
  description_ = other.description_;
  elementCount_ = other.elementCount_;
  patternLength_ = other.patternLength_;
  drawnLength_ = other.drawnLength_;
  elements_ = other.elements_;
  shapes_ = other.shapes_;
}

void FcLineType::ClearPattern() {
  shapes_ = {};
  elementCount_ = 0;
  patternLength_ = 0.0;
  drawnLength_ = 0.0;
}

void FcLineType::AppendElement(double length) {
  elements_[static_cast<std::size_t>(elementCount_++)] = length;
  patternLength_ += std::fabs(length);
  if (length > 0.0) drawnLength_ += length;
}

bool FcLineType::SetPattern(std::string_view text) {
  ClearPattern();
  const char separator[] = {GetProgramSettings().list_separator, '\0'};
  std::size_t pos = 0;
  while (elementCount_ < kMaxElements) {
    const std::string_view field = NextToken(separator, pos, text);
    if (field.empty()) break;
    if (StartsWithAlignment(field)) {
      if (elementCount_ > 0) return false;
      continue;
    }
    if (field[0] == '[') return false;
    double value = 0.0;
    if (!ParseReal(field, value)) return false;
    value *= kPatternUnit;
    if (elementCount_ == 0 && value < 0.0) return false;
    AppendElement(value);
  }
  return elementCount_ > 0 && elements_[static_cast<std::size_t>(elementCount_ - 1)] < 0.0;
}

int FcLineType::WriteDxf(FcFiler& filer) {
  WriteDxfRecordStart(*this, filer, "AcDbLinetypeTableRecord", name_.str());
  filer.WriteInt(70, flags_);
  filer.WriteString(3, description_.str());
  filer.WriteInt(72, kAlignmentA);
  filer.WriteInt(73, elementCount_);
  filer.WriteReal(40, patternLength_);
  for (int i = 0; i < elementCount_; ++i) {
    filer.WriteReal(49, GetElement(i));
    WriteDxfLinetypeShape(filer, GetShape(i));
  }
  return kFcStatusOk;
}

int FcLineType::ReadDxf(FcFiler& filer) {
  if (!ReadDxfRecordStart(*this, filer, "AcDbLinetypeTableRecord")) return kFcStatusEnd;
  ClearPattern();
  bool haveName = false;
  bool haveCount = false;
  int expected = 0;
  double storedLength = 0.0;
  const int read = ReadDxfGroupsWithXdata(*this, filer, [&](const FcResBuf& group) {
    switch (group.type) {
      case 2:
        SetName(group.text != nullptr ? group.text : "");
        haveName = true;
        break;
      case 3:
        description_ = group.text;
        break;
      case 40:
        storedLength = group.realValue;
        break;
      case 70:
        flags_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 73:
        expected = group.intValue;
        haveCount = true;
        break;
      case 49:
        if (elementCount_ >= kMaxElements) return kFcStatusStructure;
        AppendElement(group.realValue);
        break;
      default:
        // A shape's groups follow the length of its element.
        if (elementCount_ > 0) TakeDxfLinetypeShapeGroup(shapes_[static_cast<std::size_t>(elementCount_ - 1)], group);
        break;
    }
    return kFcStatusOk;
  });
  // A record cut off by the end of the data is damaged, not merely short.
  if (read == kFcStatusEnd) return kFcStatusReadError;
  if (read != kFcStatusOk) return read;
  // An element without flags is plain, whatever else a writer put there.
  for (FcLinetypeShape& shape : shapes_) {
    if (shape.IsPlain()) shape = {};
  }
  // The length is kept as the file gives it, as a DWG file's is: summed
  // again from the elements it may come out a last digit apart, and a
  // drawing saved and reopened would not save the same. A file without
  // one keeps the sum.
  if (storedLength > 0.0) patternLength_ = storedLength;
  if (!haveName) return kFcStatusEnd;
  // The elements that follow tell the count: a count some writers leave
  // out, or one their elements belie, is counted as a repair.
  if (haveCount ? expected != elementCount_ : elementCount_ > 0) filer.CountRepair("LTYPE");
  return kFcStatusOk;
}

int FcLineType::WriteDwg(FcFilerDwg& filer) {
  // The reader names these two by their place in the control object; a
  // DXF file may spell them in capitals.
  std::string_view name = name_.str();
  if (kind_ == kKindByLayer) name = "ByLayer";
  if (kind_ == kKindByBlock) name = "ByBlock";
  WriteDwgRecordStart(*this, filer, name, !unreferenced_);
  filer.WriteText(description_.str());
  filer.WriteBitDouble(patternLength_);
  filer.WriteRawByte(kAlignmentA);
  filer.WriteRawByte(static_cast<std::uint8_t>(elementCount_));
  FcDwgTextArea texts{};
  int textBytes = 0;
  std::size_t wantedBytes = 0;
  const std::string* firstCut = nullptr;
  for (int i = 0; i < elementCount_; ++i) {
    const FcLinetypeShape& shape = GetShape(i);
    // A text's element names where its text starts in the area.
    const int number = shape.HasText() ? LayDwgText(texts, textBytes, shape.text) : shape.shapeNumber;
    if (shape.HasText()) {
      wantedBytes += std::strlen(shape.text.c_str()) + 1;
      if (firstCut == nullptr && DwgTextAt(texts, number) != shape.text.c_str()) firstCut = &shape.text;
    }
    filer.WriteBitDouble(GetElement(i));
    filer.WriteBitShort(static_cast<std::int16_t>(number));
    filer.WriteRawDouble(shape.xOffset);
    filer.WriteRawDouble(shape.yOffset);
    filer.WriteBitDouble(shape.scale);
    filer.WriteBitDouble(shape.rotation);
    filer.WriteBitShort(shape.flags);
  }
  for (const char byte : texts) filer.WriteRawByte(static_cast<std::uint8_t>(byte));
  if (firstCut != nullptr) {
    filer.NoteCut("The texts of the linetype " + ShownText(filer.GetGraph(), name) + " take " +
                      std::to_string(wantedBytes) + " bytes, more than the " + std::to_string(kDwgTextAreaBytes) +
                      " a DWG file holds for them: they were saved cut short.",
                  ShownStart(filer.GetGraph(), *firstCut));
  }
  WriteDwgRecordOwner(*this, filer);
  for (int i = 0; i < elementCount_; ++i) filer.WriteHandleRef(5, 0, GetShape(i).style);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcLineType::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordStart start;
  if (!ReadDwgNamedRecordStart(*this, filer, start)) return kFcStatusReadError;
  if (start.xrefDependent) return kFcStatusOk;
  std::string description;
  std::uint8_t alignment = 0;
  std::uint8_t count = 0;
  if (!filer.ReadText(description) || !filer.ReadBitDouble(patternLength_) || !filer.ReadRawChar(alignment) ||
      !filer.ReadRawChar(count) || count > kMaxElements)
    return kFcStatusReadError;
  description_ = description;
  shapes_ = {};
  elementCount_ = 0;
  drawnLength_ = 0.0;
  for (int i = 0; i < count; ++i) {
    double length = 0.0;
    double offsets[2] = {};
    FcLinetypeShape& shape = shapes_[static_cast<std::size_t>(i)];
    if (!filer.ReadBitDouble(length) || !filer.ReadBitShort(shape.shapeNumber) || !filer.Read2RawDouble(offsets) ||
        !filer.ReadBitDouble(shape.scale) || !filer.ReadBitDouble(shape.rotation) || !filer.ReadBitShort(shape.flags))
      return kFcStatusReadError;
    shape.xOffset = offsets[0];
    shape.yOffset = offsets[1];
    elements_[static_cast<std::size_t>(elementCount_++)] = length;
    if (length > 0.0) drawnLength_ += length;
  }
  FcDwgTextArea texts{};
  for (char& byte : texts) {
    std::uint8_t value = 0;
    if (!filer.ReadRawChar(value)) return kFcStatusReadError;
    byte = static_cast<char>(value);
  }
  FcHandle ignored = 0;
  if (!ReadDwgRecordOwnerHandles(filer, start.place, start.reactors, this) || !filer.ReadHandleRef(ignored, 0))
    return kFcStatusReadError;
  for (int i = 0; i < count; ++i) {
    if (!filer.ReadHandleRef(shapes_[static_cast<std::size_t>(i)].style, 0)) return kFcStatusReadError;
  }
  TakeDwgTexts(texts);
  return ReadDwgObjectEnd(filer, start.place) ? kFcStatusOk : kFcStatusReadError;
}

void FcLineType::TakeDwgTexts(const FcDwgTextArea& texts) {
  // Texts are laid one after the other; a writer that leaves the start
  // out of range is read in that order.
  int next = 0;
  for (int i = 0; i < elementCount_; ++i) {
    FcLinetypeShape& shape = shapes_[static_cast<std::size_t>(i)];
    if (shape.IsPlain()) {
      shape = {};
      continue;
    }
    if (!shape.HasText()) continue;
    const int start = shape.shapeNumber >= 0 && shape.shapeNumber < kDwgTextAreaBytes ? shape.shapeNumber : next;
    shape.text = DwgTextAt(texts, start);
    shape.shapeNumber = 0;
    next = std::min(start + static_cast<int>(shape.text.size()) + 1, kDwgTextAreaBytes);
  }
}

FcLinetypeList::FcLinetypeList() : FcSymbolList(kDwgType, 16, GrowthRule::kBeforeFull) {}

std::string_view FcLinetypeList::RecordName(const FcObject& record) const {
  return static_cast<const FcLineType&>(record).GetName();
}

void FcLinetypeList::RenameRecord(FcObject& record, std::string_view name) {
  static_cast<FcLineType&>(record).SetName(name);
}

void FcLinetypeList::Add(std::unique_ptr<FcLineType> record) {
  if (record != nullptr) AppendRecord(std::move(record));
}

FcLineType* FcLinetypeList::AddNew() {
  return static_cast<FcLineType*>(AppendRecord(std::make_unique<FcLineType>()));
}

void FcLinetypeList::RemoveByName(std::string_view name) { RemoveFirstNamed(name); }

int FcLinetypeList::RemoveByHandle(FcHandle handle) {
  RemoveFirstWithHandle(handle);
  return GetCount();
}

void FcLinetypeList::ClearReferenceMarks() {
  for (int i = 0; i < GetCount(); ++i) {
    FcLineType* linetype = GetAt(i);
    const std::string& name = linetype->GetName();
    const bool always = EqualsNoCase(name, "ByLayer") || EqualsNoCase(name, "ByBlock") ||
                        EqualsNoCase(name, "Continuous");
    linetype->SetUnreferenced(!always);
  }
}

std::vector<FcLinetypeFileLine> FcLinetypeList::LoadFromFile(const std::string& path, const FcGraph* into) {
  RemoveAll();
  std::vector<FcLinetypeFileLine> passedOver;
  if (!FileExists(path)) return passedOver;
  std::ifstream file(path, std::ios::binary);
  if (!file) return passedOver;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A header waits for the pattern on its next line. Any other line stands
  // alone: a stray pattern or a header without one is told and passed over,
  // and never takes the line after it along.
  std::optional<FcLinetypeFileLine> header;
  for (const FcLinetypeFileLine& line : NumberedLines(text)) {
    const std::string_view current = TrimLeadingBlanks(line.text);
    if (current.empty() || current[0] == ';') continue;
    if (current[0] == '*') {
      if (header) passedOver.push_back(*header);
      header = line;
      continue;
    }
    if (!header || !StartsWithAlignment(current)) {
      passedOver.push_back(line);
      continue;
    }
    std::string_view name;
    std::string_view description;
    // A file names no code page; its escapes stay whole.
    const int page = into != nullptr ? into->GetNamesCodePage() : kDefaultCodePage;
    const std::string headerText = StoredFileText(into, TrimLeadingBlanks(header->text).substr(1));
    const std::string pattern = StoredFileText(into, current);
    SplitHeader(WholeCharactersWithin(headerText, kMaxHeaderText, page), name, description);
    auto linetype = std::make_unique<FcLineType>();
    linetype->SetName(name);
    linetype->SetDescription(description);
    // A nameless record is no linetype a drawing can hold.
    if (!name.empty() && linetype->SetPattern(WholeCharactersWithin(pattern, kMaxPatternText, page)))
      Add(std::move(linetype));
    else
      passedOver.push_back(name.empty() ? *header : line);
    header.reset();
  }
  if (header) passedOver.push_back(*header);
  return passedOver;
}

int FcLinetypeList::WriteDxf(FcFiler& filer) {
  WriteDxfTable(filer, "LTYPE");
  return kFcStatusOk;
}

namespace {

bool KeepLinetype(const FcObject& record) {
  const auto& linetype = static_cast<const FcLineType&>(record);
  return !linetype.GetName().empty() && !linetype.IsXrefDependent();
}

}  // namespace

int FcLinetypeList::ReadDxf(FcFiler& filer) {
  const auto make = [this]() -> std::unique_ptr<FcObject> {
    std::unique_ptr<FcLineType> record(new (std::nothrow) FcLineType());
    if (record != nullptr) record->SetOwner(this);
    return record;
  };
  return ReadDxfTable(filer, "LTYPE", make, KeepLinetype);
}

FcLineType* FcLinetypeList::FirstOfKind(std::uint8_t kind) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetAt(i)->GetKind() == kind) return GetAt(i);
  }
  return nullptr;
}

std::vector<FcLineType*> FcLinetypeList::DwgOrder() const {
  FcLineType* byLayer = FirstOfKind(FcLineType::kKindByLayer);
  FcLineType* byBlock = FirstOfKind(FcLineType::kKindByBlock);
  std::vector<FcLineType*> records;
  for (FcLineType* first : {byLayer, byBlock}) {
    if (first != nullptr) records.push_back(first);
  }
  for (int i = 0; i < GetCount(); ++i) {
    if (GetAt(i) != byLayer && GetAt(i) != byBlock) records.push_back(GetAt(i));
  }
  return records;
}

int FcLinetypeList::DwgOrderIndex(int index) const {
  if (index < 0 || index >= GetCount()) return index;
  const std::vector<FcLineType*> records = DwgOrder();
  const auto place = std::find(records.begin(), records.end(), GetAt(index));
  return place != records.end() ? static_cast<int>(place - records.begin()) : index;
}

int FcLinetypeList::WriteDwg(FcFilerDwg& filer) {
  // The control object names "ByLayer" and "ByBlock" apart from its
  // entries, and the reader names the records by that place. A table read
  // from DXF keeps the file's order, so they are looked up, not taken from
  // the front. A table without them names handle 0.
  FcLineType* byLayer = FirstOfKind(FcLineType::kKindByLayer);
  FcLineType* byBlock = FirstOfKind(FcLineType::kKindByBlock);
  WriteDwgControlStart(*this, filer, GetCount() - (byLayer != nullptr ? 1 : 0) - (byBlock != nullptr ? 1 : 0));
  for (int i = 0; i < GetCount(); ++i) {
    const FcLineType* record = GetAt(i);
    if (record != byLayer && record != byBlock) filer.WriteHandleRef(2, 0, record->GetHandle());
  }
  filer.WriteHandleRef(3, 0, byBlock != nullptr ? byBlock->GetHandle() : 0);
  filer.WriteHandleRef(3, 0, byLayer != nullptr ? byLayer->GetHandle() : 0);
  EndDwgObject(filer);
  // The records go in the order the reader makes them, the two the control
  // object names apart first, so that the file read back writes the same.
  for (FcLineType* record : DwgOrder()) {
    record->WriteDwg(filer);
    filer.StepProgress(1);
  }
  return kFcStatusOk;
}

std::unique_ptr<FcLineType> FcLinetypeList::ReadDwgRecord(FcFilerDwg& filer, FcHandle handle) {
  auto record = std::make_unique<FcLineType>();
  record->SetHandle(handle);
  record->SetOwner(this);
  if (!ReadDwgRecordAlone(filer, *record)) return nullptr;
  AttachDwgExtDictionary(*record, filer);
  return record;
}

int FcLinetypeList::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordPlace place;
  std::vector<FcHandle> handles;
  FcHandle byBlock = 0;
  FcHandle byLayer = 0;
  if (!ReadDwgControl(filer, ControlKind::kLinetype, EntryRule::kOwnedOrNonZero, place, handles) ||
      !ReadHandleWithCode(filer, 3, byBlock) || !ReadHandleWithCode(filer, 3, byLayer) ||
      !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  // A record the map lacks cannot be read: it is passed over, and the
  // drawing's reader makes the ones every drawing holds again.
  const auto readable = [&filer](FcHandle handle) {
    if (filer.FindObjectOffset(handle) >= 0) return true;
    filer.CountSkippedRecord("LTYPE");
    return false;
  };
  for (const auto& [handle, name] : {std::pair{byLayer, "ByLayer"}, std::pair{byBlock, "ByBlock"}}) {
    if (handle == 0 || !readable(handle)) continue;
    std::unique_ptr<FcLineType> record = ReadDwgRecord(filer, handle);
    if (record == nullptr) continue;
    record->SetName(name);
    Add(std::move(record));
  }
  for (const FcHandle handle : handles) {
    if (handle == 0 || handle == byLayer || handle == byBlock || !readable(handle)) continue;
    std::unique_ptr<FcLineType> record = ReadDwgRecord(filer, handle);
    if (record == nullptr || !KeepsReadRecord(filer, *record, KeepLinetype)) continue;
    Add(std::move(record));
  }
  GiveRepeatedNamesUniqueOnes(filer, 0);
  return kFcStatusOk;
}
