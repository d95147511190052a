/*
 * Keeps private copies of a drawing's linetype records, so that a dialog can edit them without
 * touching the drawing. Load comes first, since it sets the graph that name lookups and shown
 * texts use. Loaded linetypes then replace a copy or join the end under a provisional handle.
 * WriteBack exchanges those for real handles and notes each old and new pair, which RealHandle
 * looks up.
 */
#include "commands/dialogs/linetype_table_copy.h"

#include "commands/dialogs/dialog_text.h"
#include "database/graph.h"
#include "database/linetype.h"

namespace {

// Far above any handle a drawing hands out.
constexpr FcHandle kFirstStandIn = FcHandle{1} << 62;

bool IsStandIn(FcHandle handle) { return handle >= kFirstStandIn; }

std::unique_ptr<FcLineType> CopyOf(const FcLineType& record) {
  auto copy = std::make_unique<FcLineType>();
  copy->CopyFrom(record);
  return copy;
}

}  // namespace

bool IsLinetypeMarkerName(std::string_view name) {
  return EqualsNoCase(name, "ByLayer") || EqualsNoCase(name, "ByBlock");
}

CLinetypeTableCopy::CLinetypeTableCopy() : nextStandIn_(kFirstStandIn) {}
CLinetypeTableCopy::~CLinetypeTableCopy() = default;

void CLinetypeTableCopy::Load(const FcGraph& graph) {
  records_.clear();
  written_.clear();
  reloaded_ = false;
  graph_ = &graph;
  const FcLinetypeList& table = graph.GetLinetypeList();
  for (int i = 0; i < table.GetCount(); ++i) records_.push_back(CopyOf(*table.GetAt(i)));
}

std::string CLinetypeTableCopy::ShownName(int index) const { return DialogText(graph_, GetAt(index).GetName()); }

std::string CLinetypeTableCopy::ShownDescription(int index) const {
  return DialogText(graph_, GetAt(index).GetDescription());
}

int CLinetypeTableCopy::FindByName(std::string_view name) const {
  for (int i = 0; i < GetCount(); ++i)
    if (SameTableName(graph_, GetAt(i).GetName(), name)) return i;
  return -1;
}

const FcLineType* CLinetypeTableCopy::FindByHandle(FcHandle handle) const {
  for (const auto& record : records_)
    if (record->GetHandle() == handle) return record.get();
  return nullptr;
}

void CLinetypeTableCopy::Reload(int index, const FcLineType& loaded) {
  FcLineType& record = GetAt(index);
  // The handle is saved and put back around the copy, so whatever refers to this record by handle
  // still finds it.
  const FcHandle handle = record.GetHandle();
  record.CopyFrom(loaded);
  record.SetHandle(handle);
  reloaded_ = true;
}

void CLinetypeTableCopy::Append(const FcLineType& loaded) {
  records_.push_back(CopyOf(loaded));
  records_.back()->SetHandle(nextStandIn_++);
}

void CLinetypeTableCopy::WriteBack(FcGraph& graph) {
  FcLinetypeList& table = graph.GetLinetypeList();
  for (const auto& record : records_) {
    const FcHandle handle = record->GetHandle();
    FcLineType* target = IsStandIn(handle) ? nullptr : table.FindByHandle(handle);
    if (target == nullptr) {
      target = table.AddNew();
      if (target == nullptr) continue;
      graph.TakeHandle(*target);
    }
    // The table's own handle wins over the copied one. The record takes it too, so a second
    // WriteBack finds the same entry instead of adding another.
    const FcHandle real = target->GetHandle();
    target->CopyFrom(*record);
    target->SetHandle(real);
    record->SetHandle(real);
    written_[handle] = real;
  }
}

// A handle that WriteBack has not noted comes back unchanged.
FcHandle CLinetypeTableCopy::RealHandle(FcHandle handle) const {
  const auto found = written_.find(handle);
  return found != written_.end() ? found->second : handle;
}
