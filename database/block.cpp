#include "database/block.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/by_block_scope.h"
#include "database/dictionary.h"
#include "database/dwg_entity_prefetch.h"
#include "database/ext_dictionary_dwg.h"
#include "database/fixed_text.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layer_handle_drops.h"
#include "filers/numbered_name.h"
#include "database/object_factory.h"
#include "database/retired_records.h"
#include "database/section_end.h"
#include "database/sort_ents_table.h"
#include "database/symbol_list.h"
#include "database/block_markers.h"
#include "database/block_cycles.h"
#include "database/layer_join.h"
#include "filers/file_object.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

constexpr std::string_view kModelSpace = "*Model_Space";
constexpr std::string_view kPaperSpace = "*Paper_Space";
constexpr std::string_view kSortEnts = "ACAD_SORTENTS";
constexpr std::int32_t kExternalFlags = kBlockExternal | kBlockOverlaid | kBlockXrefDependent;
// The fewest bytes a BLOCK_RECORD entry takes in a DXF file; bounds the
// room reserved for a count read from the file.
constexpr std::int64_t kSmallestDxfRecord = 16;

// The objects of a DWG file, as many as a set can hold.
int ObjectsOfFile(const FcFilerDwg& filer) {
  return static_cast<int>(std::min<std::size_t>(filer.GetObjectMap().Entries().size(), INT_MAX / 2));
}

bool IsPaperSpaceName(std::string_view name) {
  return name.size() >= kPaperSpace.size() && EqualsNoCase(name.substr(0, kPaperSpace.size()), kPaperSpace);
}

bool ReadHandle(FcFilerDwg& filer, FcHandle& handle) { return filer.ReadHandleRef(handle, 0); }

// Reads the record of a marker entity by its handle; false when it is
// missing, of another type, another block's already or fails.
bool ReadMarkerEntity(FcFilerDwg& filer, FcEntity& marker, FcHandle handle, DwgObjectType type) {
  // Attached before it read its handle, the marker is listed on the current
  // layer under the one it had then; the record's layer lists it anew, and
  // when that is the same layer, the marker joins it here.
  FcLayer* listedOn = marker.GetLayer();
  if (listedOn != nullptr && marker.GetHandle() != 0) listedOn->RemoveRecentEntityHandle(marker.GetHandle());
  marker.SetHandle(handle);
  if (!filer.ClaimObject(handle)) return false;
  std::int64_t size = 0;
  std::int16_t typeRead = 0;
  const std::int64_t offset = filer.SeekObject(handle, size, typeRead);
  if (offset <= 0 || typeRead != type) return false;
  FcHandle links[5] = {};
  if (marker.ReadDwg(filer, size, offset, links[0], links[1], links[2], links[3], links[4]) != kFcStatusOk)
    return false;
  if (listedOn != nullptr && marker.GetLayer() == listedOn) listedOn->AddEntityHandle(&marker);
  return true;
}

// The drawing keeps no paper-space entities: the chain of a paper-space
// block is walked without reading its records, and each is counted as
// passed over, so that the user learns what the file held there. False,
// as for any other block's chain, when a record of it cannot be found or
// its links read, or the chain comes back to a record already walked.
bool CountPaperSpaceChain(FcFilerDwg& filer, FcHandle first, FcHandle last) {
  const FcGraph* graph = filer.GetGraph();
  if (graph == nullptr || first == 0 || last == 0) return true;
  filer.BeginChainWalk();
  for (FcHandle current = first; current != 0;) {
    if (!filer.VisitRecord(current)) return false;
    std::int64_t size = 0;
    std::int16_t type = 0;
    FcHandle previous = 0;
    FcHandle next = 0;
    if (filer.SeekObject(current, size, type) <= 0 || type <= 0 ||
        FcEntity::ReadDwgLinks(filer, current, previous, next) != kFcStatusOk) {
      return false;
    }
    filer.CountSkippedRecord(PaperSpaceRecordName(DwgTypeRecordName(graph->GetClassList(), type)));
    if (current == last) return true;
    current = next;
  }
  return true;
}

// The handles of the first and last entity and of the end marker, which
// follow the begin marker's. An external block's record lacks the entity
// handles. A space is never external: where its record claims so, a bit
// was damaged and the handles are most likely still there, as the code of
// the next handle tells (4 for an entity, 3 for the end marker); where
// they are absent, the record names no entities and the space stays empty.
bool ReadEntityAndEndHandles(FcFilerDwg& filer, bool external, bool space, FcHandle& first, FcHandle& last,
                             FcHandle& end) {
  std::uint8_t code = 0;
  FcHandle handle = 0;
  if (!filer.ReadHandleRef(handle, 0, &code)) return false;
  if (external && (!space || code == 3)) {
    end = handle;
    return code == 3;
  }
  first = handle;
  return code == 4 && ReadHandleWithCode(filer, 4, last) && ReadHandleWithCode(filer, 3, end);
}

// Some writers leave out a block's ENDBLK: the next BLOCK or the section's
// end ends the block then, as other readers take it, and is left for the
// block list to read; the end marker keeps what it was made with.
bool EndedWithoutEndblk(FcFiler& filer, int entitiesRead) {
  filer.UnreadGroup();
  if (entitiesRead == kFcSequenceBlockMet) return true;
  FcResBuf last;
  if (!filer.ReadGroup(last)) return false;
  const std::string_view name = TextOf(last);
  if (!EqualsNoCase(name, "ENDSEC") && !EqualsNoCase(name, "SECTION") && !EqualsNoCase(name, "EOF")) return false;
  filer.UnreadGroup();
  return true;
}

}  // namespace

FcBlock::FcBlock() {
  SetDwgType(kDwgType);
  SetRecordName("BLOCK_RECORD");
  entities_.SetOwnerBlock(this);
}

FcBlock::~FcBlock() { entities_.RemoveAll(true); }

FcObject* FcBlock::Create() { return new (std::nothrow) FcBlock(); }

void FcBlock::DeleteEntities() {
  {
    FcLayerHandleDrops drops;
    for (const FcEntity* entity : entities_) drops.Add(*entity);
  }
  entities_.RemoveAll(true);
}

std::array<FcEntity*, 2> FcBlock::Markers() const { return {begin_.get(), end_.get()}; }

void FcBlock::EmptyForRemoval() {
  DeleteEntities();
  for (FcEntity* marker : Markers()) {
    if (marker != nullptr && marker->GetLayer() != nullptr) marker->GetLayer()->RemoveEntityHandle(marker);
  }
}

FcBlockList* FcBlock::GetTable() const { return dynamic_cast<FcBlockList*>(GetOwner()); }

FcGraph* FcBlock::GetGraph() const {
  const FcBlockList* table = GetTable();
  return table != nullptr ? table->GetGraph() : nullptr;
}

FcHandle FcBlock::TakeNextHandle() {
  FcGraph* graph = GetGraph();
  if (graph == nullptr) return 0;
  return ::TakeHandle(graph->GetHandleSeed());
}

const std::string& FcBlock::GetName() const {
  static const std::string kNoName;
  return begin_ != nullptr ? begin_->GetBlockName() : kNoName;
}

