/*
 * Keeps multiline styles and moves them between memory, DXF and DWG. In memory an element names
 * its linetype by place in the drawing's table, with 32767 for the layer's. DXF spells that place
 * as a name and DWG renumbers it to the order its reader will use, so both writers need the
 * filer's graph to translate it. Both readers empty the elements first, check the declared count
 * against the bytes left, reserve room and then add the elements one by one. A failed read can
 * leave the style partly filled.
 */
#include "database/mline_style.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/object_record_parts.h"
#include "database/shown_text.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// The fewest bytes the three groups of one element take in a DXF file (49,
// 62 and 6 in binary form); a declared count beyond what the rest of the
// file can hold is refused.
constexpr std::int64_t kMinDxfElementBytes = 17;

constexpr std::int64_t kMinDwgElementBits = 6;

const char* const kByLayerName = "BYLAYER";

// A DWG file may give an element the layer's linetype by the place of the
// ByLayer record, which reads back from DXF as the place that stands for
// the layer's: both are written as that one is, or the second save of a
// drawing opened from DWG would spell it otherwise than the first.
std::string_view LinetypeNameAt(const FcGraph* graph, std::int16_t index) {
  if (graph == nullptr) return kByLayerName;
  const FcLinetypeList& table = graph->GetLinetypeList();
  // The by-layer value needs no case of its own: 32767 lies beyond the end of a table with fewer
  // records and so falls out here.
  if (index < 0 || index >= table.GetCount() || table.GetAt(index) == nullptr) return kByLayerName;
  const FcLineType* record = table.GetAt(index);
  return record->GetKind() == FcLineType::kKindByLayer ? std::string_view(kByLayerName) : record->GetName();
}

std::int16_t LinetypeIndexOf(const FcGraph* graph, std::string_view name) {
  if (graph == nullptr || EqualsNoCase(name, kByLayerName)) return FcMLineStyle::kByLayerLinetype;
  const FcLinetypeList& table = graph->GetLinetypeList();
  const FcLineType* record = table.FindByName(name);
  // An element stores a place, not a record, so the record found by name is searched for again by
  // pointer. A name the table does not know ends as by layer.
  for (int i = 0; record != nullptr && i < table.GetCount(); ++i) {
    if (table.GetAt(i) == record) return static_cast<std::int16_t>(i);
  }
  return FcMLineStyle::kByLayerLinetype;
}

// A DWG file orders the linetype table as its reader will, which a table
// read from DXF need not follow: the element names its linetype by the
// place the reader will give it.
std::int16_t DwgLinetypeIndex(const FcGraph* graph, std::int16_t index) {
  // The by-layer value is no place in the table and must pass through unchanged.
  if (graph == nullptr || index == FcMLineStyle::kByLayerLinetype) return index;
  return static_cast<std::int16_t>(graph->GetLinetypeList().DwgOrderIndex(index));
}

// The element being read from DXF and which of its groups have come.
struct ElementReading {
  FcMLineElement element;
  bool offsetSeen = false;
  bool colourSeen = false;
  bool linetypeSeen = false;

  bool AnySeen() const { return offsetSeen || colourSeen || linetypeSeen; }
};

}  // namespace

FcMLineStyle::FcMLineStyle() {
  SetDwgType(kDwgType);
  SetRecordName("MLINESTYLE");
}

FcObject* FcMLineStyle::Create() { return new FcMLineStyle(); }

// Copies field by field, so a field added to the class has to be added here as well. Returns null
// when the object cannot be allocated.
FcObject* FcMLineStyle::CloneWhole() const {
  auto* copy = new (std::nothrow) FcMLineStyle();
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->name = name;
  copy->flags = flags;
  copy->fillColour = fillColour;
  copy->startAngle = startAngle;
  copy->endAngle = endAngle;
  copy->description_ = description_;
  copy->elements_ = elements_;
  copy->capacity_ = capacity_;
  return copy;
}

void FcMLineStyle::SetDescription(std::string_view text, int codePage) {
  // The text ends at its first NUL; without one, find gives npos and substr keeps it whole. The
  // cut to the byte limit comes after that.
  description_.assign(WholeCharactersWithin(text.substr(0, text.find('\0')), kMaxDescription, codePage));
}

void FcMLineStyle::GrowElements(int n) {
  // The test is strict, so room is added as soon as the new elements would fill the capacity
  // exactly. Adding one at a time, the capacity is 4 from the first element and becomes 8 with the
  // fourth. A larger n adds n + 4, which covers the request in one step.
  if (GetElementCount() + n < capacity_) return;
  capacity_ += n <= 4 ? 4 : n + 4;
  elements_.reserve(static_cast<std::size_t>(capacity_));
}

