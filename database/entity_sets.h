#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_set>

#include "core/data_array.h"
#include "core/handle.h"
#include "database/entity_pointer_index.h"

class FcBlock;
class FcDwgEntityPrefetch;
class FcEntity;
class FcFiler;
class FcFilerDwg;
class FcGraph;
class FcLayerHandleDrops;

// Results of the entity-sequence readers beyond the common status codes
// (database/object.h), numbered past them so that none reads as another.
inline constexpr int kFcSequenceBlockMet = 6;     // DXF: a BLOCK record, for the caller
inline constexpr int kFcSequenceEntityFailed = 7; // DXF: an entity record failed

// Growth steps of the sets the drawing keeps.
inline constexpr int kFcPreviousSelectionGrowth = 128;
// A block's set starts small: a drawing may hold many blocks of a few
// entities each, and a set grows by half its count once it is large.
inline constexpr int kFcBlockSetGrowth = 16;
inline constexpr int kFcModelSpaceGrowth = 8192;

// The ordered collection of entity pointers that blocks, selections, undo
// items and commands pass around. A set owns its pointer array, never its
// entities, unless its user deletes them explicitly (RemoveAll (true)); a
// block's own set is the one whose owner block is set.
//
// Membership tests of a large set use an index of the pointers, so they do
// not scan the whole set; what they answer is the same as a scan from the
// end. The index is built by the first test that needs it and kept in step
// with the array from then on: a set filled from a file (AddNew) has none,
// so a drawing of millions of entities opens without paying for one.
// The slots that removals on this thread have looked at or moved since it
// started: the work they did, for tests that bound it.
std::size_t EntitySetsRemovalWork();
// The slots that searches by handle from the end (FindRecentByHandle) on
// this thread have looked at since it started.
std::size_t EntitySetsHandleSearchWork();
// The entities that walks over every entity of a drawing visited on this
// thread since it started, each walk counting its drawing's entities (and
// block markers) as it starts. A walk of a large drawing misses the
// processor's cache at nearly every entity, whatever little it does there,
// so the steps that follow reading a file share what walks they can; tests
// hold the open to its walks by this count.
void CountEntityVisits(int entities);
std::size_t EntityVisitsOnThisThread();

class FcEntitySets {
 public:
  explicit FcEntitySets(int growthStep);
  virtual ~FcEntitySets();
  FcEntitySets(const FcEntitySets&) = delete;
  FcEntitySets& operator=(const FcEntitySets&) = delete;

  // Empties the set; with the flag set every entity is deleted too.
  void RemoveAll(bool deleteEntities);
  // Room for n more: nothing while count + n stays below the capacity,
  // else the capacity grows by the step (step + n when n is larger). False
  // when the memory cannot be had.
  bool Reserve(int n);
  // Gives back the room the set does not fill but for the one spare slot a
  // full array keeps: a block read from a file holds what it read and no
  // growth step more. Nothing when the smaller buffer cannot be had.
  void ReleaseSpare();

  int GetCount() const { return entities_.count; }
  int GetCapacity() const { return entities_.capacity; }
  int GetGrowthStep() const { return entities_.growBy; }
  void SetGrowthStep(int step) { entities_.growBy = step; }
  FcBlock* GetOwnerBlock() const { return ownerBlock_; }
  void SetOwnerBlock(FcBlock* block) { ownerBlock_ = block; }

  // Null outside 0 .. count - 1.
  FcEntity* GetAt(int index) const;
  FcEntity* const* begin() const { return entities_.items; }
  FcEntity* const* end() const { return entities_.items + entities_.count; }

  // The last index of the entity, -1 when absent.
  int IndexOf(const FcEntity* entity) const;
  bool Contains(const FcEntity* entity) const;
  // The first entity with the handle; null for handle 0.
  FcEntity* FindByHandle(FcHandle handle) const;
  // The last entity with the handle, looked for from the end, where the
  // entities a step made or put back stand: in a drawing, whose handles
  // are its own, the one FindByHandle finds.
  FcEntity* FindRecentByHandle(FcHandle handle) const;