void FcBlock::SetName(std::string_view name) {
  if (!EnsureMarkers()) return;
  const std::string old = GetName();
  begin_->SetBlockName(name);
  NoteRenamedFrom(old);
}

void FcBlock::NoteHandleChanged(FcHandle old) {
  if (FcBlockList* table = GetTable()) table->NoteBlockHandleChanged(*this, old);
}

void FcBlock::NoteRenamedFrom(std::string_view old) {
  FcBlockList* table = GetTable();
  if (table == nullptr) return;
  const int codePage = table->GetNamesCodePage();
  if (FoldedName(old, codePage) != FoldedName(GetName(), codePage)) table->NoteBlockRenamed(*this, old);
}

FcPoint2d FcBlock::GetBasePoint() const { return begin_ != nullptr ? begin_->GetBasePoint() : FcPoint2d{}; }

void FcBlock::SetBasePoint(const FcPoint2d& point) {
  if (EnsureMarkers()) begin_->SetBasePoint(point);
}

std::int32_t FcBlock::GetFlags() const { return begin_ != nullptr ? begin_->GetBlockFlags() : 0; }

void FcBlock::SetFlags(std::int32_t flags) {
  if (EnsureMarkers()) begin_->SetBlockFlags(flags);
}

const std::string& FcBlock::GetDescription() const {
  static const std::string kNoDescription;
  return begin_ != nullptr ? begin_->GetDescription() : kNoDescription;
}

void FcBlock::SetDescription(std::string_view description) {
  if (EnsureMarkers()) begin_->SetDescription(description);
}

std::int16_t FcBlock::GetByBlockColor() const {
  const FcByBlockScope* scope = FcByBlockScope::Find(*this);
  return scope != nullptr ? scope->GetColor() : byBlockColor_;
}

FcLineType* FcBlock::GetByBlockLinetype() const {
  const FcByBlockScope* scope = FcByBlockScope::Find(*this);
  return scope != nullptr ? scope->GetLinetype() : byBlockLinetype_;
}

void FcBlock::SetByBlockLinetype(FcLineType* linetype) {
  if (byBlockLinetype_ == LinetypeByBlock()) return;
  byBlockLinetype_ = linetype;
}

bool FcBlock::IsSpaceBlock() const { return EqualsNoCase(GetName(), kModelSpace) || IsPaperSpaceName(GetName()); }

bool FcBlock::EnsureMarkers() {
  if (begin_ == nullptr) begin_.reset(new (std::nothrow) FcBlockBegin());
  if (end_ == nullptr) end_.reset(new (std::nothrow) FcBlockEnd());
  return begin_ != nullptr && end_ != nullptr;
}

bool FcBlock::EnsureMarkersForWriting() {
  if (!EnsureMarkers()) return false;
  // A damaged file can leave the markers without handles of their own (a
  // space whose record claimed to be an external reference); two records
  // under one handle would make the saved file unreadable.
  for (FcEntity* marker : Markers()) {
    if (marker->GetHandle() == 0) RenumberOnLayer(*marker, TakeNextHandle());
  }
  return true;
}

bool FcBlock::AttachMarkers() {
  if (!EnsureMarkers()) return false;
  FcGraph* graph = GetGraph();
  FcEntity* markers[] = {begin_.get(), end_.get()};
  for (FcEntity* marker : markers) {
    marker->SetBlock(this);
    if (graph != nullptr && graph->GetCurrentLayer() != nullptr) marker->SetLayer(graph->GetCurrentLayer());
    entities_.Remove(marker);
  }
  return true;
}

void FcBlock::CreateBeginEnd() {
  if (!EnsureMarkers()) return;
  FcGraph* graph = GetGraph();
  FcEntity* markers[] = {begin_.get(), end_.get()};
  for (FcEntity* marker : markers) {
    marker->SetBlock(this);
    marker->SetHandle(TakeNextHandle());
    if (graph != nullptr && graph->GetCurrentLayer() != nullptr) marker->SetLayer(graph->GetCurrentLayer());
    entities_.Remove(marker);
  }
}

bool FcBlock::ReachesBlock(const FcBlock* target) const {
  std::vector<const FcBlock*> pending{this};
  std::unordered_set<const FcBlock*> seen{this};
  while (!pending.empty()) {
    const FcBlock* block = pending.back();
    pending.pop_back();
    for (const FcEntity* entity : block->entities_) {
      const FcBlock* referenced = entity != nullptr ? entity->GetReferencedBlock() : nullptr;
      if (referenced == nullptr) continue;
      if (referenced == target) return true;
      if (seen.insert(referenced).second) pending.push_back(referenced);
    }
  }
  return false;
}

FcBlock* FcBlock::BlockDrawnBy(const FcEntity& entity) const {
  const FcBlockList* table = GetTable();
  if (table == nullptr) return entity.GetReferencedBlock();
  if (FcBlock* named = entity.ReferencedBlockIn(*table)) return named;
  // An entity bound to a block it names by neither handle nor name still
  // draws it, but only as a block of this table: one of the drawing that
  // happens to be current, or one a whole-drawing undo retired, is not.
  FcBlock* bound = entity.GetReferencedBlock();
  return table->IndexOf(bound) >= 0 ? bound : nullptr;
}

bool FcBlock::MayHold(const FcEntity& entity) {
  FcBlock* drawn = BlockDrawnBy(entity);
  if (drawn == nullptr) return true;
  if (FcBlockList* table = GetTable()) return table->AcceptLink(*this, *drawn, true);
  return drawn != this && !drawn->ReachesBlock(this);
}

void FcBlock::NoteDrawn(const FcEntity& entity) {
  if (FcBlockList* table = GetTable()) table->NoteLink(*this, entity);
}

bool FcBlock::AddEntity(FcEntity* entity) {
  if (entity == nullptr || !MayHold(*entity)) return false;
  entities_.Add(entity);
  entity->SetBlock(this);
  AddToSortEntsTable(entity->GetHandle());
  return true;
}

void FcBlock::RemoveEntity(FcEntity* entity) {
  if (entity == nullptr) return;
  entities_.Remove(entity);
  entity->SetBlock(nullptr);
  if (FcSortEntsTable* table = GetSortEntsTable()) table->RemoveHandle(entity->GetHandle());
}

int FcBlock::GetCount() const { return entities_.GetCount(); }

void FcBlock::RebuildDimensions() {
  for (int i = 0; i < entities_.GetCount(); ++i) {
    FcEntity* entity = entities_.GetAt(i);
    if (entity->GetKind() == kEntityDimension) entity->RebuildBlock();
  }
}

FcSortEntsTable* FcBlock::GetSortEntsTable() const {
  FcDictionary* dictionary = GetExtDictionary();
  if (dictionary == nullptr) return nullptr;
  return dynamic_cast<FcSortEntsTable*>(dictionary->GetAt(kSortEnts));
}

void FcBlock::AddToSortEntsTable(FcHandle handle) {
  FcSortEntsTable* table = GetSortEntsTable();
  if (table == nullptr) return;
  // Every entity of the drawing has a handle below its seed.
  const FcGraph* graph = GetGraph();
  table->AddHandle(handle, graph != nullptr ? graph->GetHandleSeed() : handle);
}

