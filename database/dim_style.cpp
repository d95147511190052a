/*
 * Answers what value a dimension variable has, and keeps the blocks and text style a dimension
 * style refers to in step with the drawing. A getter looks in the override list first and falls
 * back to the style's own field when the code is absent or its value is of the wrong kind.
 * References are held as a name and a handle together; setters look up the name in the graph's
 * lists, while ResolveBlocks tries the handle first and then the name. The list class hands its
 * graph to a style before defaults are set, because those look-ups need it.
 */
#include "database/dim_style.h"

#include <new>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "filers/filer.h"

namespace {

// The integer item that names a variable in an override list.
constexpr int kOverrideCodeGroup = 1070;

// Extended data has several codes for one kind of value: 1040 to 1042 are all reals, and 1070 and
// 1071 are the short and the long integer. Each is accepted, so the width an override was stored
// in does not matter.
bool IsOfKind(const FcResBuf& item, FcDimStyle::ValueKind kind) {
  switch (kind) {
    case FcDimStyle::ValueKind::kReal:
      return item.type >= 1040 && item.type <= 1042;
    case FcDimStyle::ValueKind::kInteger:
      return item.type == 1070 || item.type == 1071;
    case FcDimStyle::ValueKind::kText:
      return item.type == 1000;
    case FcDimStyle::ValueKind::kHandle:
      return item.type == 1005;
  }
  return false;
}

}  // namespace

FcDimStyle::FcDimStyle() {
  SetRecordName("DIMSTYLE");
  SetDwgType(kDwgType);
}

FcObject* FcDimStyle::Create() { return new (std::nothrow) FcDimStyle(); }

void FcDimStyle::SetName(std::string_view name) {
  name_ = name;
  NoteRecordRenamed(*this);
}

// Reads the list as pairs of code and value, starting at the first 1070 item; whatever stands
// before it is passed over. With the items 1070:271, 1070:3, 1070:40, 1040:2.5 a search for 40
// compares 271, then 40, and returns the item with 2.5.
const FcResBuf* FcDimStyle::FindOverride(int groupCode) const {
  const FcResBuf* item = overrides_;
  while (item != nullptr && item->type != kOverrideCodeGroup) item = item->next;
  // A code at the very end has no value to give, so it ends the search instead of matching.
  while (item != nullptr && item->next != nullptr) {
    if (item->intValue == groupCode) return item->next;
    // Stepping over the value keeps an integer value from being taken for a code: in the list
    // above, a search for 3 finds nothing.
    item = item->next->next;
  }
  return nullptr;
}

// A value of the wrong kind counts as no override, so callers never read a member of the item that
// its type does not fill.
const FcResBuf* FcDimStyle::FindOverride(int groupCode, ValueKind kind) const {
  const FcResBuf* value = FindOverride(groupCode);
  return value != nullptr && IsOfKind(*value, kind) ? value : nullptr;
}

double FcDimStyle::EffectiveReal(int groupCode, double own) const {
  const FcResBuf* value = FindOverride(groupCode, ValueKind::kReal);
  return value != nullptr ? value->realValue : own;
}

std::int16_t FcDimStyle::EffectiveShort(int groupCode, std::int16_t own) const {
  const FcResBuf* value = FindOverride(groupCode, ValueKind::kInteger);
  return value != nullptr ? static_cast<std::int16_t>(value->intValue) : own;
}

std::uint8_t FcDimStyle::EffectiveByte(int groupCode, std::uint8_t own) const {
  const FcResBuf* value = FindOverride(groupCode, ValueKind::kInteger);
  return value != nullptr ? static_cast<std::uint8_t>(value->intValue) : own;
}

std::string FcDimStyle::EffectiveText(int groupCode, const std::string& own) const {
  const FcResBuf* value = FindOverride(groupCode, ValueKind::kText);
  if (value == nullptr) return own;
  // An override without text is still an override: it gives the empty text and hides the style's
  // own.
  return value->text != nullptr ? value->text : "";
}