void FcMLineStyle::AddElement(std::int16_t colour, std::int16_t linetype, double offset) {
  GrowElements(1);
  elements_.push_back({colour, linetype, offset});
}

bool FcMLineStyle::UsesLinetype(int index) const {
  return std::any_of(elements_.begin(), elements_.end(),
                     [index](const FcMLineElement& element) { return element.linetype == index; });
}

void FcMLineStyle::LinetypeRemovedAt(int index) {
  for (FcMLineElement& element : elements_) {
    // With place 3 removed, an element at 5 moves to 4, while the by-layer value must not slip to
    // 32766. An element at the removed place itself is not moved and would name the record that
    // follows, so ask UsesLinetype before the removal.
    if (element.linetype > index && element.linetype != kByLayerLinetype) --element.linetype;
  }
}

std::vector<FcMLineStyle*> MlineStylesOf(const FcGraph& graph) {
  std::vector<FcMLineStyle*> styles;
  // The cast gives null both for a missing entry and for one that is not a dictionary, and either
  // way the list is empty. The pointers returned still belong to the drawing.
  const auto* dictionary = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"));
  if (dictionary == nullptr) return styles;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    if (auto* style = dynamic_cast<FcMLineStyle*>(dictionary->GetEntry(i).object)) styles.push_back(style);
  }
  return styles;
}

void FcMLineStyle::SetStandard() {
  name = "STANDARD";
  flags = 0;
  description_.clear();
  fillColour = kByLayerColour;
  startAngle = kHalfPi;
  endAngle = kHalfPi;
  AddElement(kByLayerColour, kByLayerLinetype, 0.5);
  AddElement(kByLayerColour, kByLayerLinetype, -0.5);
}

void FcMLineStyle::ClearElements() {
  elements_.clear();
  elements_.shrink_to_fit();
  // The capacity is counted here, not asked of the vector, so it has to go back to 0 together with
  // the storage.
  capacity_ = 0;
}

int FcMLineStyle::WriteDxf(FcFiler& filer) {
  WriteCommonGroupsWithReactors(*this, filer);
  filer.WriteString(100, "AcDbMlineStyle");
  filer.WriteString(2, name.str());
  filer.WriteInt(70, flags);
  filer.WriteString(3, description_);
  // Has to come before group 71: ReadDxf takes a 62 for the fill colour only until it has seen a
  // positive count.
  filer.WriteInt(62, fillColour);
  filer.WriteAngle(51, startAngle);
  filer.WriteAngle(52, endAngle);
  filer.WriteInt(71, GetElementCount());
  for (const FcMLineElement& element : elements_) {
    filer.WriteReal(49, element.offset);
    filer.WriteInt(62, element.colour);
    filer.WriteString(6, LinetypeNameAt(filer.GetGraph(), element.linetype));
  }
  return kFcStatusOk;
}

int FcMLineStyle::ReadDxf(FcFiler& filer) {
  ClearElements();
  if (FcObject::ReadDxf(filer) != kFcStatusOk) return kFcStatusEnd;
  if (!ReadMarkerNoCase(filer, "AcDbMlineStyle")) return kFcStatusEnd;
  // Set again before reading, since a record may leave these groups out and the object may hold
  // values from earlier use.
  fillColour = kByLayerColour;
  startAngle = kHalfPi;
  endAngle = kHalfPi;
  std::int32_t declared = 0;
  bool nameSeen = false;
  bool haveName = false;
  ElementReading current;
  // Stores the element read so far and starts the next one with no group seen and by-layer values,
  // which stand for groups the file leaves out.
  const auto close = [&] {
    AddElement(current.element.colour, current.element.linetype, current.element.offset);
    current = {};
    current.element = {kByLayerColour, kByLayerLinetype, 0.5};
  };
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    const auto value16 = static_cast<std::int16_t>(group.intValue);
    switch (group.type) {
      case 2:
        if (nameSeen) return kFcStatusReadError;
        nameSeen = true;
        name = group.text != nullptr ? group.text : "";
        haveName = !name.empty();
        break;
      case 3:
        SetDescription(group.text != nullptr ? group.text : "", filer.TextCodePage());
        break;
      case 51:
        startAngle = group.realValue;
        break;
      case 52:
        endAngle = group.realValue;
        break;
      case 70:
        flags = value16;
        break;
      case 71:
        declared = group.intValue;
        if (declared <= 0) break;
        // Checked before the room is reserved, so that a damaged count cannot ask for a huge
        // allocation: 10 elements need at least 170 bytes in the rest of the file. The count does
        // not limit the elements; as many are stored as the groups describe.
        if (declared > FileBytesLeft(filer) / kMinDxfElementBytes) return kFcStatusStructure;
        GrowElements(declared);
        break;
      case 62:
        if (declared <= 0) {
          fillColour = value16;
          break;
        }
        // A group that the current element already has begins the next element. In 49, 62, 6, 49
        // the second 49 stores the first element, whichever of the three groups the file puts
        // first.
        if (current.colourSeen) close();
        current.element.colour = value16;
        current.colourSeen = true;
        break;
      case 49:
        if (declared <= 0) return kFcStatusReadError;
        if (current.offsetSeen) close();
        current.element.offset = group.realValue;
        current.offsetSeen = true;
        break;
      case 6:
        if (declared <= 0) return kFcStatusReadError;
        if (current.linetypeSeen) close();
        current.element.linetype = LinetypeIndexOf(filer.GetGraph(), group.text != nullptr ? group.text : "");
        current.linetypeSeen = true;
        break;
      case 1001:
        // ReadXdata reads the 1001 group itself, so it is put back first.
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      case 0:
      case 100:
        // No repeated group follows the last element, so it is stored here. The group that ends
        // the record is put back for the caller.
        if (current.AnySeen()) close();
        filer.UnreadGroup();
        return haveName ? kFcStatusOk : kFcStatusEnd;
      default:
        break;
    }
  }
  return kFcStatusEnd;
}