void FcBlock::SetSortEntsTable(FcSortEntsTable* table) {
  if (table == nullptr || (kind_ != kBlockKindModelSpace && kind_ != kBlockKindPaperSpace)) return;
  if (GetExtDictionary() == nullptr) {
    auto* dictionary = new (std::nothrow) FcDictionary();
    if (dictionary == nullptr) return;
    dictionary->SetHandle(TakeNextHandle());
    SetExtDictionary(dictionary);
  }
  GetExtDictionary()->SetAt(kSortEnts, table);
}

void FcBlock::SettleSortEntsTable() {
  if (SortEntsTableSettled()) return;
  GetSortEntsTable()->TakeOwnOrder(entities_);
}

bool FcBlock::SortEntsTableSettled() const {
  const FcSortEntsTable* table = GetSortEntsTable();
  return table == nullptr || (table->HoldsOwnOrder() && table->GetEntryCount() == entities_.GetCount());
}

void FcBlock::CleanSortEntsTable() {
  if (FcSortEntsTable* table = GetSortEntsTable()) table->RemoveMissing(entities_);
}

void FcBlock::CopyFrom(const FcBlock& source, bool keepHandles) {
  FcGraph* graph = GetGraph();
  if (graph == nullptr || !EnsureMarkers()) return;
  const std::string old = GetName();
  FcEntity* markers[] = {begin_.get(), end_.get()};
  const FcEntity* sourceMarkers[] = {source.begin_.get(), source.end_.get()};
  for (int i = 0; i < 2; ++i) {
    // The layer the marker was on listed it under the handle it leaves;
    // the copy may put it on another.
    FcLayer* listedOn = markers[i]->GetLayer();
    if (listedOn != nullptr && markers[i]->GetHandle() != 0) {
      listedOn->RemoveRecentEntityHandle(markers[i]->GetHandle());
    }
    markers[i]->CopyFromOtherGraph(sourceMarkers[i], *graph);
    const bool keep = keepHandles && sourceMarkers[i] != nullptr;
    markers[i]->SetHandle(keep ? sourceMarkers[i]->GetHandle() : TakeNextHandle());
    if (FcLayer* layer = markers[i]->GetLayer()) layer->AddEntityHandle(markers[i]);
  }
  NoteRenamedFrom(old);
  const int first = entities_.GetCount();
  entities_.CopyFromOtherGraph(source.entities_, *graph, keepHandles);
  for (int i = first; i < entities_.GetCount(); ++i) entities_.GetAt(i)->SetBlockOfMember(this);
  layoutHandle_ = 0;
}

void FcBlock::MarkReferences() {
  // A pass reaches a block through each reference to it and again as a
  // block of the table; walked twice, its references would be listed twice.
  if (entitiesMarked_) return;
  entitiesMarked_ = true;
  // The blocks that references and dimensions draw are walked in the order
  // a recursion would take, each with its next entity, from a list rather
  // than the stack: a chain of nested blocks may be deeper than the stack,
  // and a walk cut off at some depth left the blocks beyond it unmarked,
  // for a purge to take while they were in use.
  std::vector<std::pair<FcBlock*, int>> walk{{this, 0}};
  while (!walk.empty()) {
    FcBlock* block = walk.back().first;
    const int next = walk.back().second++;
    if (next >= block->entities_.GetCount()) {
      walk.pop_back();
      continue;
    }
    FcEntity* entity = block->entities_.GetAt(next);
    entity->MarkReferences();
    FcBlock* reached = entity->GetReferencedBlock();
    if (reached == nullptr || reached->entitiesMarked_) continue;
    reached->entitiesMarked_ = true;
    walk.emplace_back(reached, 0);
  }
}

std::int32_t FcBlock::FlagsForWriting() const {
  std::int32_t flags = GetFlags();
  // A space is never another drawing's: a damaged file may say so, and a
  // reader would then look for its file instead of showing its entities.
  if (IsSpaceBlock()) return flags & ~kExternalFlags;
  for (const FcEntity* entity : entities_) {
    if (entity->GetKind() == kEntityAttributeDef) return flags | kBlockHasAttributeDefs;
  }
  return flags;
}

int FcBlock::WriteDxf(FcFiler& filer) {
  if (!EnsureMarkersForWriting()) return kFcStatusStructure;
  begin_->WriteDxfWithFlags(filer, FlagsForWriting());
  // The BLOCK record's own extended data, which the DWG record keeps too.
  std::as_const(*begin_).GetXdata().WriteDxf(filer);
  if (!IsSpaceBlock()) entities_.WriteDxf(filer);
  end_->WriteDxf(filer);
  return kFcStatusOk;
}

int FcBlock::ReadDxf(FcFiler& filer) {
  if (!AttachMarkers()) return kFcStatusEnd;
  FcEntity* const markers[] = {begin_.get(), end_.get()};
  // Attached before they read their handles, the markers are listed on the
  // current layer under the handles they had then.
  FcLayer* const listedOn[] = {begin_->GetLayer(), end_->GetLayer()};
  const FcHandle listedAs[] = {begin_->GetHandle(), end_->GetHandle()};
  const std::string old = GetName();
  const int begin = begin_->ReadDxf(filer);
  NoteRenamedFrom(old);
  if (begin != kFcStatusOk) return kFcStatusEnd;
  const int entities = entities_.ReadDxf(filer, IsPaperSpaceName(GetName()));
  if (entities != kFcStatusOk && entities != kFcSequenceBlockMet) return kFcStatusReadError;
  if (EndedWithoutEndblk(filer, entities)) {
    filer.CountRepair("ENDBLK");
  } else if (end_->ReadDxf(filer) != kFcStatusOk) {
    return kFcStatusReadError;
  }
  // Drawings hold thousands of small blocks (one per dimension); the
  // spaces grow on, and a copy of theirs would only raise the peak.
  if (!IsSpaceBlock()) entities_.ReleaseSpare();
  FcGraph* graph = GetGraph();
  for (FcEntity* entity : entities_) {
    entity->SetBlockOfMember(this);
    if (graph == nullptr) continue;
    FcLayer* layer = graph->FindOrCreateLayerWhileReading(filer.NameOfRecordAsSpelt("LAYER", entity->GetLayerName().str()));
    entity->SetLayer(layer != nullptr ? layer : graph->GetCurrentLayer());
  }
  // The markers keep the layer the file gives them, as a DWG file's do;
  // one without a layer keeps the current one it was made with.
  for (int i = 0; i < 2; ++i) {
    FcEntity* marker = markers[i];
    if (listedOn[i] != nullptr && listedAs[i] != 0) listedOn[i]->RemoveRecentEntityHandle(listedAs[i]);
    FcLayer* layer = graph != nullptr && !marker->GetLayerName().str().empty()
                         ? graph->FindOrCreateLayerWhileReading(
                               filer.NameOfRecordAsSpelt("LAYER", marker->GetLayerName().str()))
                         : nullptr;
    if (layer == nullptr) layer = marker->GetLayer();
    JoinLayer(*marker, layer);
  }
  CleanSortEntsTable();
  return kFcStatusOk;
}

