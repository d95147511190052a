#include "database/undo_made_records.h"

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

// Whether an entity of another block still draws the block: a dimension
// the step rebuilt inside a block definition that outlives the step's
// Undo (an insert of a drawing rebuilds the dimensions it brings into the
// definition, which the step before it made) keeps the block it draws.
bool IsDrawn(const FcGraph& graph, FcHandle handle) {
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetCount(); ++b) {
    const FcBlock* block = blocks.GetAt(b);
    if (block == nullptr || block->GetHandle() == handle) continue;
    for (const FcEntity* entity : block->GetEntities()) {
      if (entity->GetReferencedBlockHandle() == handle) return true;
    }
  }
  return false;
}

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

void FcUndoMadeRecords::TakeOut(FcGraph& graph) {
  if (records_ == nullptr) records_ = PresentRecordsHold(graph);
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    if (made->kind == FcMadeRecordKind::kBlock) {
      if (made->block == nullptr) made->block = std::make_unique<FcUndoMadeBlock>(made->handle);
      if (!made->block->IsKept() && !IsDrawn(graph, made->handle)) made->block->Exchange(graph);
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