// In this getter and those below, the number is the code searched for in the override list, and
// the second argument is the answer when no usable override exists. A wrong number would quietly
// give the style's own value or another variable's override.
std::int16_t FcDimStyle::GetDimClrd() const { return EffectiveShort(176, dimclrd); }
double FcDimStyle::GetDimAsz() const { return EffectiveReal(41, dimasz); }
double FcDimStyle::GetDimCen() const { return EffectiveReal(141, dimcen); }
double FcDimStyle::GetDimScale() const { return EffectiveReal(40, dimscale); }

FcHandle FcDimStyle::GetDimTxSty() const {
  const FcResBuf* value = FindOverride(340, ValueKind::kHandle);
  // An override handle of 0 also wins over the style's own handle; only a missing or mistyped item
  // falls back.
  return value != nullptr ? value->handle : dimtxstyHandle;
}

std::int16_t FcDimStyle::GetDimClrt() const { return EffectiveShort(178, dimclrt); }
double FcDimStyle::GetDimTxt() const { return EffectiveReal(140, dimtxt); }
double FcDimStyle::GetDimgap() const { return EffectiveReal(147, dimgap); }
std::uint8_t FcDimStyle::GetDimtad() const { return EffectiveByte(77, dimtad); }
std::uint8_t FcDimStyle::GetDimsd1() const { return EffectiveByte(281, dimsd1); }
std::uint8_t FcDimStyle::GetDimsd2() const { return EffectiveByte(282, dimsd2); }
std::int16_t FcDimStyle::GetDimatfit() const { return EffectiveShort(289, dimatfit); }
std::uint8_t FcDimStyle::GetDimjust() const { return EffectiveByte(280, dimjust); }
std::int16_t FcDimStyle::GetDimtmove() const { return EffectiveShort(279, dimtmove); }
double FcDimStyle::GetDimexe() const { return EffectiveReal(44, dimexe); }
double FcDimStyle::GetDimexo() const { return EffectiveReal(42, dimexo); }
std::int16_t FcDimStyle::GetDimclre() const { return EffectiveShort(177, dimclre); }
std::uint8_t FcDimStyle::GetDimse1() const { return EffectiveByte(75, dimse1); }
std::uint8_t FcDimStyle::GetDimse2() const { return EffectiveByte(76, dimse2); }

// Texts are returned as copies, so a caller's text outlives a change to the override list or to
// the field.
std::string FcDimStyle::GetDimpost() const { return EffectiveText(3, dimpost.str()); }
std::string FcDimStyle::GetDimapost() const { return EffectiveText(4, dimapost.str()); }

std::uint8_t FcDimStyle::GetDimtol() const { return EffectiveByte(71, dimtol); }
std::uint8_t FcDimStyle::GetDimalt() const { return EffectiveByte(170, dimalt); }
std::int16_t FcDimStyle::GetDimfrac() const { return EffectiveShort(276, dimfrac); }
double FcDimStyle::GetDimtfac() const { return EffectiveReal(146, dimtfac); }
std::uint8_t FcDimStyle::GetDimtolj() const { return EffectiveByte(283, dimtolj); }
std::int16_t FcDimStyle::GetDimLunit() const { return EffectiveShort(277, dimlunit); }
std::int16_t FcDimStyle::GetDimDec() const { return EffectiveShort(271, dimdec); }
double FcDimStyle::GetDimDli() const { return EffectiveReal(43, dimdli); }
double FcDimStyle::GetDimlfac() const { return EffectiveReal(144, dimlfac); }
double FcDimStyle::GetDimrnd() const { return EffectiveReal(45, dimrnd); }
std::int16_t FcDimStyle::GetDimzin() const { return EffectiveShort(78, dimzin); }
std::int16_t FcDimStyle::GetDimdsep() const { return EffectiveShort(278, dimdsep); }
std::int16_t FcDimStyle::GetDimaunit() const { return EffectiveShort(275, dimaunit); }
std::int16_t FcDimStyle::GetDimadec() const { return EffectiveShort(179, dimadec); }
std::int16_t FcDimStyle::GetDimazin() const { return EffectiveShort(79, dimazin); }
std::int16_t FcDimStyle::GetDimaltu() const { return EffectiveShort(273, dimaltu); }
std::uint8_t FcDimStyle::GetDimaltd() const { return EffectiveByte(171, dimaltd); }
double FcDimStyle::GetDimaltf() const { return EffectiveReal(143, dimaltf); }
double FcDimStyle::GetDimaltrnd() const { return EffectiveReal(148, dimaltrnd); }
std::int16_t FcDimStyle::GetDimaltz() const { return EffectiveShort(285, dimaltz); }
std::uint8_t FcDimStyle::GetDimlim() const { return EffectiveByte(72, dimlim); }
std::int16_t FcDimStyle::GetDimtdec() const { return EffectiveShort(272, dimtdec); }
double FcDimStyle::GetDimtp() const { return EffectiveReal(47, dimtp); }
double FcDimStyle::GetDimtm() const { return EffectiveReal(48, dimtm); }
std::uint8_t FcDimStyle::GetDimtzin() const { return EffectiveByte(284, dimtzin); }
std::int16_t FcDimStyle::GetDimalttd() const { return EffectiveShort(274, dimalttd); }
std::uint8_t FcDimStyle::GetDimalttz() const { return EffectiveByte(286, dimalttz); }

