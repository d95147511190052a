#include "database/entity_sets.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dwg_entity_prefetch.h"
#include "database/entity.h"
#include "database/entity_set_growths.h"
#include "database/entity_set_place_searches.h"
#include "database/ext_dictionary_dwg.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layer_handle_drops.h"
#include "database/object_factory.h"
#include "database/owned_copies.h"
#include "database/section_end.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Sets up to this size answer membership tests by a scan.
constexpr int kScannedSetSize = 32;

thread_local std::size_t removalWork = 0;
thread_local std::size_t handleSearchWork = 0;
thread_local std::size_t placeSearchWork = 0;

// Entities leaving a set this many times as large as their number are
// found from the end before they are taken out; a larger share leaves in
// one pass over the whole set.
constexpr std::size_t kLeavingShare = 8;
thread_local std::size_t entityVisits = 0;
std::atomic<std::size_t> growths{0};

// The DWG type of a heavy (2D) polyline, whose vertices follow it.
constexpr DwgObjectType kDwgType2dPolyline = 15;

// The class of a POLYLINE record by its header's group 70: 3D polylines
// and meshes (bits 8, 16, 64) have their own.
const char* PolylineClass(int flags) { return (flags & (8 | 16 | 64)) != 0 ? "FcPolyline3d" : "POLYLINE"; }

// The class of a DIMENSION record by the low three bits of its group 70;
// null for kind 7, whose records are skipped.
const char* DimensionClass(int kind) {
  switch (kind & 7) {
    case 1: return "FcDimAligned";
    case 2: return "FcDim2LAng";
    case 3: return "FcDimDiameter";
    case 4: return "FcDimRadius";
    case 5: return "FcDim3PAng";
    case 6: return "FcDimOrdinate";
    case 0: return "FcDimRotate";
    default: return nullptr;
  }
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// An entity that was read but is not kept: it leaves the layer it was put on
// before it is deleted.
void Discard(FcEntity* entity) {
  if (entity->GetLayer() != nullptr) entity->GetLayer()->RemoveEntityHandle(entity);
  delete entity;
}

// A block reference with attributes: its attributes and their SEQEND stand
// in the set after it. A heavy polyline, which says the same of itself,
// keeps its vertices and SEQEND in itself.
bool HoldsSequenceInSet(const FcEntity& entity) {
  return entity.GetEntitiesFollow() == 1 && entity.GetDwgType() != kDwgType2dPolyline;
}

// Passes over the rest of a SEQEND that ends nothing, which holds nothing
// to lose, unread; 0, or 1 at the end of the input.
int SkipSeqend(FcFiler& filer) { return filer.SkipToNextRecord(); }

// Passes over the rest of a record that is not read; 0, or 1 at the end of
// the input.
int SkipRecord(FcFiler& filer) {
  filer.SetSkippedRecords();
  return filer.SkipToNextEntity();
}

// Reads the entity record whose group 0 (the upper-cased name) has just
// been read into the set, or passes over a record that makes no entity.
// kept tells whether an entity joined the set; none does when paperSpace
// says the set is a paper-space block's. 0, or the set reader's failure
// result.
int ReadDxfRecord(FcEntitySets& set, FcFiler& filer, std::string_view name, bool paperSpace, bool& kept) {
  kept = false;
  FcObject* object = nullptr;
  if (name == "DIMENSION") {
    filer.SetMark();
    const char* className = "FcDimRotate";
    FcResBuf group;
    bool typeRead = false;
    // A group the filer refuses ends the look: the record's reader then
    // refuses it too, and the record alone is left out.
    while (!typeRead && filer.ReadGroup(group)) {
      if (group.type == 0) break;
      if (group.type == 70) {
        className = DimensionClass(group.intValue);
        typeRead = true;
      }
    }
    if (className == nullptr) return SkipRecord(filer) != 0 ? kFcStatusEnd : kFcStatusOk;
    filer.SeekToMark();
    object = CreateObjectByName(className);
  } else if (name == "POLYLINE") {
    filer.SetMark();
    int flags = 0;
    FcResBuf group;
    while (filer.ReadGroup(group) && group.type != 0) {
      if (group.type == 70) flags = group.intValue;
    }
    filer.SeekToMark();
    object = CreateObjectByName(PolylineClass(flags));
  } else {
    object = CreateObjectByName(name);
  }

  FcEntity* entity = object != nullptr ? object->AsEntity() : nullptr;
  if (entity == nullptr) {
    delete object;
    return SkipRecord(filer) != 0 ? kFcStatusEnd : kFcStatusOk;
  }
  const FcFiler::Place start = filer.GetPlace();
  const int result = entity->ReadDxf(filer);
  if (result > 0) {
    // One record its reader refuses (a coordinate that is no finite
    // number, counts its groups belie) is left out and counted, as other
    // readers leave it out: the rest of the file is the user's drawing.
    delete entity;
    filer.SeekToPlace(start);
    if (filer.SkipToNextEntity() != 0) return kFcSequenceEntityFailed;
    filer.CountSkippedRecord(std::string(name));
    return kFcStatusOk;
  }
  // A record its reader cannot keep (a hatch with a spline edge) is counted
  // with the passed-over ones, so that the user is told it is left out.
  if (result < 0) filer.CountSkippedRecord(std::string(name));
  const bool inPaperSpace = paperSpace || entity->GetPaperSpace() != 0;
  if (result == 0 && inPaperSpace) filer.CountSkippedRecord(PaperSpaceRecordName(name));
  kept = result == 0 && !inPaperSpace && set.AddNew(entity);
  if (!kept) delete entity;
  return kFcStatusOk;
}

}  // namespace

