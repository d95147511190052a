/*
 * Stores, draws and lists text that carries a tag, flags and a field length, either as an
 * attribute or as an attribute definition, which also has a prompt. The shared base does the file
 * work for both: the text part comes first, then the attribute's own fields. For DXF each class
 * passes its subclass marker and a prompt pointer, null for an attribute; for DWG the definition
 * puts its prompt after the shared fields. Readers and writers of the DWG record must therefore
 * change together.
 */
#include "entities/text/attribute.h"

#include <new>

#include "core/resbuf.h"
#include "database/entity_dxf.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "entities/entity_clone.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

// A string_view must not be built from a null pointer, so a group without text reads as empty.
std::string_view GroupText(const FcResBuf& group) { return group.text != nullptr ? group.text : ""; }

}  // namespace

FcAttributeText::FcAttributeText(const char* recordName, EntityKind kind, DwgObjectType dwgType)
    : FcText(recordName, kind, dwgType) {}

// The prompt is not among these fields; FcAttributeDef copies it itself.
void FcAttributeText::CopyAttributeFields(const FcAttributeText& other) {
  tag_ = other.tag_;
  flags_ = other.flags_;
  fieldLength_ = other.fieldLength_;
}

int FcAttributeText::WriteAttributeDxf(FcFiler& filer, std::string_view marker, const std::string* prompt) {
  const int result = FcText::WriteDxf(filer);
  if (result != kFcStatusOk) return result;
  filer.WriteString(100, marker);
  if (prompt != nullptr) filer.WriteString(3, *prompt);
  filer.WriteString(2, tag_);
  filer.WriteInt(70, flags_);
  // Vertical justification 0 is left out, so on reading, a missing group 74 leaves the value the
  // entity already has.
  if (GetVerticalJustification() != 0) filer.WriteInt(74, GetVerticalJustification());
  return kFcStatusOk;
}

int FcAttributeText::ReadAttributeDxf(FcFiler& filer, std::string_view marker, std::string* prompt) {
  auto readGroup = [this, prompt, &filer](const FcResBuf& group) {
    switch (group.type) {
      case 2:
        SetTag(GroupText(group), filer.TextCodePage());
        break;
      case 3:
        // An attribute passes null here, and a prompt group found in its record is dropped.
        if (prompt != nullptr) {
          const std::string_view text = GroupText(group);
          *prompt = text.substr(0, WholeCharactersLength(text, kMaxAttributeName, filer.TextCodePage()));
        }
        break;
      case 70:
        flags_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 74:
        // Only the low byte counts, taken as signed: 258 gives 2 and 255 gives -1.
        SetVerticalJustification(static_cast<std::int8_t>(group.intValue & 0xFF));
        break;
      default:
        break;
    }
    return kFcStatusOk;
  };
  // The groups of the attribute's subclass; 73 is its field length, which
  // only DWG keeps.
  static constexpr int kAttributeCodes[] = {2, 3, 70, 73, 74};
  // Group 73 is in the list but has no case in readGroup, so its value is ignored.
  return ReadTextDxf(filer, kAttributeCodes, readGroup, marker);
}

void FcAttributeText::WriteAttributeDwg(FcFilerDwg& filer) {
  FcText::WriteDwgData(filer);
  filer.WriteText(tag_);
  filer.WriteBitShort(fieldLength_);
  // The flags take one byte here, so only their low eight bits reach the file, while DXF writes
  // the whole value.
  filer.WriteRawChar(static_cast<std::int8_t>(flags_));
}

int FcAttributeText::ReadAttributeDwg(FcFilerDwg& filer) {
  const int result = FcText::ReadDwgData(filer);
  if (result != kFcStatusOk) return result;
  // The three fields go through locals, so a record that ends among them leaves the old tag,
  // length and flags. The text part has already been read into the entity by then.
  std::string tag;
  std::int16_t length = 0;
  std::uint8_t flags = 0;
  if (!filer.ReadText(tag) || !filer.ReadBitShort(length) || !filer.ReadRawChar(flags)) return kFcStatusReadError;
  SetTag(tag, filer.TextCodePage());
  fieldLength_ = length;
  flags_ = static_cast<std::int8_t>(flags);
  return kFcStatusOk;
}

// Each word brings its own leading space. A constant attribute lists neither Verify nor Preset
// even when those bits are set, so invisible, constant and verify together give " Invisible
// constant". If none of the four bits is set the result is " Normal".
std::string FcAttributeText::FlagsText() const {
  std::string text;
  if ((flags_ & kAttributeInvisible) != 0) text += " Invisible";
  if ((flags_ & kAttributeConstant) != 0) {
    text += " constant";
  } else {
    if ((flags_ & kAttributeVerify) != 0) text += " Verify";
    if ((flags_ & kAttributePreset) != 0) text += " Preset";
  }
  return text.empty() ? " Normal" : text;
}

void FcAttributeText::ListBeforeGeneration() { PrintMessage("  flags\t" + FlagsText()); }

// The attribute is marked as a sub-entity; a definition is not.
FcAttribute::FcAttribute() : FcAttributeText(kRecordName, kEntityAttribute, kDwgType) { SetSubEntity(true); }

FcAttribute::FcAttribute(const FcAttribute& other) : FcAttribute() { Copy(&other); }

FcObject* FcAttribute::Create() { return new (std::nothrow) FcAttribute; }