int FcMLineStyle::WriteDwg(FcFilerDwg& filer) {
  // The record counts elements in one signed byte; a style with more keeps
  // its first 127 there rather than writing a count that reads back wrong.
  const int written = std::min(GetElementCount(), kMaxDwgElements);
  BeginDwgObject(filer);
  if (written < GetElementCount()) {
    filer.NoteCut("The multiline style " + ShownText(filer.GetGraph(), name.str()) + " has " +
                  std::to_string(GetElementCount()) + " elements, more than a DWG file holds: its first " +
                  std::to_string(written) + " were saved.");
  }
  // Stands where ReadDwg looks for the reactor count.
  filer.WriteBitLong(1);
  filer.WriteText(name.str());
  filer.WriteText(description_);
  filer.WriteBitShort(flags);
  filer.WriteBitShort(fillColour);
  filer.WriteBitDouble(startAngle);
  filer.WriteBitDouble(endAngle);
  filer.WriteRawByte(static_cast<std::uint8_t>(written));
  for (int i = 0; i < written; ++i) {
    const FcMLineElement& element = elements_[static_cast<std::size_t>(i)];
    filer.WriteBitDouble(element.offset);
    filer.WriteBitShort(element.colour);
    filer.WriteBitShort(DwgLinetypeIndex(filer.GetGraph(), element.linetype));
  }
  WriteDwgOwnerHandles(*this, filer, FcDictionary::kRelativeOwnerCode);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcMLineStyle::ReadDwg(FcFilerDwg& filer) {
  ClearElements();
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::string text;
  std::uint8_t countByte = 0;
  if (!ReadDwgObjectStart(filer, kDwgType, place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadText(text))
    return kFcStatusReadError;
  name = FcFixedText::Fit(text, filer.TextCodePage());
  if (!filer.ReadText(text) || !filer.ReadBitShort(flags) || !filer.ReadBitShort(fillColour) ||
      !filer.ReadBitDouble(startAngle) || !filer.ReadBitDouble(endAngle) || !filer.ReadRawChar(countByte))
    return kFcStatusReadError;
  // The buffer served for the name first, which was stored before the description was read into
  // it.
  SetDescription(text, filer.TextCodePage());
  // Sign-extended as the count was written; every element takes at least
  // its three 2-bit codes, so a count beyond the record is refused.
  const int count = static_cast<std::int8_t>(countByte);
  if (count < 0 || count * kMinDwgElementBits > RecordBytesLeft(filer, place) * 8) return kFcStatusReadError;
  GrowElements(count);
  for (int i = 0; i < count; ++i) {
    FcMLineElement element;
    if (!filer.ReadBitDouble(element.offset) || !filer.ReadBitShort(element.colour) ||
        !filer.ReadBitShort(element.linetype))
      return kFcStatusReadError;
    AddElement(element.colour, element.linetype, element.offset);
  }
  // The end check compares the record's checksum, so a record whose fields all read can still be
  // refused, by which time the fields here have changed.
  if (!ReadDwgRecordOwnerHandles(filer, place, reactors) || !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  return kFcStatusOk;
}
