#include "files/drawing_handles.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/dictionary.h"
#include "database/graph.h"

namespace {

template <typename Table, typename Visit>
void VisitRecords(const Table& table, Visit& visit) {
  for (int i = 0; i < table.GetCount(); ++i) visit(*table.GetAt(i));
}

// The object and every object it owns through dictionaries: its
// extension dictionary and, for a dictionary, each entry's object, with
// what these own in turn. A list rather than the stack holds the walk, for
// the file decides how deep the objects nest; an object reached before is
// passed over, for it must not count as a second one with its handle.
template <typename Visit>
void VisitObjectTree(const FcObject& root, Visit& visit, std::unordered_set<const FcObject*>& reached) {
  std::vector<const FcObject*> pending{&root};
  while (!pending.empty()) {
    const FcObject* object = pending.back();
    pending.pop_back();
    if (!reached.insert(object).second) continue;
    visit(*object);
    if (const FcDictionary* extension = object->GetExtDictionary()) pending.push_back(extension);
    const auto* dictionary = dynamic_cast<const FcDictionary*>(object);
    if (dictionary == nullptr) continue;
    for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
      if (const FcObject* held = dictionary->GetEntry(i).object) pending.push_back(held);
    }
  }
}

// Every table, record, block and entity that is found by its handle, and
// every object of the named-object dictionary's tree and of the extension
// dictionaries.
template <typename VisitOne>
void VisitHandleHolders(const FcGraph& graph, VisitOne&& visitOne) {
  std::unordered_set<const FcObject*> reached;
  VisitObjectTree(graph.GetNamedObjects(), visitOne, reached);
  const auto visit = [&](const FcObject& object) {
    visitOne(object);
    if (const FcDictionary* extension = object.GetExtDictionary()) VisitObjectTree(*extension, visitOne, reached);
  };
  const FcObject* const controls[] = {&graph.GetBlockList(),    &graph.GetLayerList(),
                                      &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                                      &graph.GetDimStyleList(), &graph.GetViewportList(),
                                      &graph.GetViewportList().GetActive(), &graph.GetUcsList(),
                                      &graph.GetAppIdList(),    &graph.GetViewList()};
  for (const FcObject* control : controls) visit(*control);
  VisitRecords(graph.GetLayerList(), visit);
  VisitRecords(graph.GetLinetypeList(), visit);
  VisitRecords(graph.GetTextStyleList(), visit);
  VisitRecords(graph.GetDimStyleList(), visit);
  VisitRecords(graph.GetUcsList(), visit);
  VisitRecords(graph.GetViewList(), visit);
  VisitRecords(graph.GetAppIdList(), visit);
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    visit(*block);
    if (block->GetBegin() != nullptr) visit(*block->GetBegin());
    if (block->GetEnd() != nullptr) visit(*block->GetEnd());
    for (const FcEntity* entity : block->GetEntities()) visit(*entity);
  }
}

}  // namespace

// One walk over the drawing, whose records lie scattered in memory, marks
// each handle in a bitmap: handles are mostly dense, and one bit for each
// up to the largest is far smaller than any list of them. Handles beyond
// what a bitmap of bounded size holds are gathered and sorted instead.
bool HandlesAreUnique(const FcGraph& graph) {
  constexpr FcHandle kBitmapLimit = FcHandle{1} << 26;
  std::vector<bool> seen;
  std::vector<FcHandle> beyond;
  bool unique = true;
  VisitHandleHolders(graph, [&](const FcObject& object) {
    const FcHandle handle = object.GetHandle();
    if (handle == 0) return;
    if (handle >= kBitmapLimit) {
      beyond.push_back(handle);
      return;
    }
    if (handle >= seen.size()) seen.resize(static_cast<std::size_t>(handle) + 1);
    if (seen[handle]) unique = false;
    seen[handle] = true;
  });
  std::sort(beyond.begin(), beyond.end());
  return unique && std::adjacent_find(beyond.begin(), beyond.end()) == beyond.end();
}