// An unknown name, or a style without a graph, leaves the present text style alone; BindBlock
// clears its fields in that case. The name stored is the record's own spelling, not the caller's.
void FcDimStyle::SetTextStyle(std::string_view name) {
  if (graph_ == nullptr) return;
  const FcTextStyle* style = graph_->GetTextStyleList().Find(name);
  if (style == nullptr) return;
  dimtxsty = style->GetName();
  dimtxstyHandle = style->GetHandle();
}

// Sets the name and the handle together, so the two cannot disagree. An empty name, an unknown
// block or a missing graph gives an empty name and handle 0, which stands for no block.
void FcDimStyle::BindBlock(std::string_view name, FcFixedText& field, FcHandle& handle) {
  const FcBlock* block = graph_ != nullptr && !name.empty() ? graph_->GetBlockList().FindByName(name) : nullptr;
  field = block != nullptr ? std::string_view(block->GetName()) : std::string_view();
  handle = block != nullptr ? block->GetHandle() : 0;
}

void FcDimStyle::SetDimblk(std::string_view name) { BindBlock(name, dimblk, dimblkHandle); }
void FcDimStyle::SetDimblk1(std::string_view name) { BindBlock(name, dimblk1, dimblk1Handle); }
void FcDimStyle::SetDimblk2(std::string_view name) { BindBlock(name, dimblk2, dimblk2Handle); }
void FcDimStyle::SetDimldrblk(std::string_view name) { BindBlock(name, dimldrblk, dimldrblkHandle); }

void FcDimStyle::SetDimclrd(std::int16_t colour) {
  // The range is that of colour indices, from 0 for by block to 256 for by layer. Any other value
  // leaves the colour as it was.
  if (colour >= 0 && colour <= 256) dimclrd = colour;
}

void FcDimStyle::SetDefaults() {
  // Assigning through the base class resets the variables alone and leaves the other members of
  // the style untouched.
  static_cast<FcDimVars&>(*this) = FcDimVars();
  SetDimblk("");
  SetDimblk1("");
  SetDimblk2("");
  SetDimldrblk("");
  // This needs the graph to be set already and to hold a style of that name; otherwise the text
  // style stays as the fresh FcDimVars has it.
  SetTextStyle("standard");
}

void FcDimStyle::SetIso25Defaults() {
  // Variables not listed below keep the general defaults, so this call must come first.
  SetDefaults();
  dimdli = 3.75;
  dimexe = 1.25;
  dimasz = 2.5;
  dimcen = 2.5;
  dimtxt = 2.5;
  dimgap = 0.625;
  dimtad = 1;
  dimtoh = 0;
  dimtih = 0;
  dimtofl = 1;
  dimlunit = 2;
  dimzin = 8;
  dimaltu = 2;
  dimaltd = 4;
  // The alternate units are inches for a drawing in millimetres: the factor is about 0.03937, and
  // 50.8 becomes 2.
  dimaltf = 1.0 / 25.4;
  dimalttd = 4;
}