int FcBlock::ReadDxfRecord(FcFiler& filer) {
  if (!ReadDxfRecordStart(*this, filer, "AcDbBlockTableRecord")) return kFcStatusEnd;
  if (!EnsureMarkers()) return kFcStatusReadError;
  bool named = false;
  const int result = ReadRecordGroups(*this, filer, [this, &named](const FcResBuf& group) {
    if (group.type == 2) {
      SetName(TextOf(group));
      named = true;
    } else if (group.type == 340) {
      layoutHandle_ = group.handle;
    }
    return kFcStatusOk;
  });
  return result == kFcStatusOk && !named ? kFcStatusEnd : result;
}

int FcBlock::WriteDxfOwned(FcFiler& filer) {
  FcObject::WriteDxfOwned(filer);
  for (int i = entities_.GetCount() - 1; i >= 0; --i) entities_.GetAt(i)->WriteDxfOwned(filer);
  return kFcStatusOk;
}

bool FcBlock::ResolveOwner(FcObject* candidate) {
  if (FcObject::ResolveOwner(candidate)) return true;
  for (int i = entities_.GetCount() - 1; i >= 0; --i) {
    if (entities_.GetAt(i)->ResolveOwner(candidate)) return true;
  }
  return false;
}

int FcBlock::WriteDwg(FcFilerDwg& filer) {
  if (!EnsureMarkersForWriting()) return kFcStatusStructure;
  const std::int32_t flags = FlagsForWriting();
  const bool space = kind_ == kBlockKindModelSpace || kind_ == kBlockKindPaperSpace;

  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteText(IsPaperSpaceName(GetName()) ? kPaperSpace : std::string_view(GetName()));
  filer.WriteBit(space || !unreferenced_ ? 1 : 0);
  filer.WriteBitShort(0);
  filer.WriteBit(0);
  filer.WriteBit((flags & kBlockAnonymous) != 0 ? 1 : 0);
  filer.WriteBit((flags & kBlockHasAttributeDefs) != 0 ? 1 : 0);
  filer.WriteBit(0);
  filer.WriteBit(0);
  filer.WriteBit(0);
  const FcPoint2d base = GetBasePoint();
  filer.WriteBitDouble(base.x);
  filer.WriteBitDouble(base.y);
  filer.WriteBitDouble(0.0);
  filer.WriteText("");
  for (int i = 0; i < references_.count; ++i) filer.WriteRawByte(1);
  filer.WriteRawByte(0);
  filer.WriteText(GetDescription());
  filer.WriteBitLong(0);
  filer.SetDataBitSize(filer.GetBitsWritten());

  FcHandle firstEntity = 0;
  FcHandle lastEntity = 0;
  if (entities_.GetCount() > 0) {
    firstEntity = entities_.GetAt(0)->GetHandle();
    for (int i = entities_.GetCount() - 1; i >= 0; --i) {
      const FcEntity* entity = entities_.GetAt(i);
      if (!entity->IsSubEntity() && entity->GetKind() != kEntitySeqend) {
        lastEntity = entity->GetHandle();
        break;
      }
    }
  }
  filer.WriteHandleRef(4, 0, GetOwner() != nullptr ? GetOwner()->GetHandle() : 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  filer.WriteHandleRef(5, 0, 0);
  filer.WriteHandleRef(3, 0, begin_->GetHandle());
  filer.WriteHandleRef(4, 0, firstEntity);
  filer.WriteHandleRef(4, 0, lastEntity);
  filer.WriteHandleRef(3, 0, end_->GetHandle());
  for (int i = 0; i < references_.count; ++i) filer.WriteHandleRef(4, 0, references_[i]);
  filer.WriteHandleRef(5, 0, layoutHandle_);
  EndDwgObject(filer);

  begin_->WriteDwg(filer, 0, 0, 0, 0, 0);
  end_->WriteDwg(filer, 0, 0, 0, 0, 0);
  return entities_.WriteDwg(filer);
}

bool FcBlock::TakeSpaceNameAgain() {
  if (kind_ == kBlockKindModelSpace && !EqualsNoCase(GetName(), kModelSpace)) {
    SetName(kModelSpace);
    return true;
  }
  if (kind_ == kBlockKindPaperSpace && !EqualsNoCase(GetName(), kPaperSpace)) {
    SetName(kPaperSpace);
    return true;
  }
  return false;
}

int FcBlock::ReadDwg(FcFilerDwg& filer) {
  entities_.RemoveAll(true);
  if (!AttachMarkers()) return kFcStatusReadError;
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  if (!ReadDwgObjectStart(filer, kDwgType, place) || !ReadDwgReactorCount(filer, place, reactors)) {
    return kFcStatusReadError;
  }
  const bool release2000 = filer.GetVersion() >= FcFilerDwg::kVersion2000;
  std::string name;
  bool xrefDependent = false;
  if (!ReadDwgRecordName(filer, name, xrefDependent)) return kFcStatusReadError;
  SetName(name);
  // Model and paper space never come from another drawing: a record of
  // theirs that claims so is damaged, and the space keeps its entities.
  // The record reads on alike, whatever the dependent bit says.
  const bool space = kind_ != kBlockKindOther || IsSpaceBlock();
  if (xrefDependent && !space) {
    SetFlags(kBlockExternal);
    return kFcStatusOk;
  }
  std::uint8_t bits[4] = {};
  for (std::uint8_t& bit : bits) {
    if (!filer.ReadBit(bit)) return kFcStatusReadError;
  }
  const bool external = bits[2] != 0 || bits[3] != 0;
  std::int32_t flags = bits[0] != 0 ? kBlockAnonymous : 0;
  if (bits[1] != 0) flags |= kBlockHasAttributeDefs;
  if (external && !space) flags = kBlockExternal;
  std::uint8_t loaded = 0;
  if (release2000 && !filer.ReadBit(loaded)) return kFcStatusReadError;
  SetFlags(flags);
  double base[3] = {};
  std::string text;
  if (!filer.Read3BitDouble(base) || !filer.ReadText(text)) return kFcStatusReadError;
  SetBasePoint({base[0], base[1]});

  std::int64_t referenceCount = 0;
  if (release2000) {
    std::uint8_t byte = 1;
    while (byte != 0) {
      if (!filer.ReadRawChar(byte)) return kFcStatusReadError;
      if (byte != 0) ++referenceCount;
    }
    std::int32_t previewSize = 0;
    if (!filer.ReadText(text) || !filer.ReadBitLong(previewSize)) return kFcStatusReadError;
    SetDescription(text);
    if (previewSize < 0 || previewSize > place.size) return kFcStatusReadError;
    if (!filer.SkipBits(static_cast<std::uint64_t>(previewSize) * 8u)) return kFcStatusReadError;
  }

  FcHandle ignored = 0;
  for (std::int32_t i = 0; i < reactors + 1; ++i) {
    if (!ReadHandle(filer, ignored)) return kFcStatusReadError;
  }
  FcHandle dictionaryHandle = 0;
  FcHandle beginHandle = 0;
  FcHandle endHandle = 0;
  FcHandle firstEntity = 0;
  FcHandle lastEntity = 0;
  if (!ReadHandleWithCode(filer, 3, dictionaryHandle) || !ReadHandleWithCode(filer, 5, ignored) ||
      !ReadHandleWithCode(filer, 3, beginHandle) ||
      !ReadEntityAndEndHandles(filer, external, space, firstEntity, lastEntity, endHandle)) {
    return kFcStatusReadError;
  }
  if (release2000) {
    for (std::int64_t i = 0; i < referenceCount; ++i) {
      if (!ReadHandle(filer, ignored)) return kFcStatusReadError;
    }
    if (!ReadHandle(filer, layoutHandle_)) return kFcStatusReadError;
  }
  if (!ReadDwgObjectEnd(filer, place)) return kFcStatusReadError;

  // A dictionary that cannot be read is dropped; the block goes on. It
  // joins the block only after the entities: the table of its draw order
  // already lists them, and each entity read would be appended again.
  std::unique_ptr<FcDictionary> dictionary = ReadDwgExtDictionary(filer, dictionaryHandle, *this);
  const std::string old = GetName();
  const bool markersRead = ReadMarkerEntity(filer, *begin_, beginHandle, FcBlockBegin::kDwgType) &&
                           ReadMarkerEntity(filer, *end_, endHandle, FcBlockEnd::kDwgType);
  NoteRenamedFrom(old);
  if (!markersRead) return kFcStatusReadError;
  const bool renamed = TakeSpaceNameAgain();
  if (renamed || (space && (xrefDependent || external))) filer.CountRepair("BLOCK_RECORD");
  if (IsPaperSpaceName(GetName())) {
    // Only the table's paper space fails with its chain, to be made again
    // empty; a further one stays for its layout, as it always has.
    const bool chainCounted = CountPaperSpaceChain(filer, firstEntity, lastEntity);
    if (!chainCounted && kind_ == kBlockKindPaperSpace) return kFcStatusReadError;
    kind_ = kBlockKindPaperSpace;
    if (dictionary != nullptr) SetExtDictionary(dictionary.release());
    return kFcStatusOk;
  }
  // Model space holds most of a large drawing's objects and never more
  // than the file has: room for all of them keeps the set from moving
  // again and again as it fills. The open gives back what is left over.
  if (kind_ == kBlockKindModelSpace) entities_.Reserve(ObjectsOfFile(filer));
  const int result =
      firstEntity == 0 || lastEntity == 0 ? kFcStatusOk : entities_.ReadDwgChain(filer, firstEntity, lastEntity);
  if (!IsSpaceBlock()) entities_.ReleaseSpare();
  if (dictionary != nullptr) SetExtDictionary(dictionary.release());
  CleanSortEntsTable();
  return result;
}

FcBlockList::FcBlockList() { SetDwgType(kDwgType); }

FcBlockList::~FcBlockList() { RemoveAll(); }

FcBlock* FcBlockList::GetAt(int index) const {
  if (index < 0 || index >= records_.count) return nullptr;
  return records_[index];
}

FcBlock* FcBlockList::FindByName(std::string_view name) const {
  BuildNameIndex();
  const int hit = nameIndex_.Find(name);
  return hit >= 0 ? records_[hit] : nullptr;
}

int FcBlockList::IndexOf(const FcBlock* block) const {
  if (block == nullptr) return -1;
  BuildNameIndex();
  const int hit = nameIndex_.Find(block->GetName());
  if (hit >= 0 && records_[hit] == block) return hit;
  for (int i = 0; i < records_.count; ++i) {
    positionScanWork_.fetch_add(1, std::memory_order_relaxed);
    if (records_[i] == block) return i;
  }
  return -1;
}

void FcBlockList::InvalidateNames() const {
  nameIndex_.Invalidate();
  freeNameFrom_.clear();
}

void FcBlockList::NoteBlockRenamed(FcBlock& block, std::string_view old) {
  if (!old.empty()) freeNameFrom_.clear();
  const bool last = records_.count > 0 && records_[records_.count - 1] == &block;
  if (twinAt_ >= 0 && records_[twinAt_] == &block) {
    nameIndex_.TwinRenamed(twinAt_, block.GetName());
  } else {
    nameIndex_.Renamed(last ? records_.count - 1 : -1, block.GetName());
  }
  LinkItsDrawers(block);
}

void FcBlockList::NoteBlockHandleChanged(FcBlock& block, FcHandle old) {
  handleIndex_.HandleChanged(block, old);
  LinkItsDrawers(block);
}

FcBlock* FcBlockList::FindByHandle(FcHandle handle) const {
  BuildHandleIndex();
  return static_cast<FcBlock*>(handleIndex_.Find(handle));
}

int FcBlockList::GetNamesCodePage() const { return graph_ != nullptr ? graph_->GetNamesCodePage() : kDefaultCodePage; }

void FcBlockList::BuildNameIndex() const {
  const int codePage = GetNamesCodePage();
  if (nameIndex_.IsValid(codePage)) return;
  nameIndex_.Build(records_.count, codePage, [this](int i) { return std::string_view(records_[i]->GetName()); });
}

void FcBlockList::BuildHandleIndex() const {
  if (!handleIndex_.IsValid()) handleIndex_.Build(records_.count, [this](int i) { return records_[i]; });
}

void FcBlockList::BuildIndexes() const {
  BuildNameIndex();
  BuildHandleIndex();
}

bool FcBlockList::Grow(int n) {
  // A fixed step makes a table of a million blocks quadratic in copying;
  // growing by half the size keeps it linear.
  records_.growBy = std::max(16, records_.count / 2);
  return records_.Grow(n);
}

void FcBlockList::AppendRecord(FcBlock* block) {
  if (!Grow(1)) {
    delete block;
    return;
  }
  records_.items[records_.count++] = block;
  block->SetOwner(this);
  nameIndex_.Appended(records_.count - 1, block->GetName());
  handleIndex_.Appended(*block);
  // A new block goes first, where whatever it comes to draw lies ahead of
  // it; what already names it draws it from now on.
  if (linkOrder_ != LinkOrder::kKept) return;
  PlaceLinkAfter(*block, linkPlaces_.Front());
  LinkItsDrawers(*block);
}

void FcBlockList::Add(FcBlock* block) {
  if (block == nullptr) return;
  AppendRecord(block);
  if (GetAt(records_.count - 1) != block) return;
  if (graph_ != nullptr) block->SetHandle(::TakeHandle(graph_->GetHandleSeed()));
  block->CreateBeginEnd();
}

FcBlock* FcBlockList::AddNew() {
  auto* block = new (std::nothrow) FcBlock();
  Add(block);
  return block != nullptr && FindByHandle(block->GetHandle()) == block ? block : nullptr;
}

std::string FcBlockList::FreeName(std::string_view prefix) const {
  int& from = freeNameFrom_[std::string(prefix)];
  for (int n = std::max(from, 1);; ++n) {
    std::string name = std::string(prefix) + std::to_string(n);
    ++freeNameWork_;
    if (FindByName(name) != nullptr) continue;
    // The name is free, but the caller may not take it.
    from = n;
    return name;
  }
}

std::string FcBlockList::FreeAnonymousName() const { return FreeName("*D"); }

FcBlock* FcBlockList::AddAnonymousBlock() {
  FcBlock* block = AddNew();
  if (block == nullptr) return nullptr;
  block->SetName(FreeAnonymousName());
  block->SetFlags(kBlockAnonymous);
  return block;
}

FcBlock* FcBlockList::TakeOutAt(int index) {
  handleIndex_.Removing(*records_[index]);
  handleIndex_.Reordered();
  FcBlock* block = records_[index];
  records_[index] = records_[records_.count - 1];
  records_[--records_.count] = nullptr;
  // The name index follows the move: taking out each of thousands of
  // blocks a step made built it again over the whole table.
  freeNameFrom_.clear();
  nameIndex_.TookOut(index, block->GetName(), index < records_.count ? records_[index]->GetName() : std::string_view(),
                     records_.count > 0 ? records_[records_.count - 1]->GetName() : std::string_view());
  ClearLinkPlace(*block);
  return block;
}

void FcBlockList::DeleteAt(int index) { delete TakeOutAt(index); }

std::unique_ptr<FcBlock> FcBlockList::Detach(FcHandle handle) {
  const int index = IndexOf(FindByHandle(handle));
  if (index < 0) return nullptr;
  std::unique_ptr<FcBlock> block(TakeOutAt(index));
  block->SetOwner(nullptr);
  return block;
}

void FcBlockList::Reattach(std::unique_ptr<FcBlock> block) {
  if (block == nullptr) return;
  if (FindByName(block->GetName()) != nullptr) block->SetName(FreeAnonymousName());
  AppendRecord(block.release());
  // Entities of other blocks that name it draw it again, unseen.
  DropLinkOrder();
}

void FcBlockList::SwapRecords(int a, int b) {
  std::swap(records_[a], records_[b]);
  InvalidateNames();
  handleIndex_.Reordered();
}

bool FcBlockList::RemoveByName(std::string_view name) {
  const int codePage = GetNamesCodePage();
  for (int i = 0; i < records_.count; ++i) {
    if (!EqualsNoCaseMultibyte(records_[i]->GetName(), name, codePage)) continue;
    DeleteAt(i);
    return true;
  }
  return false;
}

bool FcBlockList::RemoveByHandle(FcHandle handle) {
  for (int i = 0; i < records_.count; ++i) {
    if (records_[i]->GetHandle() != handle) continue;
    DeleteAt(i);
    return true;
  }
  return false;
}

void FcBlockList::RemoveAll() {
  DropLinkOrder();
  FcRetiredRecords* retired = RetiredRecordsSink();
  for (int i = 0; i < records_.count; ++i) {
    if (retired != nullptr) {
      retired->Keep(std::unique_ptr<FcBlock>(records_[i]));
    } else {
      delete records_[i];
    }
  }
  records_.RemoveAll();
  InvalidateNames();
  handleIndex_.Invalidate();
}

int FcBlockList::GetCount() const {
  int count = 0;
  for (int i = 0; i < records_.count; ++i) count += 2 + records_[i]->GetCount();
  return count;
}

void FcBlockList::RemoveExternalBlocks() {
  for (int i = records_.count - 1; i >= 2; --i) {
    if ((records_[i]->GetFlags() & kExternalFlags) != 0) DeleteAt(i);
  }
}

int FcBlockList::ClearReferenceMarks() {
  for (int i = 0; i < records_.count; ++i) {
    records_[i]->SetUnreferenced(i >= 2);
    records_[i]->ClearEntityMarks();
    if (i >= 2) records_[i]->GetReferences().RemoveAll();
  }
  return records_.count;
}

void FcBlockList::RemoveSelfReferences() {
  CountEntityVisits(GetCount());
  cycleSearchWork_ += RemoveReferenceCycles(std::span<FcBlock* const>(records_.items, records_.count));
  // No cycle is left. The order of links is built when a check first needs
  // it, as after any change it cannot follow: built here, every entity the
  // rest of the file adds would be placed in it, and most drawings are
  // opened to be looked at.
  DropLinkOrder();
}

int FcBlockList::WriteDxfBlockRecords(FcFiler& filer) {
  WriteDxfTableStart(*this, filer, "BLOCK_RECORD", records_.count);
  for (int i = 0; i < records_.count; ++i) {
    FcBlock* block = records_[i];
    block->FcObject::WriteDxf(filer);
    filer.WriteString(100, "AcDbSymbolTableRecord");
    filer.WriteString(100, "AcDbBlockTableRecord");
    filer.WriteString(2, block->GetName());
    filer.WriteHandle(340, block->GetLayoutHandle());
    // The record carries the block's extended data, where readers look for
    // it; after ENDBLK it would belong to the end marker.
    std::as_const(*block).GetXdata().WriteDxf(filer);
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDTAB");
  return kFcStatusOk;
}

bool FcBlockList::FixSpaceBlock(int index, std::string_view name, std::uint8_t kind) {
  if (!EqualsNoCase(records_[index]->GetName(), name)) {
    int found = -1;
    for (int i = 0; i < records_.count && found < 0; ++i) {
      if (EqualsNoCase(records_[i]->GetName(), name)) found = i;
    }
    if (found >= 0) {
      SwapRecords(index, found);
    } else {
      auto* block = new (std::nothrow) FcBlock();
      if (block == nullptr || !Grow(1)) {
        delete block;
        return false;
      }
      block->SetOwner(this);
      if (graph_ != nullptr) block->SetHandle(::TakeHandle(graph_->GetHandleSeed()));
      block->CreateBeginEnd();
      block->SetName(name);
      records_.items[records_.count++] = records_[index];
      records_[index] = block;
      InvalidateNames();
      handleIndex_.Invalidate();
      DropLinkOrder();
    }
  }
  records_[index]->SetKind(kind);
  return true;
}

bool FcBlockList::PutSpacesFirst() {
  const bool fix = records_.count > 1 || (records_.count == 1 && IsPaperSpaceName(records_[0]->GetName()));
  return !fix ||
         (FixSpaceBlock(0, kModelSpace, kBlockKindModelSpace) && FixSpaceBlock(1, kPaperSpace, kBlockKindPaperSpace));
}

int FcBlockList::ReadDxfBlockRecords(FcFiler& filer) {
  std::int32_t count = 0;
  if (!ReadDxfTableStart(*this, filer, count)) return kFcStatusEnd;
  if (filer.BeginsTableOf("BLOCK_RECORD")) RemoveAll();
  const FcFile* file = filer.GetFile();
  const std::int64_t left = file != nullptr ? file->GetLength() - file->GetPosition() : 0;
  if (count > 0 && count <= left / kSmallestDxfRecord) Grow(count);
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type != 0) continue;
    const std::string_view name = TextOf(group);
    if (EqualsNoCase(name, "ENDTAB") || EndsTableWithoutEndtab(filer, name)) return kFcStatusOk;
    if (!EqualsNoCase(name, "BLOCK_RECORD")) {
      if (!PassOverForeignTableRecord(filer, name)) return kFcStatusEnd;
      continue;
    }
    auto* block = new (std::nothrow) FcBlock();
    if (block == nullptr) return kFcStatusStructure;
    block->SetOwner(this);
    const FcFiler::Place start = filer.GetPlace();
    if (block->ReadDxfRecord(filer) != kFcStatusOk) {
      delete block;
      // Left out and counted, as a record any other table's reader refuses:
      // a BLOCK of its name gets a record of its own.
      filer.SeekToPlace(start);
      if (filer.SkipToNextEntity() != 0) return kFcStatusRecordFailed;
      filer.CountSkippedRecord("BLOCK_RECORD");
      continue;
    }
    AppendRecord(block);
  }
  return kFcStatusEnd;
}

