/*
 * Writes and reads dimension styles and their table as DXF groups. Most variables travel through
 * shared rows that pair a group code with a member pointer, so one row serves both directions; the
 * codes needing special care are handled in SetDxfValue. Reading a style clears its block and text
 * style bindings, then stores group after group until the next record or subclass marker. Names
 * and handles are kept as found, for ResolveBlocks to match once the drawing is complete.
 */
#include <array>
#include <span>
#include <variant>
#include <utility>

#include "database/dim_style.h"
#include "database/dim_style_fields.h"
#include "core/resbuf.h"
#include "database/object_dxf_groups.h"
#include "database/object_record_parts.h"
#include "database/symbol_list.h"
#include "filers/filer.h"

namespace {

using dim_style_fields::DxfField;
using dim_style_fields::HandleGroup;
using dim_style_fields::kArrowFields;
using dim_style_fields::kHandleGroups;
using dim_style_fields::kLineFields;
using dim_style_fields::kTextFields;
using dim_style_fields::RealField;
using dim_style_fields::ShortField;
using dim_style_fields::TextField;

// The retired fit group, mapped onto DIMATFIT and DIMTMOVE.
constexpr std::int16_t kOldFitGroup = 287;

void WriteFields(FcFiler& filer, const FcDimVars& vars, std::span<const DxfField> fields) {
  for (const DxfField& row : fields) {
    // The row holds a pointer to a member of one of several types; that type selects the kind of
    // group at compile time, so a row cannot be written as the wrong kind.
    std::visit(
        [&](auto field) {
          using Field = decltype(field);
          if constexpr (std::is_same_v<Field, RealField>) {
            filer.WriteReal(row.code, vars.*field);
          } else if constexpr (std::is_same_v<Field, TextField>) {
            filer.WriteString(row.code, (vars.*field).str());
          } else {
            // Shorts and bytes share this branch, both widening to an integer.
            filer.WriteInt(row.code, vars.*field);
          }
        },
        row.field);
  }
}

// Stores the group in the variable of its code; false when no row has it.
bool ReadField(const FcResBuf& group, FcDimVars& vars, std::span<const DxfField> fields) {
  for (const DxfField& row : fields) {
    if (row.code != group.type) continue;
    std::visit(
        [&](auto field) {
          using Field = decltype(field);
          if constexpr (std::is_same_v<Field, RealField>) {
            vars.*field = group.realValue;
          } else if constexpr (std::is_same_v<Field, TextField>) {
            vars.*field = group.text;
          } else if constexpr (std::is_same_v<Field, ShortField>) {
            // The cast keeps the low 16 bits; the byte case below keeps 8, so 257 would be stored
            // as 1. No range is checked here.
            vars.*field = static_cast<std::int16_t>(group.intValue);
          } else {
            vars.*field = static_cast<std::uint8_t>(group.intValue);
          }
        },
        row.field);
    // Tells SetDxfValue to stop searching the remaining tables.
    return true;
  }
  return false;
}

// Files before release 2000 name the arrow blocks instead of pointing at
// them; the names are bound to their blocks once the drawing is read.
struct ArrowNameGroup {
  std::int16_t code;
  TextField text;
};
constexpr std::array kArrowNameGroups = {
    ArrowNameGroup{5, &FcDimVars::dimblk},
    ArrowNameGroup{6, &FcDimVars::dimblk1},
    ArrowNameGroup{7, &FcDimVars::dimblk2},
};

// A file that names the record in a handle group (or leaves the group
// empty) binds it by that name once the drawing is read, as files before
// release 2000 bind their arrows.
void TakeNameOfHandleGroup(FcDimVars& vars, std::int16_t code, std::string_view name) {
  for (const HandleGroup& row : kHandleGroups) {
    // A code outside the table changes nothing, so the caller may pass any group that carries a
    // name.
    if (row.code == code) vars.*row.text = name;
  }
}

void WriteHandleIfSet(FcFiler& filer, std::int16_t code, FcHandle handle) {
  // Leaving the group out stands for "none": ReadDxf clears the handles before its loop, so a
  // missing group reads back as 0.
  if (handle != 0) filer.WriteHandle(code, handle);
}

}  // namespace

int FcDimStyle::WriteDxf(FcFiler& filer) {
  filer.WriteString(0, "DIMSTYLE");
  // The record's own handle uses 105 because group 5 is the name of an arrow block in this table.
  filer.WriteHandle(105, GetHandle());
  WriteExtDictionaryBracket(*this, filer);
  filer.WriteHandle(330, GetOwner() != nullptr ? GetOwner()->GetHandle() : 0);
  filer.WriteString(100, "AcDbSymbolTableRecord");
  filer.WriteString(100, "AcDbDimStyleTableRecord");
  filer.WriteString(2, GetName());
  filer.WriteInt(70, 0);
  WriteFields(filer, *this, kLineFields);
  // With dimsah on, the two ends have their own arrows; otherwise one block serves both. Only the
  // pair or the single handle in force is written: with dimsah 1, a set dimblk1Handle and
  // dimblk2Handle 0, group 343 alone appears.
  if (dimsah != 0) {
    WriteHandleIfSet(filer, 343, dimblk1Handle);
    WriteHandleIfSet(filer, 344, dimblk2Handle);
  } else {
    WriteHandleIfSet(filer, 342, dimblkHandle);
  }
  WriteHandleIfSet(filer, 341, dimldrblkHandle);
  WriteFields(filer, *this, kArrowFields);
  // Unlike the arrows, the text style is written even when its handle is 0.
  filer.WriteHandle(340, dimtxstyHandle);
  WriteFields(filer, *this, kTextFields);
  return kFcStatusOk;
}