  // False when the entity is already in the set. A set that is not a
  // block's own set takes an entity of a block together with its sequence:
  // head, sub-entities and SEQEND.
  bool Add(FcEntity* entity);
  // Add for an entity just made or read, which no set holds yet: the
  // membership test is skipped.
  bool AddNew(FcEntity* entity);
  // None of the removals deletes the entity.
  bool Remove(const FcEntity* entity);
  FcEntity* RemoveAt(int index);
  FcEntity* RemoveByHandle(FcHandle handle);
  // Removes the first occurrence of each entity of the other set; how many
  // were removed.
  int Subtract(const FcEntitySets& other);
  // The same for a list: one pass over the set, which keeps the order of
  // what stays, however many leave.
  int Subtract(std::span<FcEntity* const> leaving);
  // The other set's pointers, shared.
  void CopyFrom(const FcEntitySets& other);
  // Takes over the other set's array; the other set is left empty.
  void TakeFrom(FcEntitySets& other);
  // Appends each entity of the other set that this one lacks; how many.
  int Merge(const FcEntitySets& other);
  // Adds every attribute definition of this set to the target; how many
  // were offered.
  int CollectAttributeDefs(FcEntitySets& target) const;
  // Appends clones of the source's entities made in the target drawing;
  // the source's count.
  int CopyFromOtherGraph(const FcEntitySets& source, FcGraph& target, bool keepHandles);

  // Deletes the entity at head with the sequence that follows it (its
  // sub-entities and their SEQEND), each taken off its layer's list.
  void DeleteSequence(int head);
  // The same, leaving them to the drops to take off their layers' lists:
  // for many deletions from a large drawing.
  void DeleteSequence(int head, FcLayerHandleDrops& drops);
  // The index of the last entity of the sequence that starts at head: its
  // sub-entities and their SEQEND, or head itself.
  int LastOfSequence(int head) const;

  // The entity records in order, each followed by its extended data; a
  // record that writes nothing takes its sequence along; 0.
  int WriteDxf(FcFiler& filer);
  // Reads entity records until ENDSEC or ENDBLK (0), a BLOCK record (4),
  // the end of input (1) or a failed record (5). Records of classes that
  // cannot be created are skipped and noted in the filer. The drawing keeps
  // no paper-space entities: those of a paper-space block, as those flagged
  // so, are passed over and counted under their paper-space names.
  int ReadDxf(FcFiler& filer, bool paperSpace = false);
  // The records of a block's own set with their links; 0.
  int WriteDwg(FcFilerDwg& filer);
  // Reads a chain of entity records from the first to the last handle into
  // a block's own set: 0, or 2 on a failed or looping chain.
  int ReadDwgChain(FcFilerDwg& filer, FcHandle first, FcHandle last);
  // Entities decoded ahead that the chain reader takes in place of reading
  // their records; null for none. The caller keeps it alive while set.
  void SetDwgAhead(FcDwgEntityPrefetch* ahead) { dwgAhead_ = ahead; }

 private:
  void Append(FcEntity* entity);
  void AddSequenceOf(FcEntity* entity);
  // Removes the slot and closes the gap.
  void EraseAt(int index);
  // Where a pass that takes the owed entities out may start: 0, or the
  // first place of the leaving entities found from the end when each of
  // them leaves as often as the set holds it.
  int FirstPlaceLeaving(const EntityPointerIndex& owed, std::span<FcEntity* const> leaving) const;
  // Fills the index from the array once and answers it; safe on several
  // threads at once (the first one done publishes its index).
  const EntityPointerIndex& BuildIndex() const;
  void DropIndex();
  // The drawing of the owner block, or null.
  FcGraph* GetOwnerGraph() const;
  // The chain reader; a handle is read at most once per call of
  // ReadDwgChain, and the attributes read for a head do not read
  // attributes of their own.
  int ReadDwgChainOnce(FcFilerDwg& filer, FcHandle first, FcHandle last, bool nested);
  // Writes the attributes that follow the entity at index head and their
  // SEQEND; the index of the last entity written.
  int WriteDwgAttributes(FcFilerDwg& filer, int head, int seqend);

  CDataArray<FcEntity*> entities_;
  FcBlock* ownerBlock_ = nullptr;
  FcDwgEntityPrefetch* dwgAhead_ = nullptr;
  // Once built: every entity of the array, as often as it occurs there.
  // Owned; made by the first membership test that needs it, so that the
  // many small sets of a drawing (one per block) pay one pointer for it.
  mutable std::atomic<EntityPointerIndex*> index_{nullptr};
};