int FcBlockList::WriteDxf(FcFiler& filer) {
  filer.WriteString(0, "SECTION");
  filer.WriteString(2, "BLOCKS");
  for (int i = 0; i < records_.count; ++i) {
    FcBlock* block = records_[i];
    block->WriteDxf(filer);
    filer.StepProgress(1);
  }
  filer.WriteString(0, "ENDSEC");
  return kFcStatusOk;
}

namespace {

// A record between blocks (an ENDBLK that ends nothing, an entity a writer
// put outside any block) belongs to nothing and is counted as passed over;
// one of a kind no reader knows is counted with the others of its kind
// once the section is read.
void PassOverRecordOutsideBlocks(FcFiler& filer, std::string_view name) {
  const std::unique_ptr<FcObject> made(CreateObjectByName(std::string(name)));
  if ((made != nullptr && made->AsEntity() != nullptr) || EqualsNoCase(name, "ENDBLK")) {
    filer.CountSkippedRecord(std::string(name));
  }
}

}  // namespace

int FcBlockList::ReadDxf(FcFiler& filer) {
  // The blocks read link freely until the cycles are cut.
  DropLinkOrder();
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    if (group.type != 0) return kFcStatusReadError;
    const std::string_view name = TextOf(group);
    if (EqualsNoCase(name, "BLOCK")) {
      filer.SetMark();
      FcBlockBegin scratch;
      if (scratch.ReadDxf(filer) != kFcStatusOk) return kFcStatusEnd;
      const std::string& blockName = scratch.GetBlockName();
      FcBlock* block = RecordAwaitingBlock(blockName);
      // A BLOCK without a name can be neither bound nor referenced.
      if (block == nullptr && blockName.empty()) return kFcStatusReadError;
      if (block == nullptr) {
        block = AddRecordForBlock(blockName);
        if (block == nullptr) return kFcStatusStructure;
        filer.CountRepair("BLOCK_RECORD");
      }
      filer.SeekToMark();
      if (block->ReadDxf(filer) != kFcStatusOk) return kFcStatusReadError;
      block->SetDefined(true);
      continue;
    }
    const bool sectionEnds = EqualsNoCase(name, "ENDSEC") || EndsSectionWithoutEndsec(filer, name);
    if (IsFileStructureName(name) && !sectionEnds) return kFcStatusReadError;
    if (!sectionEnds) {
      PassOverRecordOutsideBlocks(filer, name);
      if (filer.SkipToNextEntity() != 0) return kFcStatusReadError;
      continue;
    }
    // Model and paper space take their entities from the ENTITIES section;
    // one that the record table had to make up has no BLOCK of its own. A
    // record of another block that no BLOCK followed stays, empty.
    for (int i = 0; i < records_.count; ++i) {
      if (records_[i]->IsDefined() || records_[i]->GetKind() != kBlockKindOther) continue;
      records_[i]->SetDefined(true);
      filer.CountRepair("BLOCK");
    }
    for (int i = records_.count - 1; i >= 0; --i) {
      if (!records_[i]->GetName().empty()) continue;
      DeleteAt(i);
      break;
    }
    RemoveSelfReferences();
    return kFcStatusOk;
  }
  return kFcStatusReadError;
}