// Codes with their own rule come first, then handles, arrow names and finally the plain rows. A
// code found nowhere is ignored, so unknown groups do not fail the record.
void FcDimStyle::SetDxfValue(const FcResBuf& group) {
  switch (group.type) {
    case 70:
      // Only the bit of value 16 counts: 48 marks the style as dependent, 64 does not.
      SetXrefDependent((group.intValue & kXrefDependentFlag) != 0);
      return;
    case 176:
      // Goes through the setter, which refuses colours outside 0..256, instead of being stored
      // directly as a plain row would be.
      SetDimclrd(static_cast<std::int16_t>(group.intValue));
      return;
    case kOldFitGroup:
      SetOldFit(group.intValue);
      return;
    default:
      break;
  }
  for (const HandleGroup& row : kHandleGroups) {
    if (row.code != group.type) continue;
    this->*row.handle = group.handle;
    return;
  }
  for (const ArrowNameGroup& row : kArrowNameGroups) {
    if (row.code != group.type) continue;
    // A group without text gives an empty name, not a null pointer passed on to the field.
    this->*row.text = group.text != nullptr ? group.text : "";
    return;
  }
  if (ReadField(group, *this, kLineFields) || ReadField(group, *this, kArrowFields)) return;
  ReadField(group, *this, kTextFields);
}

int FcDimStyle::ReadDxf(FcFiler& filer) {
  bool olderLayout = false;
  if (!ReadDxfRecordCommon(*this, filer, olderLayout)) return kFcStatusEnd;
  // The older layout has no subclass markers, so they are demanded only from newer files.
  if (!olderLayout &&
      (!ReadMarkerNoCase(filer, "AcDbSymbolTableRecord") || !ReadMarkerNoCase(filer, "AcDbDimStyleTableRecord")))
    return kFcStatusEnd;
  // The style may have started from the drawing's current variables. Without this, an arrow the
  // file leaves out would keep the block of those variables; the other variables do keep their
  // starting values.
  dimblk = dimblk1 = dimblk2 = dimldrblk = dimtxsty = "";
  dimblkHandle = dimblk1Handle = dimblk2Handle = dimldrblkHandle = dimtxstyHandle = 0;
  bool haveName = false;
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 0:
      case 100:
        // The group belongs to whatever follows, so it is put back for the next reader.
        filer.UnreadGroup();
        // Read as from a DWG file: a scale of 0 would size every dimension
        // of the style to nothing.
        if (dimscale == 0.0) dimscale = 1.0;
        return haveName ? kFcStatusOk : kFcStatusEnd;
      case 2:
        SetName(group.text != nullptr ? group.text : "");
        haveName = true;
        break;
      case 1001:
        // ReadXdata needs to see the 1001 group itself, so it is handed back first.
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      default:
        SetDxfValue(group);
        // Follows SetDxfValue, so a handle group that carries a name leaves both the handle it had
        // and the name for later binding.
        if (!filer.HandleGroupName().empty()) TakeNameOfHandleGroup(*this, group.type, filer.HandleGroupName());
        break;
    }
  }
  // Running out of groups means the record was never closed, and it fails even if a name was read.
  return kFcStatusEnd;
}

int FcDimStyleList::WriteDxf(FcFiler& filer) {
  // The callback adds what is particular to this table's head: its marker, the number of styles
  // and their handles, in the order the records follow.
  WriteDxfTableStart(*this, filer, "DIMSTYLE", GetCount(), [this, &filer] {
    filer.WriteString(100, "AcDbDimStyleTable");
    filer.WriteInt(71, GetCount());
    for (int i = 0; i < GetCount(); ++i) filer.WriteHandle(340, GetAt(i)->GetHandle());
  });
  for (int i = 0; i < GetCount(); ++i) {
    FcDimStyle* style = GetAt(i);
    style->WriteDxfRecord(filer);
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDTAB");
  return kFcStatusOk;
}

int FcDimStyleList::ReadDxf(FcFiler& filer) {
  return ReadDxfTable(
      filer, "DIMSTYLE", [this, &filer] { return NewStyleForReading(filer); },
      [](const FcObject& record) {
        const auto& style = static_cast<const FcDimStyle&>(record);
        // Unlike the DWG reader's test, this one also turns down styles that depend on an external
        // reference.
        return !style.GetName().empty() && !style.IsXrefDependent();
      });
}
