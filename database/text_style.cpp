/*
 * Reads, writes and copies text styles and keeps the table that owns them. When a table is read,
 * it first forgets its earlier font lookups, then has MakeStyle build each record, lets the record
 * read itself, and uses KeepStyle to decide whether it stays. A record gathers its font names
 * while reading and resolves them last, through the lookups its table shares, so styles naming the
 * same font need not search again. Shape files have no name, so the code that matches or filters
 * styles treats them apart.
 */
#include "database/text_style.h"

#include <new>

#include "core/paths.h"
#include "core/point2d.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/graph.h"
#include "database/ext_dictionary_dwg.h"
#include "database/name_cut.h"
#include "database/object_record_parts.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// The height written to DWG for a style without a fixed height.
constexpr double kDwgDefaultLastHeight = 2.5;

// A record names a shape font without its extension, which a reader puts
// back; a name that would then seem to have an extension of its own
// ("GOST 2.303-68") keeps it.
std::string_view DwgFontName(std::string_view font) {
  if (!EqualsNoCase(PathExtension(font), ".shx")) return font;
  // The 4 is the length of ".shx", which the test above has just confirmed. "txt.shx" gives "txt",
  // which has no extension and is returned; "a.b.shx" gives "a.b", which seems to end in ".b", so
  // the full name is returned. Either result is a view into the caller's string.
  const std::string_view stem = font.substr(0, font.size() - 4);
  return PathExtension(stem).empty() ? stem : font;
}

}  // namespace

FcTextStyle::FcTextStyle() {
  SetRecordName("STYLE");
  SetDwgType(kDwgType);
  SetFontFile(kDefaultShxFontName);
}

FcTextStyle::FcTextStyle(FcTextStyleList* table) {
  SetRecordName("STYLE");
  SetDwgType(kDwgType);
  SetOwner(table);
  // The owner has to be set before this call, since the lookup reaches the drawing's found fonts
  // through the owning table.
  TakeFontFile(kDefaultShxFontName, Lookups::kKeep);
}

// The flag is set before the body runs, so SetName and NoteHandleChanged already know that no
// table has to be told. No font is chosen here; CopyFrom brings the source's.
FcTextStyle::FcTextStyle(WorkCopyTag) : workCopy_(true) {
  SetRecordName("STYLE");
  SetDwgType(kDwgType);
}

FcObject* FcTextStyle::Create() { return new (std::nothrow) FcTextStyle(); }

std::unique_ptr<FcTextStyle> FcTextStyle::MakeWorkCopy(const FcTextStyle& source) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<FcTextStyle> copy(new FcTextStyle(WorkCopyTag{}));
  // Owner first: the copying below sets fonts and a name, and both depend on the drawing the style
  // belongs to.
  copy->SetOwner(source.GetOwner());
  copy->CopyFrom(source);
  return copy;
}

void FcTextStyle::SetName(std::string_view name) {
  name_ = CutName(name, kMaxName, RecordNamesCodePage(*this));
  // The table holds no work copy, and texts drawing at once make theirs.
  if (!workCopy_) NoteRecordRenamed(*this);
}

void FcTextStyle::CopyFrom(const FcTextStyle& source) {
  FcObject::Copy(source);
  // The font setters run before the face, scale and slots are copied. Resolving a file can itself
  // make the style a TrueType style, and in the other order that would overwrite the face taken
  // from the source.
  SetFontFile(source.fontFile_);
  if (!EqualsNoCase(bigFontFile_, source.bigFontFile_)) SetBigFontFile(source.bigFontFile_);
  // The same font file resolves to the same fonts; a work copy switched to
  // another face carries that face.
  faceName_ = source.faceName_;
  trueTypeScale_ = source.trueTypeScale_;
  font_ = source.font_;
  bigFont_ = source.bigFont_;
  generationFlags_ = source.generationFlags_;
  standardFlags_ = source.standardFlags_;
  // SetName is used instead of a plain assignment so that the table learns of the new name. The
  // unreferenced mark and the work copy flag are not copied, as they belong to this object and not
  // to its look.
  SetName(source.name_);
  lastHeight_ = source.lastHeight_;
  obliqueAngle_ = source.obliqueAngle_;
  fixedHeight_ = source.fixedHeight_;
  widthFactor_ = source.widthFactor_;
  bold_ = source.bold_;
  italic_ = source.italic_;
}