FcBlock* FcBlockList::RecordAwaitingBlock(std::string_view name) const {
  FcBlock* found = FindByName(name);
  if (found == nullptr || (!found->IsDefined() && found->GetName() == name)) return found;
  // Names that differ only in case are rare: the table is searched.
  FcBlock* folded = nullptr;
  const int codePage = GetNamesCodePage();
  for (int i = 0; i < records_.count; ++i) {
    FcBlock* block = records_[i];
    if (block->IsDefined() || !EqualsNoCaseMultibyte(block->GetName(), name, codePage)) continue;
    if (block->GetName() == name) return block;
    if (folded == nullptr) folded = block;
  }
  return folded;
}

FcBlock* FcBlockList::AddRecordForBlock(std::string_view name) {
  FcBlock* block = AddNew();
  if (block == nullptr) return nullptr;
  block->SetName(name);
  // Numbered once the whole file is read, the block's index and its
  // markers' layer told of each handle given up.
  block->SetHandle(0);
  for (FcEntity* marker : {static_cast<FcEntity*>(block->GetBegin()), static_cast<FcEntity*>(block->GetEnd())}) {
    if (marker != nullptr) RenumberOnLayer(*marker, 0);
  }
  return block;
}

int FcBlockList::WriteDxfOwned(FcFiler& filer) {
  FcObject::WriteDxfOwned(filer);
  for (int i = 0; i < records_.count; ++i) records_[i]->WriteDxfOwned(filer);
  return kFcStatusOk;
}

