#include "database/undo_made_records.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/undo_made_block.h"
#include "database/undo_table_traits.h"

namespace {

using namespace undo_tables;

// A copy of the record of the handle, which leaves the table; null when
// the table lacks it or must keep it.
template <typename Traits>
std::unique_ptr<FcObject> TakeRecordOut(FcGraph& graph, FcHandle handle) {
  typename Traits::Record* record = Traits::Table(graph).FindByHandle(handle);
  if (record == nullptr || !Traits::MayDelete(*record)) return nullptr;
  std::unique_ptr<FcObject> copy = CopyRecord<Traits>(*record);
  // The drawing must not keep pointing at the record it loses.
  Traits::LetGo(graph, *record);
  Traits::Remove(graph, handle);
  return copy;
}

// The record made again from its copy, unless the table holds its handle.
template <typename Traits>
void PutRecordBack(FcGraph& graph, const FcObject& kept) {
  const auto& copy = static_cast<const typename Traits::Record&>(kept);
  if (Traits::Table(graph).FindByHandle(copy.GetHandle()) == nullptr) MakeAgain<Traits>(graph, copy);
}

// The drawing variable of the handle leaves its dictionary, kept here
// with the name of its entry.
std::unique_ptr<FcObject> TakeVariableOut(FcGraph& graph, FcHandle handle, std::string& name) {
  FcDictionary* variables = graph.GetVariableDictionary();
  const FcDictionaryEntry* entry = variables != nullptr ? variables->FindEntryByHandle(handle) : nullptr;
  if (entry == nullptr || entry->object == nullptr) return nullptr;
  std::unique_ptr<FcObject> copy(entry->object->CloneWhole());
  if (copy == nullptr) return nullptr;
  name = entry->name;
  variables->Remove(name);
  return copy;
}

void PutVariableBack(FcGraph& graph, std::unique_ptr<FcObject> kept, const std::string& name) {
  FcDictionary* variables = graph.GetVariableDictionary();
  if (variables == nullptr || variables->GetAt(name) != nullptr) return;
  FcObject* variable = kept.release();
  variables->SetAt(name, variable);
  if (variables->GetAt(name) != variable) delete variable;
}

thread_local std::size_t drawnBlockVisits = 0;

// How many entities of other blocks draw each block: a dimension the step
// rebuilt inside a block definition that outlives the step's Undo (an
// insert of a drawing rebuilds the dimensions it brings into the
// definition, which the step before it made) keeps the block it draws.
// Counted once for all the blocks one Undo takes out, and kept in step as
// each leaves, where asking of each block in turn walked every entity of
// the drawing once per block the step made.
class DrawnBlocks {
 public:
  explicit DrawnBlocks(const FcGraph& graph) {
    const FcBlockList& blocks = graph.GetBlockList();
    for (int b = 0; b < blocks.GetBlockCount(); ++b) {
      if (const FcBlock* block = blocks.GetAt(b)) Count(*block, 1);
    }
  }
  bool IsDrawn(FcHandle handle) const { return drawers_.contains(handle); }
  // The block left the drawing: what it draws loses its entities.
  void Left(const FcBlock& block) { Count(block, -1); }

 private:
  void Count(const FcBlock& block, int step) {
    for (const FcEntity* entity : block.GetEntities()) {
      ++drawnBlockVisits;
      const FcHandle drawn = entity->GetReferencedBlockHandle();
      if (drawn == 0 || drawn == block.GetHandle()) continue;
      if ((drawers_[drawn] += step) <= 0) drawers_.erase(drawn);
    }
  }

  std::unordered_map<FcHandle, int> drawers_;
};

template <typename Run>
void ForKind(FcMadeRecordKind kind, Run run) {
  switch (kind) {
    case FcMadeRecordKind::kLayer:
      return run(LayerTable{});
    case FcMadeRecordKind::kLinetype:
      return run(LinetypeTable{});
    case FcMadeRecordKind::kTextStyle:
      return run(TextStyleTable{});
    case FcMadeRecordKind::kBlock:
    case FcMadeRecordKind::kVariable:
      return;
  }
}

}  // namespace

FcUndoMadeRecords::Made::Made(FcMadeRecordKind madeKind, FcHandle madeHandle) : kind(madeKind), handle(madeHandle) {}
FcUndoMadeRecords::Made::~Made() = default;
FcUndoMadeRecords::Made::Made(Made&&) noexcept = default;
FcUndoMadeRecords::Made& FcUndoMadeRecords::Made::operator=(Made&&) noexcept = default;

FcUndoMadeRecords::FcUndoMadeRecords() = default;
FcUndoMadeRecords::~FcUndoMadeRecords() = default;

void FcUndoMadeRecords::Note(FcMadeRecordKind kind, FcHandle handle) {
  if (handle != 0) made_.emplace_back(kind, handle);
}

void FcUndoMadeRecords::Append(FcUndoMadeRecords& other) {
  for (Made& made : other.made_) made_.push_back(std::move(made));
  other.made_.clear();
}

std::size_t DrawnBlockVisitsOnThisThread() { return drawnBlockVisits; }

void FcUndoMadeRecords::TakeOut(FcGraph& graph) {
  if (records_ == nullptr) records_ = PresentRecordsHold(graph);
  std::optional<DrawnBlocks> drawn;
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    if (made->kind == FcMadeRecordKind::kBlock) {
      if (made->block == nullptr) made->block = std::make_unique<FcUndoMadeBlock>(made->handle);
      if (made->block->IsKept()) continue;
      if (!drawn) drawn.emplace(graph);
      if (drawn->IsDrawn(made->handle)) continue;
      const FcBlock* leaving = graph.GetBlockList().FindByHandle(made->handle);
      made->block->Exchange(graph);
      if (leaving != nullptr && made->block->IsKept()) drawn->Left(*leaving);
      continue;
    }
    if (made->record != nullptr) continue;
    if (made->kind == FcMadeRecordKind::kVariable) {
      made->record = TakeVariableOut(graph, made->handle, made->name);
      continue;
    }
    ForKind(made->kind, [&](auto traits) { made->record = TakeRecordOut<decltype(traits)>(graph, made->handle); });
  }
}

void FcUndoMadeRecords::PutBack(FcGraph& graph) {
  for (Made& made : made_) {
    if (made.kind == FcMadeRecordKind::kBlock) {
      if (made.block != nullptr && made.block->IsKept()) made.block->Exchange(graph);
      continue;
    }
    if (made.record == nullptr) continue;
    if (made.kind == FcMadeRecordKind::kVariable) {
      PutVariableBack(graph, std::move(made.record), made.name);
      continue;
    }
    ForKind(made.kind, [&](auto traits) { PutRecordBack<decltype(traits)>(graph, *made.record); });
    made.record.reset();
  }
  records_ = nullptr;
}