std::size_t EntitySetsRemovalWork() { return removalWork; }

std::size_t EntitySetsHandleSearchWork() { return handleSearchWork; }

std::size_t EntitySetsPlaceSearchWork() { return placeSearchWork; }

void CountEntityVisits(int entities) { entityVisits += static_cast<std::size_t>(std::max(entities, 0)); }

std::size_t EntityVisitsOnThisThread() { return entityVisits; }

std::size_t EntitySetsGrowths() { return growths.load(std::memory_order_relaxed); }

FcEntitySets::FcEntitySets(int growthStep) { entities_.growBy = growthStep; }

FcEntitySets::~FcEntitySets() {
  entities_.RemoveAll();
  DropIndex();
  ownerBlock_ = nullptr;
}

void FcEntitySets::RemoveAll(bool deleteEntities) {
  if (deleteEntities) {
    for (FcEntity* entity : *this) delete entity;
  }
  entities_.RemoveAll();
  DropIndex();
}

bool FcEntitySets::Reserve(int n) { return entities_.Grow(n); }

void FcEntitySets::ReleaseSpare() { entities_.ReleaseSpare(); }

FcEntity* FcEntitySets::GetAt(int index) const {
  if (index < 0 || index >= entities_.count) return nullptr;
  return entities_.items[index];
}

int FcEntitySets::IndexOf(const FcEntity* entity) const {
  if (!Contains(entity)) return -1;
  for (int i = entities_.count - 1; i >= 0; --i) {
    ++placeSearchWork;
    if (entities_.items[i] == entity) return i;
  }
  return -1;
}

bool FcEntitySets::Contains(const FcEntity* entity) const {
  if (entity == nullptr) return false;
  if (const EntityPointerIndex* index = index_.load(std::memory_order_acquire)) return index->Contains(entity);
  // A small set is scanned faster than an index is built, and without the
  // index's memory.
  if (entities_.count <= kScannedSetSize) return std::find(begin(), end(), entity) != end();
  return BuildIndex().Contains(entity);
}

const EntityPointerIndex& FcEntitySets::BuildIndex() const {
  auto built = std::make_unique<EntityPointerIndex>();
  for (const FcEntity* entity : *this) built->Insert(entity);
  EntityPointerIndex* published = nullptr;
  if (index_.compare_exchange_strong(published, built.get(), std::memory_order_acq_rel)) return *built.release();
  return *published;
}

void FcEntitySets::DropIndex() { delete index_.exchange(nullptr, std::memory_order_acq_rel); }

FcEntity* FcEntitySets::FindByHandle(FcHandle handle) const {
  if (handle == 0) return nullptr;
  for (FcEntity* entity : *this) {
    if (entity != nullptr && entity->GetHandle() == handle) return entity;
  }
  return nullptr;
}

FcEntity* FcEntitySets::FindRecentByHandle(FcHandle handle) const {
  if (handle == 0) return nullptr;
  for (int i = entities_.count - 1; i >= 0; --i) {
    ++handleSearchWork;
    FcEntity* entity = entities_.items[i];
    if (entity != nullptr && entity->GetHandle() == handle) return entity;
  }
  return nullptr;
}