// Takes the other style's variables but finds blocks and text style by name in this style's own
// graph, since a handle from another drawing would name some other object here.
void FcDimStyle::CopyVariables(const FcDimStyle& other) {
  FcObject::Copy(other);
  // The assignment below overwrites these two with the other style's. They are kept aside and put
  // back because SetTextStyle changes nothing when this drawing lacks the named style, and the
  // other's handle would then remain.
  const FcFixedText ownTextStyle = dimtxsty;
  const FcHandle ownTextStyleHandle = dimtxstyHandle;
  static_cast<FcDimVars&>(*this) = other;
  // Each call replaces the handle just copied with that of the block of the same name here, or
  // clears both when there is none.
  SetDimblk(other.dimblk.str());
  SetDimblk1(other.dimblk1.str());
  SetDimblk2(other.dimblk2.str());
  SetDimldrblk(other.dimldrblk.str());
  dimtxsty = ownTextStyle;
  dimtxstyHandle = ownTextStyleHandle;
  SetTextStyle(other.dimtxsty.str());
}

// Only ever lifts the unreferenced mark. Marks from an earlier pass have to be set again
// beforehand for the result to show what is in use now.
void FcDimStyle::MarkBlocksReferenced() {
  if (graph_ == nullptr) return;
  // Handle 0 is an unset arrow; looking it up would pass over every block
  // of the drawing, once per dimension saved.
  for (const FcHandle handle : {dimblkHandle, dimblk1Handle, dimblk2Handle, dimldrblkHandle}) {
    if (handle == 0) continue;
    if (FcBlock* block = graph_->GetBlockList().FindByHandle(handle)) block->SetUnreferenced(false);
  }
  // An override may replace the text style without changing the style's own field, so both the
  // recorded one and the effective one are kept in use.
  for (const FcHandle handle : {dimtxstyHandle, GetDimTxSty()}) {
    if (FcTextStyle* style = graph_->GetTextStyleList().FindByHandle(handle)) style->SetUnreferenced(false);
  }
}

// The handle decides when it finds a block, and the name is then refreshed from that block, so a
// stale name is corrected.
void FcDimStyle::ResolveBlock(FcFixedText& field, FcHandle& handle) {
  const FcBlock* block = graph_ != nullptr ? graph_->GetBlockList().FindByHandle(handle) : nullptr;
  if (block != nullptr) {
    field = block->GetName();
    return;
  }
  // With no block under the handle, the name is the second chance; failing that too, BindBlock
  // clears both.
  BindBlock(field.str(), field, handle);
}

// The text style is sought by handle, then by name, then as "standard". If that is not in the
// drawing either, the recorded name and handle remain.
void FcDimStyle::ResolveBlocks() {
  ResolveBlock(dimblk, dimblkHandle);
  ResolveBlock(dimblk1, dimblk1Handle);
  ResolveBlock(dimblk2, dimblk2Handle);
  ResolveBlock(dimldrblk, dimldrblkHandle);
  const FcTextStyleList* styles = graph_ != nullptr ? &graph_->GetTextStyleList() : nullptr;
  // Handle 0 means none was recorded, so the search goes straight to the name.
  const FcTextStyle* byHandle =
      styles != nullptr && dimtxstyHandle != 0 ? styles->FindByHandle(dimtxstyHandle) : nullptr;
  if (byHandle != nullptr) {
    dimtxsty = byHandle->GetName();
    return;
  }
  const FcTextStyle* byName = styles != nullptr && !dimtxsty.empty() ? styles->Find(dimtxsty.str()) : nullptr;
  if (byName != nullptr) {
    // Named in another case, the style is still written as its record
    // spells it, from the first save on.
    dimtxsty = byName->GetName();
    dimtxstyHandle = byName->GetHandle();
    return;
  }
  SetTextStyle("standard");
}

