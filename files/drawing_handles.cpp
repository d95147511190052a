/*
 * Finds out whether two objects of a drawing share a handle. A walk over the tables, blocks and
 * dictionary trees feeds each object to a census, which marks its handle in a bitmap or, for large
 * ones, a set. The first handle met twice clears a flag that nothing sets again, while the marks
 * stay usable for lookups.
 */
#include "files/drawing_handles.h"

#include "database/block.h"
#include "database/block_markers.h"
#include "database/dictionary.h"
#include "database/entity_sets.h"
#include "database/graph.h"

namespace {

// Bounds the bitmap at 67,108,864 bits, 8 MiB at one bit a handle, so a single huge handle in a
// file cannot make it grow without end.
constexpr FcHandle kHandleBitmapLimit = FcHandle{1} << 26;

template <typename Table>
void CountRecords(const Table& table, FcHandleCensus& census) {
  for (int i = 0; i < table.GetCount(); ++i) census.Count(*table.GetAt(i));
}

// Every table, record, block and block marker that is found by its handle,
// with what they own, and the named-object dictionary's tree; the blocks'
// entities when asked.
void CountHandleHolders(const FcGraph& graph, FcHandleCensus& census, bool withEntities) {
  census.CountTree(graph.GetNamedObjects());
  const FcObject* const controls[] = {&graph.GetBlockList(),    &graph.GetLayerList(),
                                      &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                                      &graph.GetDimStyleList(), &graph.GetViewportList(),
                                      &graph.GetViewportList().GetActive(), &graph.GetUcsList(),
                                      &graph.GetAppIdList(),    &graph.GetViewList()};
  for (const FcObject* control : controls) census.Count(*control);
  CountRecords(graph.GetLayerList(), census);
  CountRecords(graph.GetLinetypeList(), census);
  CountRecords(graph.GetTextStyleList(), census);
  CountRecords(graph.GetDimStyleList(), census);
  CountRecords(graph.GetUcsList(), census);
  CountRecords(graph.GetViewList(), census);
  CountRecords(graph.GetAppIdList(), census);
  const FcBlockList& blocks = graph.GetBlockList();
  if (withEntities) CountEntityVisits(blocks.GetCount());
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    census.Count(*block);
    if (block->GetBegin() != nullptr) census.Count(*block->GetBegin());
    if (block->GetEnd() != nullptr) census.Count(*block->GetEnd());
    if (!withEntities) continue;
    for (const FcEntity* entity : block->GetEntities()) census.Count(*entity);
  }
}

}  // namespace

void FcHandleCensus::CountHandle(const FcObject& object) {
  const FcHandle handle = object.GetHandle();
  if (handle == 0) return;
  if (handle >= kHandleBitmapLimit) {
    if (!beyond_.insert(handle).second) unique_ = false;
    return;
  }
  // Growing comes before the bit is read: handle 5 on an empty bitmap makes six bits, 0 to 5.
  if (handle >= seen_.size()) seen_.resize(static_cast<std::size_t>(handle) + 1);
  if (seen_[handle]) unique_ = false;
  seen_[handle] = true;
}

// The object itself is not noted in reached_, so passing it twice would count its handle as
// shared; callers pass each object once.
void FcHandleCensus::Count(const FcObject& object) {
  CountHandle(object);
  if (const FcDictionary* extension = object.GetExtDictionary()) CountTree(*extension);
}

// A list rather than the stack holds the walk, for the file decides how
// deep the objects nest.
void FcHandleCensus::CountTree(const FcObject& root) {
  std::vector<const FcObject*> pending{&root};
  while (!pending.empty()) {
    const FcObject* object = pending.back();
    pending.pop_back();
    // Ends the walk where dictionaries hold each other in a ring. The set lasts as long as the
    // census, so a tree reached again in a later call is passed over too.
    if (!reached_.insert(object).second) continue;
    CountHandle(*object);
    if (const FcDictionary* extension = object->GetExtDictionary()) pending.push_back(extension);
    const auto* dictionary = dynamic_cast<const FcDictionary*>(object);
    if (dictionary == nullptr) continue;
    for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
      if (const FcObject* held = dictionary->GetEntry(i).object) pending.push_back(held);
    }
  }
}

bool FcHandleCensus::Holds(FcHandle handle) const {
  if (handle == 0) return false;
  if (handle >= kHandleBitmapLimit) return beyond_.contains(handle);
  // A handle past the bitmap's end was never counted, and the size test keeps it from being read
  // there.
  return handle < seen_.size() && seen_[handle];
}

bool FcHandleCensus::AllUnique() const { return unique_; }

bool HandlesAreUnique(const FcGraph& graph) {
  FcHandleCensus census;
  CountHandleHolders(graph, census, true);
  return census.AllUnique();
}

void CountHandleHoldersBesideEntities(const FcGraph& graph, FcHandleCensus& census) {
  CountHandleHolders(graph, census, false);
}