void FcEntitySets::Append(FcEntity* entity) {
  entities_.items[entities_.count++] = entity;
  if (EntityPointerIndex* index = index_.load(std::memory_order_relaxed)) index->Insert(entity);
  if (ownerBlock_ != nullptr && KindDrawsABlock(entity->GetKind())) ownerBlock_->NoteDrawn(*entity);
}

bool FcEntitySets::Add(FcEntity* entity) {
  if (entity == nullptr || Contains(entity)) return false;
  return AddNew(entity);
}

bool FcEntitySets::AddNew(FcEntity* entity) {
  if (entity == nullptr) return false;
  if (ownerBlock_ == nullptr && entity->GetBlock() != nullptr) {
    AddSequenceOf(entity);
    return true;
  }
  // Growing by half the count keeps filling a large set linear while a
  // small set holds little more than its entities.
  if (entities_.count + 1 >= entities_.capacity) {
    if (entities_.count > 0) growths.fetch_add(1, std::memory_order_relaxed);
    if (!Reserve(std::max(1, entities_.count / 2))) return false;
  }
  if (ownerBlock_ != nullptr && entity->GetDwgType() <= 0) {
    const FcGraph* graph = GetOwnerGraph();
    entity->SetDwgType(graph != nullptr ? graph->GetCustomClassType(entity->GetRecordName()) : 0);
  }
  Append(entity);
  return true;
}

void FcEntitySets::AddSequenceOf(FcEntity* entity) {
  // Only an entity of a run needs its place in the block: looked up for
  // each entity of thousands added in their block's order (an explode's
  // parts kept as the previous selection), each search walked from the
  // end past all those added after it.
  if (!entity->IsSubEntity() && entity->GetEntitiesFollow() != 1) {
    if (Reserve(1) && !Contains(entity)) Append(entity);
    return;
  }
  const FcEntitySets& blockSet = entity->GetBlock()->GetEntities();
  const int index = blockSet.IndexOf(entity);
  FcEntity* head = entity;
  int headIndex = index;
  int walked = 0;
  if (entity->IsSubEntity()) {
    for (int i = index - 1; i >= 0; --i) {
      ++walked;
      if (!blockSet.GetAt(i)->IsSubEntity()) {
        head = blockSet.GetAt(i);
        headIndex = i;
        break;
      }
    }
  }
  if (!Reserve(walked + 1)) return;
  if (!Contains(head)) Append(head);
  if (head->GetEntitiesFollow() != 1 || headIndex < 0) return;

  bool afterSubEntity = false;
  for (int i = headIndex + 1; i < blockSet.GetCount(); ++i) {
    FcEntity* next = blockSet.GetAt(i);
    const bool take = next->IsSubEntity() || (afterSubEntity && next->GetKind() == kEntitySeqend);
    if (!take) return;
    if (!Contains(next) && Reserve(1)) Append(next);
    if (!next->IsSubEntity()) return;
    afterSubEntity = true;
  }
}

void FcEntitySets::EraseAt(int index) {
  FcEntity* entity = entities_.items[index];
  removalWork += static_cast<std::size_t>(entities_.count - index);
  std::copy(entities_.items + index + 1, entities_.items + entities_.count, entities_.items + index);
  entities_.items[--entities_.count] = nullptr;
  if (EntityPointerIndex* index = index_.load(std::memory_order_relaxed)) index->Erase(entity);
}

bool FcEntitySets::Remove(const FcEntity* entity) {
  if (!Contains(entity)) return false;
  const auto found = std::find(begin(), end(), entity);
  removalWork += static_cast<std::size_t>(found - begin());
  EraseAt(static_cast<int>(found - begin()));
  return true;
}

FcEntity* FcEntitySets::RemoveAt(int index) {
  FcEntity* entity = GetAt(index);
  if (entity == nullptr && (index < 0 || index >= entities_.count)) return nullptr;
  EraseAt(index);
  return entity;
}

FcEntity* FcEntitySets::RemoveByHandle(FcHandle handle) {
  for (int i = 0; i < entities_.count; ++i) {
    FcEntity* entity = entities_.items[i];
    if (entity != nullptr && entity->GetHandle() == handle) {
      EraseAt(i);
      return entity;
    }
  }
  return nullptr;
}