// Splits the single older fit value into the two variables that replace it. Each row holds
// dimatfit and then dimtmove: a fit of 4 gives 3 and 1.
void FcDimStyle::SetOldFit(int fit) {
  static constexpr std::int16_t kFitToAtfitAndMove[6][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
  // This must precede the table access, which has rows for 0 to 5 only. Other values change
  // neither variable.
  if (fit < 0 || fit > 5) return;
  dimatfit = kFitToAtfitAndMove[fit][0];
  dimtmove = kFitToAtfitAndMove[fit][1];
}

FcDimStyleList::FcDimStyleList() : FcSymbolList(kDwgType, 8, GrowthRule::kBeforeFull) { SetRecordName("DIMSTYLE"); }

std::string_view FcDimStyleList::RecordName(const FcObject& record) const {
  // The cast is unchecked, so nothing but dimension styles may be put into this list.
  return static_cast<const FcDimStyle&>(record).GetName();
}

void FcDimStyleList::RenameRecord(FcObject& record, std::string_view name) {
  // Going through SetName rather than the field makes sure NoteRecordRenamed is called.
  static_cast<FcDimStyle&>(record).SetName(name);
}

// The list takes over the style, and a null one is ignored. The style gets the list's graph even
// if it had another before.
void FcDimStyleList::Add(std::unique_ptr<FcDimStyle> style) {
  if (style == nullptr) return;
  style->SetGraph(graph_);
  AppendRecord(std::move(style));
}

FcDimStyle* FcDimStyleList::AddNew() {
  std::unique_ptr<FcDimStyle> style(new (std::nothrow) FcDimStyle());
  if (style == nullptr) return nullptr;
  // The graph has to be in place before SetDefaults, which otherwise could not find the "standard"
  // text style.
  style->SetGraph(graph_);
  style->SetDefaults();
  // The plain pointer is taken while the style is still held here, as the move empties the
  // unique_ptr. The list owns the style; the caller only borrows it, and gets null when memory ran
  // out.
  FcDimStyle* added = style.get();
  Add(std::move(style));
  return added;
}

// Takes out the first style with the handle and passes it to the caller, or gives null when there
// is none.
std::unique_ptr<FcDimStyle> FcDimStyleList::RemoveByHandle(FcHandle handle) {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetAt(i)->GetHandle() != handle) continue;
    // The current style is forgotten before it leaves the list, so current_ does not point at an
    // object the caller may delete.
    if (current_ == GetAt(i)) current_ = nullptr;
    std::unique_ptr<FcObject> taken = TakeRecordAt(i);
    // The style no longer belongs to this list, so its link back is cut before it is handed over.
    taken->SetOwner(nullptr);
    return std::unique_ptr<FcDimStyle>(static_cast<FcDimStyle*>(taken.release()));
  }
  return nullptr;
}

void FcDimStyleList::RemoveAll() {
  // Cleared before the base class empties the list, so current_ is not left pointing at a removed
  // style.
  current_ = nullptr;
  FcSymbolList::RemoveAll();
}

// The result is the number of styles visited, not of those that changed.
int FcDimStyleList::ResolveBlockNames() {
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->ResolveBlocks();
  return GetCount();
}

// Starts a new round of marking: every style counts as unreferenced until something marks it. A
// style that is alone in the list is marked as referenced at once, so it does not depend on being
// used.
void FcDimStyleList::ClearReferenceMarks() {
  const bool single = GetCount() == 1;
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->SetUnreferenced(!single);
}

// The style is returned without being added to the list, though the list is already its owner; the
// caller holds it until then.
std::unique_ptr<FcDimStyle> FcDimStyleList::NewStyleForReading(FcFiler& filer) {
  std::unique_ptr<FcDimStyle> style(new (std::nothrow) FcDimStyle());
  if (style == nullptr) return nullptr;
  // A list that has no graph yet borrows the one the filer reads into.
  FcGraph* graph = graph_ != nullptr ? graph_ : filer.GetGraph();
  style->SetOwner(this);
  style->SetGraph(graph);
  // Without any graph the style keeps the values it was constructed with.
  if (graph != nullptr) style->CopyFromSysVars(graph->GetSysVars());
  return style;
}