bool FcBlockList::ResolveOwner(FcObject* candidate) {
  if (FcObject::ResolveOwner(candidate)) return true;
  for (int i = 0; i < records_.count; ++i) {
    if (records_[i]->ResolveOwner(candidate)) return true;
  }
  return false;
}

int FcBlockList::WriteDwg(FcFilerDwg& filer) {
  BeginDwgObject(filer);
  filer.WriteBitLong(0);
  filer.WriteBitLong(records_.count > 2 ? records_.count - 2 : 0);
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(4, 0, 0);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  for (int i = 2; i < records_.count; ++i) filer.WriteHandleRef(2, 0, records_[i]->GetHandle());
  for (int i = 0; i < 2; ++i) filer.WriteHandleRef(3, 0, i < records_.count ? records_[i]->GetHandle() : 0);
  EndDwgObject(filer);
  for (int i = 0; i < records_.count; ++i) {
    records_[i]->WriteDwg(filer);
    filer.StepProgress(1);
  }
  return kFcStatusOk;
}

// A block whose record the map lacks, or whose record, markers or chain of
// entities fail to read, is passed over alone: model space and the other
// blocks are sound, and references to it find no block, as they find none
// for a block the table never listed. The user is told it was passed over.
bool FcBlockList::ReadDwgBlock(FcFilerDwg& filer, FcHandle handle, std::unique_ptr<FcBlock>& block) {
  block.reset();
  if (filer.FindObjectOffset(handle) < 0) {
    filer.CountSkippedRecord("BLOCK_RECORD");
    return true;
  }
  block.reset(new (std::nothrow) FcBlock());
  if (block == nullptr) return false;
  block->SetHandle(handle);
  block->SetOwner(this);
  const std::size_t claims = filer.GetClaimCount();
  if (block->ReadDwg(filer) == kFcStatusOk) return true;
  // What the block's chain read is not held: another block listing it
  // may still read it.
  filer.ReleaseClaimsSince(claims);
  block->EmptyForRemoval();
  block.reset();
  filer.CountSkippedRecord("BLOCK_RECORD");
  return true;
}