int FcEntitySets::Subtract(const FcEntitySets& other) {
  if (&other == this) {
    const int count = entities_.count;
    RemoveAll(false);
    return count;
  }
  return Subtract(std::span<FcEntity* const>(other.begin(), other.end()));
}

int FcEntitySets::Subtract(std::span<FcEntity* const> leaving) {
  // Asked of the set's own index: a list of entities the set does not hold
  // costs no pass over it.
  EntityPointerIndex owed;
  for (const FcEntity* entity : leaving) {
    if (Contains(entity)) owed.Insert(entity);
  }
  if (owed.Size() == 0) return 0;
  // An entity leaves as often as the list names it, from its first
  // occurrence on, as one Remove after another would take it. What comes
  // before the first of them stays as it is: an undo takes out what its
  // step made, at the end of a list of any length.
  EntityPointerIndex* index = index_.load(std::memory_order_relaxed);
  const int first = FirstPlaceLeaving(owed, leaving);
  int kept = first;
  int removed = 0;
  for (int i = first; i < entities_.count; ++i) {
    ++removalWork;
    FcEntity* entity = entities_.items[i];
    if (!owed.Contains(entity)) {
      entities_.items[kept++] = entity;
      continue;
    }
    owed.Erase(entity);
    if (index != nullptr) index->Erase(entity);
    ++removed;
  }
  std::fill(entities_.items + kept, entities_.items + entities_.count, nullptr);
  entities_.count = kept;
  return removed;
}

int FcEntitySets::FirstPlaceLeaving(const EntityPointerIndex& owed, std::span<FcEntity* const> leaving) const {
  const EntityPointerIndex* index = index_.load(std::memory_order_relaxed);
  // A pass over the whole set costs what taking out a good share of it
  // does anyway.
  if (index == nullptr || leaving.size() * kLeavingShare >= static_cast<std::size_t>(entities_.count)) return 0;
  // The occurrences to meet from the end: all of each leaving entity's,
  // unless the list names one less often than the set holds it, whose
  // first occurrences then leave and its last stay.
  std::unordered_set<const FcEntity*> wanted;
  std::size_t toMeet = 0;
  for (const FcEntity* entity : leaving) {
    if (!owed.Contains(entity) || !wanted.insert(entity).second) continue;
    const std::size_t held = index->Count(entity);
    if (owed.Count(entity) < held) return 0;
    toMeet += held;
  }
  for (int i = entities_.count - 1; i >= 0; --i) {
    ++removalWork;
    if (wanted.contains(entities_.items[i]) && --toMeet == 0) return i;
  }
  return 0;
}

void FcEntitySets::CopyFrom(const FcEntitySets& other) {
  if (&other == this) return;
  entities_.RemoveAll();
  if (other.entities_.count > 0) {
    entities_.items = new FcEntity*[static_cast<std::size_t>(other.entities_.count)];
    std::copy(other.begin(), other.end(), entities_.items);
    entities_.count = other.entities_.count;
    entities_.capacity = other.entities_.count;
  }
  DropIndex();
}

void FcEntitySets::TakeFrom(FcEntitySets& other) {
  if (&other == this) return;
  entities_.RemoveAll();
  entities_.items = std::exchange(other.entities_.items, nullptr);
  entities_.count = std::exchange(other.entities_.count, 0);
  entities_.capacity = std::exchange(other.entities_.capacity, 0);
  DropIndex();
  index_.store(other.index_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_release);
}

int FcEntitySets::Merge(const FcEntitySets& other) {
  if (&other == this || !Reserve(other.GetCount())) return 0;
  int appended = 0;
  for (FcEntity* entity : other) {
    if (Contains(entity) || !Reserve(1)) continue;
    Append(entity);
    ++appended;
  }
  return appended;
}

int FcEntitySets::CollectAttributeDefs(FcEntitySets& target) const {
  int offered = 0;
  for (FcEntity* entity : *this) {
    if (entity == nullptr || entity->GetKind() != kEntityAttributeDef) continue;
    target.Add(entity);
    ++offered;
  }
  return offered;
}