int FcTextStyle::WriteDxf(FcFiler& filer) {
  WriteDxfRecordStart(*this, filer, "AcDbTextStyleTableRecord", name_);
  // Of the flags read from a file only the shape-file and vertical ones
  // describe the style; the others tell where the record came from.
  filer.WriteInt(70, standardFlags_ & (kShapeFile | kVertical));
  filer.WriteReal(40, fixedHeight_);
  filer.WriteReal(41, widthFactor_);
  filer.WriteAngle(50, obliqueAngle_);
  filer.WriteInt(71, generationFlags_);
  // The name goes out with its extension, while WriteDwg shortens it through DwgFontName.
  filer.WriteString(3, fontFile_);
  if (!bigFontFile_.empty()) filer.WriteString(4, bigFontFile_);
  return kFcStatusOk;
}

int FcTextStyle::ReadDxf(FcFiler& filer) {
  bool olderLayout = false;
  if (!ReadDxfRecordCommon(*this, filer, olderLayout)) return kFcStatusEnd;
  // A record in the older layout carries no subclass markers, so they are asked for only in the
  // newer one.
  if (!olderLayout &&
      (!ReadMarkerNoCase(filer, "AcDbSymbolTableRecord") || !ReadMarkerNoCase(filer, "AcDbTextStyleTableRecord")))
    return kFcStatusEnd;
  bool haveName = false;
  // Both font names wait here until the groups are read, so their order in the file does not
  // matter.
  std::string font;
  std::string bigFont;
  const int read = ReadDxfGroupsWithXdata(*this, filer, [&](const FcResBuf& group) {
    switch (group.type) {
      case 2:
        SetName(TextOf(group));
        haveName = true;
        break;
      case 3:
        font = TextOf(group);
        break;
      case 4:
        bigFont = TextOf(group);
        break;
      case 40:
        fixedHeight_ = group.realValue;
        break;
      case 41:
        widthFactor_ = group.realValue;
        break;
      case 50:
        obliqueAngle_ = group.realValue;
        break;
      case 70:
        // Takes the flags whole, including the external reference bit that KeepStyle tests later.
        standardFlags_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 71:
        generationFlags_ = static_cast<std::int16_t>(group.intValue);
        break;
      default:
        break;
    }
    return kFcStatusOk;
  });
  if (read != kFcStatusOk) return read;
  if (!haveName) return kFcStatusEnd;
  // Reached only by a complete record with a name, so a rejected one causes no search for the font
  // it names.
  TakeFontFile(font, Lookups::kKeep);
  if (!bigFont.empty()) TakeBigFontFile(bigFont, Lookups::kKeep);
  return kFcStatusOk;
}

int FcTextStyle::WriteDwg(FcFilerDwg& filer) {
  WriteDwgRecordStart(*this, filer, name_, unreferenced_ == 0);
  filer.WriteBit(IsShapeFile() ? 1 : 0);
  filer.WriteBit(IsVertical() ? 1 : 0);
  filer.WriteBitDouble(fixedHeight_);
  filer.WriteBitDouble(widthFactor_);
  filer.WriteBitDouble(obliqueAngle_);
  filer.WriteRawChar(static_cast<std::int8_t>(generationFlags_ & 0xFF));
  // The last height repeats the fixed height when there is one: 5 writes 5, while 0 writes 2.5.
  // ReadDwg reads the value only to get past it.
  filer.WriteBitDouble(fixedHeight_ > 0.0 ? fixedHeight_ : kDwgDefaultLastHeight);
  filer.WriteText(DwgFontName(fontFile_));
  filer.WriteText(bigFontFile_);
  WriteDwgRecordEnd(*this, filer, 0);
  return kFcStatusOk;
}

int FcTextStyle::ReadDwg(FcFilerDwg& filer) {
  FcDwgRecordStart start;
  if (!ReadDwgNamedRecordStart(*this, filer, start) || start.place.size <= 0) return kFcStatusReadError;
  // The remaining fields stay unread and keep their starting values. That is no failure, because
  // KeepStyle drops the record.
  if (start.xrefDependent) return kFcStatusOk;
  std::uint8_t vertical = 0;
  std::uint8_t shapeFile = 0;
  std::uint8_t generation = 0;
  double ignoredHeight = 0.0;
  std::string font;
  std::string bigFont;
  FcHandle xrefBlock = 0;
  // The reads must follow the order in which WriteDwg writes. The chain stops at the first
  // failure, leaving the fields read so far changed.
  if (!filer.ReadBit(shapeFile) || !filer.ReadBit(vertical) || !filer.ReadBitDouble(fixedHeight_) ||
      !filer.ReadBitDouble(widthFactor_) || !filer.ReadBitDouble(obliqueAngle_) || !filer.ReadRawChar(generation) ||
      !filer.ReadBitDouble(ignoredHeight) || !filer.ReadText(font) || !filer.ReadText(bigFont) ||
      !ReadDwgRecordOwnerHandles(filer, start.place, start.reactors, this) || !filer.ReadHandleRef(xrefBlock, 0) ||
      !ReadDwgObjectEnd(filer, start.place))
    return kFcStatusReadError;
  // The byte is taken as signed: 0x86 becomes -122, and WriteDwg's mask turns it back into 0x86.
  generationFlags_ = static_cast<std::int8_t>(generation);
  SetVertical(vertical != 0);
  if (shapeFile != 0) standardFlags_ = static_cast<std::int16_t>(standardFlags_ | kShapeFile);
  TakeFontFile(font, Lookups::kKeep);
  TakeBigFontFile(bigFont, Lookups::kKeep);
  return kFcStatusOk;
}