int FcAttribute::WriteDxf(FcFiler& filer) { return WriteAttributeDxf(filer, kSubclassMarker, nullptr); }

int FcAttribute::ReadDxf(FcFiler& filer) { return ReadAttributeDxf(filer, kSubclassMarker, nullptr); }

bool FcAttribute::Draw(FcDrawSink* sink) {
  if (sink == nullptr) return true;
  const FcGraph* graph = sink->GetContext().graph;
  // Without a drawing, the ATTMODE of a default-constructed FcSystemVar applies.
  const int mode = graph != nullptr ? graph->GetSysVars().attmode : FcSystemVar().attmode;
  // Mode 0 hides every attribute and mode 1 those flagged invisible; with other values, such as 2,
  // the flag is ignored. A hidden attribute still returns true.
  if (mode == 0 || (mode == 1 && (GetFlags() & kAttributeInvisible) != 0)) return true;
  return FcText::Draw(sink);
}

FcEntity* FcAttribute::Clone() const { return new (std::nothrow) FcAttribute(*this); }

void FcAttribute::Copy(const FcEntity* other) {
  FcText::Copy(other);
  // An attribute made from its definition stays an attribute.
  SetRecordName(kRecordName);
  SetDwgType(kDwgType);
  // The cast is to the shared base, so a definition passes on its tag, flags and field length too.
  // A plain text source leaves them unchanged.
  if (const auto* attribute = dynamic_cast<const FcAttributeText*>(other)) CopyAttributeFields(*attribute);
}

FcEntity* FcAttribute::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcAttribute::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcText::CopyFromOtherGraph(other, target);
  if (const auto* attribute = dynamic_cast<const FcAttributeText*>(other)) CopyAttributeFields(*attribute);
}

void FcAttribute::ListContents() {
  const FcGraph* graph = OwnerGraphOf(*this);
  PrintMessage("  value\t" + ShownContents(graph, GetText()));
  PrintMessage("  tag\t" + ShownText(graph, GetTag()));
}

// Adds nothing to the sets and still returns true.
bool FcAttribute::Explode(FcEntitySets&) { return true; }

void FcAttribute::WriteDwgData(FcFilerDwg& filer) { WriteAttributeDwg(filer); }

int FcAttribute::ReadDwgData(FcFilerDwg& filer) { return ReadAttributeDwg(filer); }

FcAttributeDef::FcAttributeDef() : FcAttributeText(kRecordName, kEntityAttributeDef, kDwgType) {}

FcAttributeDef::FcAttributeDef(const FcAttributeDef& other) : FcAttributeDef() { Copy(&other); }

FcObject* FcAttributeDef::Create() { return new (std::nothrow) FcAttributeDef; }

// The prompt's address makes the shared code write group 3, and in ReadDxf store it.
int FcAttributeDef::WriteDxf(FcFiler& filer) { return WriteAttributeDxf(filer, kSubclassMarker, &prompt_); }

int FcAttributeDef::ReadDxf(FcFiler& filer) { return ReadAttributeDxf(filer, kSubclassMarker, &prompt_); }

bool FcAttributeDef::Draw(FcDrawSink* sink) {
  if (sink == nullptr) return true;
  const FcGraph* graph = sink->GetContext().graph;
  // A definition that belongs to a block shows only while that block is the drawing's current one.
  // It is skipped when reached from another block, and the result is still true.
  if (graph != nullptr && GetBlock() != nullptr && GetBlock() != graph->GetCurrentBlock()) return true;
  return FcText::Draw(sink);
}

FcEntity* FcAttributeDef::Clone() const { return new (std::nothrow) FcAttributeDef(*this); }

void FcAttributeDef::Copy(const FcEntity* other) {
  FcText::Copy(other);
  SetRecordName(kRecordName);
  SetDwgType(kDwgType);
  if (const auto* attribute = dynamic_cast<const FcAttributeText*>(other)) CopyAttributeFields(*attribute);
  // Only another definition has a prompt to give; copying from an attribute or a text keeps the
  // present one.
  if (const auto* definition = dynamic_cast<const FcAttributeDef*>(other)) prompt_ = definition->prompt_;
}

FcEntity* FcAttributeDef::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

void FcAttributeDef::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcText::CopyFromOtherGraph(other, target);
  if (const auto* attribute = dynamic_cast<const FcAttributeText*>(other)) CopyAttributeFields(*attribute);
  if (const auto* definition = dynamic_cast<const FcAttributeDef*>(other)) prompt_ = definition->prompt_;
}

void FcAttributeDef::ListContents() {
  const FcGraph* graph = OwnerGraphOf(*this);
  PrintMessage("  default\t" + ShownContents(graph, GetText()));
  PrintMessage("  prompt\t" + ShownContents(graph, prompt_));
  PrintMessage("  tag\t" + ShownText(graph, GetTag()));
}

void FcAttributeDef::WriteDwgData(FcFilerDwg& filer) {
  WriteAttributeDwg(filer);
  filer.WriteText(prompt_);
}

// The prompt comes last, so if the data ends there, an error is returned although the text and the
// shared fields have already been taken over. The old prompt then stays.
int FcAttributeDef::ReadDwgData(FcFilerDwg& filer) {
  const int result = ReadAttributeDwg(filer);
  if (result != kFcStatusOk) return result;
  std::string prompt;
  if (!filer.ReadText(prompt)) return kFcStatusReadError;
  SetPrompt(prompt, filer.TextCodePage());
  return kFcStatusOk;
}