int FcEntitySets::CopyFromOtherGraph(const FcEntitySets& source, FcGraph& target, bool keepHandles) {
  Reserve(source.GetCount());
  for (const FcEntity* original : source) {
    if (original == nullptr) continue;
    FcEntity* clone = original->CloneFromOtherGraph(target);
    if (clone == nullptr || !Reserve(1)) {
      delete clone;
      continue;
    }
    Append(clone);

    const std::string_view layerName = original->GetLayer() != nullptr
                                           ? std::string_view(original->GetLayer()->GetName())
                                           : original->GetLayerName().str();
    FcLayer* layer = target.GetLayerList().FindByName(layerName);
    if (layer == nullptr) layer = target.GetCurrentLayer();
    if (layer != nullptr && clone->GetLayer() != layer) clone->SetLayer(layer);

    const int classIndex = target.GetClassList().IndexOf(clone->GetRecordName());
    if (classIndex >= 0) clone->SetDwgType(static_cast<DwgObjectType>(500 + classIndex));

    if (keepHandles) {
      clone->SetHandle(original->GetHandle());
    } else {
      target.TakeHandle(*clone);
      GiveNewExtDictionary(*original, *clone, target);
    }
    if (clone->GetLayer() != nullptr) clone->GetLayer()->AddEntityHandle(clone);
    if (keepHandles) clone->AdoptCopiedBlock(*original, target);
  }
  return source.GetCount();
}

int FcEntitySets::LastOfSequence(int head) const {
  int last = head;
  while (last + 1 < entities_.count && entities_.items[last + 1]->IsSubEntity()) ++last;
  if (last > head && last + 1 < entities_.count && entities_.items[last + 1]->GetKind() == kEntitySeqend) ++last;
  return last;
}

void FcEntitySets::DeleteSequence(int head) {
  FcLayerHandleDrops drops;
  DeleteSequence(head, drops);
}

void FcEntitySets::DeleteSequence(int head, FcLayerHandleDrops& drops) {
  for (int k = LastOfSequence(head); k >= head; --k) {
    FcEntity* removed = RemoveAt(k);
    drops.Add(*removed);
    delete removed;
  }
}

int FcEntitySets::WriteDxf(FcFiler& filer) {
  for (int i = 0; i < entities_.count; ++i) {
    FcEntity* entity = entities_.items[i];
    if (entity->WriteDxfRecord(filer) != kFcStatusOk) {
      // A record left out takes its extended data and the sequence that
      // follows it along: alone they would attach to the record before.
      const int last = LastOfSequence(i);
      filer.StepProgress(static_cast<std::uint32_t>(last - i + 1));
      i = last;
      continue;
    }
    filer.StepProgress(1);
  }
  return kFcStatusOk;
}

int FcEntitySets::ReadDxf(FcFiler& filer, bool paperSpace) {
  FcResBuf group;
  // A SEQEND ends the sequence of the last record that was neither a vertex
  // nor an attribute. Only a block reference's attributes stand in the set
  // before their SEQEND (a polyline reads its own), and only one SEQEND
  // ends them: any other, or one whose head was passed over, would stand
  // alone in the set ending nothing, and a DWG save drops it.
  bool sequenceOpen = false;
  int sequenceHead = -1;
  bool lastKeptWasInsert = false;
  // Some writers end a block reference's attributes with the next record
  // instead of a SEQEND, or flag attributes that never come: the reference
  // is saved as it stands, its attributes closed by a SEQEND of their own.
  const auto closeSequence = [&] {
    if (!sequenceOpen) return;
    sequenceOpen = false;
    FcEntity* head = entities_.items[sequenceHead];
    if (sequenceHead == entities_.count - 1) {
      head->SetEntitiesFollow(0);
      return;
    }
    auto* seqend = new FcSeqend;
    seqend->SetLayerName(head->GetLayerName().str());
    if (!AddNew(seqend)) delete seqend;
  };
  while (filer.ReadGroup(group)) {
    if (group.type != 0) continue;
    const std::string upperName = UpperAscii(group.text != nullptr ? group.text : "");
    // Compared as a view, which tests the length first.
    const std::string_view name = upperName;
    if (name != "ATTRIB" && name != "SEQEND" && name != "VERTEX") closeSequence();
    if (name == "ENDSEC" || name == "ENDBLK") return kFcStatusOk;
    if (EndsSectionWithoutEndsec(filer, name)) return kFcStatusOk;
    if (name == "BLOCK") return kFcSequenceBlockMet;
    if (name == "SEQEND" && !sequenceOpen) {
      if (SkipSeqend(filer) != 0) return kFcStatusEnd;
      continue;
    }
    // Some writers leave out the flag that says attributes follow a block
    // reference: those right after it are its own all the same.
    if (name == "ATTRIB" && !sequenceOpen && lastKeptWasInsert) {
      entities_.items[entities_.count - 1]->SetEntitiesFollow(1);
      sequenceOpen = true;
      sequenceHead = entities_.count - 1;
    }
    // An attribute whose block reference was passed over, or that follows
    // none, belongs to nothing: kept, it would stand alone in the set, and
    // a DWG save drops it.
    if (name == "ATTRIB" && !sequenceOpen) {
      filer.CountSkippedRecord(upperName);
      if (SkipRecord(filer) != 0) return kFcStatusEnd;
      lastKeptWasInsert = false;
      continue;
    }
    bool kept = false;
    const int result = ReadDxfRecord(*this, filer, name, paperSpace, kept);
    if (result != kFcStatusOk) return result;
    lastKeptWasInsert = kept && entities_.items[entities_.count - 1]->GetKind() == kEntityInsert;
    if (name == "SEQEND") {
      sequenceOpen = false;
    } else if (name != "VERTEX" && name != "ATTRIB") {
      sequenceOpen = kept && HoldsSequenceInSet(*entities_.items[entities_.count - 1]);
      sequenceHead = entities_.count - 1;
    }
  }
  return kFcStatusEnd;
}