// A space whose record the map lacks is made again, as a DXF file without
// it gets it, under the handle the table gives it; the entities its record
// listed are lost with it. The user is told of both. Paper space, whose
// entities the drawing never keeps, is made again so too when its record,
// markers or chain fail to read; model space holds the drawing, and its
// failing refuses the file.
bool FcBlockList::ReadDwgSpace(FcFilerDwg& filer, int index, std::string_view name) {
  FcBlock* space = records_[index];
  if (filer.FindObjectOffset(space->GetHandle()) >= 0) {
    const FcHandle handle = space->GetHandle();
    if (space->ReadDwg(filer) == kFcStatusOk) return true;
    if (space->GetKind() != kBlockKindPaperSpace) return false;
    space = ReplaceWithEmptySpace(index, handle);
    if (space == nullptr) return false;
  }
  filer.CountSkippedRecord("BLOCK_RECORD");
  filer.CountRepair("BLOCK_RECORD");
  if (space->GetHandle() == 0 && graph_ != nullptr) graph_->TakeHandle(*space);
  space->CreateBeginEnd();
  space->SetName(name);
  return true;
}

// The half-read block goes whole: its name, flags, markers and layout link
// may hold what the damaged record said.
FcBlock* FcBlockList::ReplaceWithEmptySpace(int index, FcHandle handle) {
  auto* fresh = new (std::nothrow) FcBlock();
  if (fresh == nullptr) return nullptr;
  fresh->SetHandle(handle);
  fresh->SetKind(records_[index]->GetKind());
  fresh->SetOwner(this);
  records_[index]->EmptyForRemoval();
  delete records_[index];
  records_[index] = fresh;
  InvalidateNames();
  handleIndex_.Invalidate();
  DropLinkOrder();
  return fresh;
}

int FcBlockList::ReadDwg(FcFilerDwg& filer) {
  RemoveAll();
  if (graph_ != nullptr) SetHandle(graph_->GetSysVars().HeaderHandles.blockControl);
  FcDwgRecordPlace place;
  int count = 0;
  if (!ReadDwgControlStart(*this, filer, kDwgType, place, count)) return kFcStatusReadError;
  std::vector<FcHandle> entries;
  if (!ReadDwgEntryHandles(filer, place, count, EntryRule::kOwnedOnly, "BLOCK_RECORD", entries) ||
      !ReadHandleWithCode(filer, 3, modelSpaceHandle_) || !ReadHandleWithCode(filer, 3, paperSpaceHandle_) ||
      !ReadDwgObjectEnd(filer, place)) {
    return kFcStatusReadError;
  }
  AttachDwgExtDictionary(*this, filer);
  if (!Grow(count + 2)) return kFcStatusStructure;
  auto* modelSpace = new (std::nothrow) FcBlock();
  auto* paperSpace = new (std::nothrow) FcBlock();
  if (modelSpace == nullptr || paperSpace == nullptr) {
    delete modelSpace;
    delete paperSpace;
    return kFcStatusStructure;
  }
  modelSpace->SetHandle(modelSpaceHandle_);
  modelSpace->SetKind(kBlockKindModelSpace);
  modelSpace->GetEntities().SetGrowthStep(kFcModelSpaceGrowth);
  paperSpace->SetHandle(paperSpaceHandle_);
  paperSpace->SetKind(kBlockKindPaperSpace);
  AppendRecord(modelSpace);
  AppendRecord(paperSpace);

  // Model space is made above: a block of its name among the others is a
  // second one that nothing can name, which goes, told as a repair. Blocks
  // whose names another one's holds stay, named apart below.
  const int codePage = GetNamesCodePage();
  const std::string modelSpaceName = FoldedName(kModelSpace, codePage);
  for (FcHandle handle : entries) {
    if (handle == 0) continue;
    // The spaces are the control's own: listed among the blocks as well,
    // they would be read twice.
    if (handle == modelSpaceHandle_ || handle == paperSpaceHandle_) {
      filer.CountRepair("BLOCK_RECORD");
      continue;
    }
    std::unique_ptr<FcBlock> block;
    if (!ReadDwgBlock(filer, handle, block)) return kFcStatusStructure;
    if (block == nullptr) continue;
    const std::string& name = block->GetName();
    if (FoldedName(name, codePage) == modelSpaceName) {
      block->EmptyForRemoval();
      filer.CountRepair("BLOCK_RECORD");
      continue;
    }
    // A DXF file keeps no longer name: one kept whole would be saved whole
    // and come back cut, perhaps to another block's name. Names made alike
    // here are made unique below.
    if (name.size() > FcFixedText::kMaxLength) block->SetName(std::string(FcFixedText::Fit(name, codePage)));
    AppendRecord(block.release());
  }
  // The block records are all read: model space's entities can now be
  // decoded ahead, on several threads for a large file.
  FcDwgEntityPrefetch ahead;
  if (FcGraph* graph = filer.GetGraph()) ahead.Decode(filer, *graph);
  filer.SetDecodedAheadBytes(ahead.GetHeldBytes());
  modelSpace->GetEntities().SetDwgAhead(&ahead);
  const bool spacesRead = ReadDwgSpace(filer, 0, kModelSpace) && ReadDwgSpace(filer, 1, kPaperSpace);
  modelSpace->GetEntities().SetDwgAhead(nullptr);
  if (!spacesRead) return kFcStatusReadError;
  NameUnnamedBlocks(filer);
  for (std::size_t renamed = GiveRepeatedNamesUniqueOnes().size(); renamed > 0; --renamed) {
    filer.CountRepair("BLOCK_RECORD");
  }
  RemoveSelfReferences();
  return kFcStatusOk;
}

void FcBlockList::NameUnnamedBlocks(FcFilerDwg& filer) {
  for (int i = 0; i < records_.count; ++i) {
    if (!records_[i]->GetName().empty()) continue;
    records_[i]->SetName(FreeName("Unnamed"));
    filer.CountRepair("BLOCK_RECORD");
  }
}

std::vector<std::pair<FcBlock*, std::string>> FcBlockList::GiveRepeatedNamesUniqueOnes() {
  std::vector<std::pair<FcBlock*, std::string>> renamed;
  const int codePage = GetNamesCodePage();
  BuildNameIndex();
  FcNumberedNames numbers;
  for (int i = 0; i < records_.count; ++i) {
    const std::string name = records_[i]->GetName();
    if (name.empty() || nameIndex_.Find(name) == i) continue;
    const std::string unique = numbers.Next(
        name, codePage, [codePage](std::string_view base) { return FoldedName(base, codePage); },
        [this](const std::string& candidate) { return nameIndex_.Find(candidate) >= 0; });
    twinAt_ = i;
    records_[i]->SetName(unique);
    twinAt_ = -1;
    renamed.emplace_back(records_[i], name);
  }
  return renamed;
}