FcTextStyleList::FcTextStyleList() : FcSymbolList(kDwgType, 16, GrowthRule::kBeforeFull) { SetRecordName("STYLE"); }

FcTextStyle* FcTextStyleList::FindLike(const FcTextStyle& style) const {
  if (!style.IsShapeFile()) return Find(style.GetName());
  for (int i = 0; i < GetCount(); ++i) {
    // Both tests are needed, since an ordinary style may use the same font file as a shape file.
    if (GetAt(i)->IsShapeFile() && EqualsNoCase(GetAt(i)->GetFontFile(), style.GetFontFile())) return GetAt(i);
  }
  return nullptr;
}

FcGraph* FcTextStyleList::GetGraph() const { return dynamic_cast<FcGraph*>(GetOwner()); }

std::string_view FcTextStyleList::RecordName(const FcObject& record) const {
  return static_cast<const FcTextStyle&>(record).GetName();
}

void FcTextStyleList::RenameRecord(FcObject& record, std::string_view name) {
  static_cast<FcTextStyle&>(record).SetName(name);
}

void FcTextStyleList::Add(std::unique_ptr<FcTextStyle> style) {
  if (style == nullptr) return;
  AppendRecord(std::move(style));
}

FcTextStyle* FcTextStyleList::CreateStyle() {
  std::unique_ptr<FcTextStyle> style(new (std::nothrow) FcTextStyle());
  if (style == nullptr) return nullptr;
  return static_cast<FcTextStyle*>(AppendRecord(std::move(style)));
}

void FcTextStyleList::RemoveByName(std::string_view name) { RemoveFirstNamed(name); }

void FcTextStyleList::RemoveByHandle(FcHandle handle) { RemoveFirstWithHandle(handle); }

void FcTextStyleList::ClearReferenceMarks() {
  // Nameless shape files are marked too; "standard", in any case, has its mark cleared.
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->SetUnreferenced(!EqualsNoCase(GetAt(i)->GetName(), "standard"));
}

int FcTextStyleList::WriteDxf(FcFiler& filer) {
  WriteDxfTable(filer, "STYLE");
  return kFcStatusOk;
}

namespace {

std::unique_ptr<FcObject> MakeStyle(FcTextStyleList* table) {
  return std::unique_ptr<FcTextStyle>(new (std::nothrow) FcTextStyle(table));
}

// An external reference's record is dropped even when it has a name or is a shape file.
bool KeepStyle(const FcObject& record) {
  const auto& style = static_cast<const FcTextStyle&>(record);
  // A shape file has no name; complex linetypes draw their shapes from it.
  return (!style.GetName().empty() || style.IsShapeFile()) && !style.IsXrefDependent();
}

}  // namespace

int FcTextStyleList::ReadDxf(FcFiler& filer) {
  // The read looks for each font its styles name once, afresh.
  GetFontLookups().Forget();
  return ReadDxfTable(
      filer, "STYLE", [this] { return MakeStyle(this); }, KeepStyle);
}

int FcTextStyleList::ReadDwg(FcFilerDwg& filer) {
  GetFontLookups().Forget();
  // Earlier styles are deleted here, so pointers to them end with this call, even if the read then
  // fails.
  RemoveAll();
  if (const FcGraph* graph = filer.GetGraph()) {
    if (const FcHandle control = graph->GetSysVars().HeaderHandles.textStyleControl) SetHandle(control);
  }
  FcDwgRecordPlace place;
  int count = 0;
  std::vector<FcHandle> handles;
  // The control object is read to its end and its handles collected before the first style is
  // read.
  if (!ReadDwgControlStart(*this, filer, kDwgType, place, count) || place.size <= 0 ||
      !ReadDwgEntryHandles(filer, place, count, EntryRule::kOwnedOrNonZero, "STYLE", handles) || !ReadDwgObjectEnd(filer, place))
    return kFcStatusReadError;
  AttachDwgExtDictionary(*this, filer);
  Grow(static_cast<int>(handles.size()));
  return ReadDwgRecords(
      filer, handles, [this] { return MakeStyle(this); }, KeepStyle);
}