int FcEntitySets::WriteDwg(FcFilerDwg& filer) {
  FcHandle previous = 0;
  for (int i = 0; i < entities_.count; ++i) {
    FcEntity* entity = entities_.items[i];
    FcHandle next = i + 1 < entities_.count ? entities_.items[i + 1]->GetHandle() : 0;
    FcHandle firstAttribute = 0;
    FcHandle lastAttribute = 0;
    FcHandle seqend = 0;
    int seqendIndex = -1;
    const bool withAttributes = HoldsSequenceInSet(*entity);
    if (withAttributes && i + 1 == entities_.count) {
      entity->SetEntitiesFollow(0);
    } else if (withAttributes) {
      seqendIndex = i + 1;
      while (seqendIndex < entities_.count &&
             entities_.items[seqendIndex]->GetKind() != kEntitySeqend) {
        if (firstAttribute == 0) firstAttribute = entities_.items[seqendIndex]->GetHandle();
        lastAttribute = entities_.items[seqendIndex]->GetHandle();
        ++seqendIndex;
      }
      const bool hasSeqend = seqendIndex < entities_.count;
      seqend = hasSeqend ? entities_.items[seqendIndex]->GetHandle() : 0;
      next = hasSeqend && seqendIndex + 1 < entities_.count
                 ? entities_.items[seqendIndex + 1]->GetHandle()
                 : 0;
    }
    entity->WriteDwg(filer, previous, next, firstAttribute, lastAttribute, seqend);
    entity->WriteDwgSubRecords(filer);
    if (seqendIndex >= 0) i = WriteDwgAttributes(filer, i, seqendIndex);
    previous = entity->GetHandle();
    filer.StepProgress(1);
  }
  return kFcStatusOk;
}

int FcEntitySets::WriteDwgAttributes(FcFilerDwg& filer, int head, int seqend) {
  // Attributes and their SEQEND name the block reference as their owner.
  FcDwgOwnerOverride owner(filer, entities_.items[head]->GetHandle());
  const std::uint8_t kind = ownerBlock_ != nullptr ? ownerBlock_->GetKind() : kBlockKindOther;
  if (ownerBlock_ != nullptr) ownerBlock_->SetKind(kBlockKindOther);
  FcHandle previous = 0;
  for (int i = head + 1; i < seqend && i < entities_.count; ++i) {
    FcEntity* attribute = entities_.items[i];
    attribute->SetEntitiesFollow(0);
    const FcHandle next = i + 1 < seqend && i + 1 < entities_.count ? entities_.items[i + 1]->GetHandle() : 0;
    attribute->WriteDwg(filer, previous, next, 0, 0, 0);
    previous = attribute->GetHandle();
    filer.StepProgress(1);
  }
  if (seqend < entities_.count) {
    entities_.items[seqend]->WriteDwg(filer, 0, 0, 0, 0, 0);
    filer.StepProgress(1);
  }
  if (ownerBlock_ != nullptr) ownerBlock_->SetKind(kind);
  return std::min(seqend, entities_.count - 1);
}

int FcEntitySets::ReadDwgChain(FcFilerDwg& filer, FcHandle first, FcHandle last) {
  filer.BeginChainWalk();
  return ReadDwgChainOnce(filer, first, last, false);
}

int FcEntitySets::ReadDwgChainOnce(FcFilerDwg& filer, FcHandle first, FcHandle last, bool nested) {
  FcGraph* graph = filer.GetGraph();
  if (graph == nullptr) return kFcStatusReadError;
  FcHandle current = first;
  for (;;) {
    // A chain that comes back to a record already read would never end.
    if (!filer.VisitRecord(current)) return kFcStatusReadError;
    std::int64_t size = 0;
    std::int16_t type = 0;
    const std::int64_t offset = filer.SeekObject(current, size, type);
    if (offset <= 0 || type <= 0) return kFcStatusReadError;

    FcHandle previous = 0;
    FcHandle next = 0;
    // An entity that another block's chain holds as well stays that
    // block's: read again, the drawing would hold two entities of one
    // handle. The chain goes on past it.
    const bool claimed = filer.ClaimObject(current);
    FcDwgEntityPrefetch::Decoded ahead;
    const bool decodedAhead = claimed && dwgAhead_ != nullptr && dwgAhead_->Take(filer, current, ahead);
    FcObject* object = !claimed                       ? nullptr
                       : decodedAhead                 ? ahead.entity
                       : IsEmbeddedTableDwgType(type) ? nullptr
                                                      : graph->CreateObjectByDwgType(type);
    FcEntity* entity = object != nullptr ? object->AsEntity() : nullptr;
    if (object != nullptr && entity == nullptr) {
      delete object;
      return kFcStatusReadError;
    }
    if (entity == nullptr) {
      if (FcEntity::ReadDwgLinks(filer, current, previous, next) != kFcStatusOk) return kFcStatusReadError;
      const std::string kind = DwgTypeRecordName(graph->GetClassList(), type);
      if (claimed) {
        filer.CountSkippedRecord(kind);
      } else {
        filer.CountRepair(kind);
      }
      filer.StepProgress(1);
    } else {
      FcHandle firstAttribute = 0;
      FcHandle lastAttribute = 0;
      FcHandle seqend = 0;
      int result = kFcStatusOk;
      if (decodedAhead) {
        previous = ahead.previous;
        next = ahead.next;
        firstAttribute = ahead.extra1;
        lastAttribute = ahead.extra2;
        seqend = ahead.extra3;
        entity->FinishDecodedAhead(graph);
      } else {
        entity->SetHandle(current);
        result = entity->ReadDwg(filer, size, offset, previous, next, firstAttribute, lastAttribute, seqend);
      }
      if (result != kFcStatusOk) {
        Discard(entity);
        if (FcEntity::ReadDwgLinks(filer, current, previous, next) != kFcStatusOk) return kFcStatusReadError;
        filer.CountSkippedRecord(DwgTypeRecordName(graph->GetClassList(), type));
      } else if (entity->GetPaperSpace() != 0) {
        Discard(entity);
        filer.CountSkippedRecord(PaperSpaceRecordName(DwgTypeRecordName(graph->GetClassList(), type)));
      } else if (!AddNew(entity)) {
        Discard(entity);
        filer.CountSkippedRecord(DwgTypeRecordName(graph->GetClassList(), type));
      } else {
        if (ownerBlock_ != nullptr) entity->SetBlockOfMember(ownerBlock_);
        AttachDwgExtDictionary(*entity, filer);
        const int subRecords = entity->ReadDwgSubRecords(filer, firstAttribute, lastAttribute);
        if (subRecords != kFcStatusNoDwgForm) {
          if (subRecords != kFcStatusOk) return kFcStatusReadError;
        } else if (entity->GetEntitiesFollow() == 1 && !nested) {
          if (firstAttribute != 0 && lastAttribute != 0 &&
              ReadDwgChainOnce(filer, firstAttribute, lastAttribute, true) != kFcStatusOk) {
            return kFcStatusReadError;
          }
          if (seqend != 0 && ReadDwgChainOnce(filer, seqend, seqend, true) != kFcStatusOk) {
            return kFcStatusReadError;
          }
        }
      }
    }
    if (current == last || next == 0 || first == last) return kFcStatusOk;
    current = next;
  }
}

FcGraph* FcEntitySets::GetOwnerGraph() const {
  return ownerBlock_ != nullptr ? ownerBlock_->GetGraph() : nullptr;
}
