#include "database/retired_records.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "database/block.h"
#include "database/object.h"

namespace {

// Each drawing's store; drawings work on threads of their own.
struct RetiredStores {
  std::mutex mutex;
  std::unordered_map<const FcGraph*, std::unique_ptr<FcRetiredRecords>> byGraph;
};

RetiredStores& Stores() {
  static RetiredStores stores;
  return stores;
}

FcRetiredRecords& StoreOf(const FcGraph& graph) {
  RetiredStores& stores = Stores();
  std::lock_guard lock(stores.mutex);
  std::unique_ptr<FcRetiredRecords>& store = stores.byGraph[&graph];
  if (store == nullptr) store = std::make_unique<FcRetiredRecords>();
  return *store;
}

thread_local const FcGraph* retiringGraph = nullptr;
thread_local FcRetiredRecords* sink = nullptr;

}  // namespace

FcRetiredRecords::FcRetiredRecords() = default;

FcRetiredRecords::~FcRetiredRecords() { blocks_.clear(); }

void FcRetiredRecords::Keep(std::unique_ptr<FcBlock> block) {
  if (block != nullptr) blocks_.push_back(std::move(block));
}

void FcRetiredRecords::Keep(std::unique_ptr<FcObject> record) {
  if (record != nullptr) records_.push_back(std::move(record));
}

FcRetireReplacedContents::FcRetireReplacedContents(const FcGraph& graph) : previous_(retiringGraph) {
  retiringGraph = &graph;
}

FcRetireReplacedContents::~FcRetireReplacedContents() { retiringGraph = previous_; }

FcEmptyingContents::FcEmptyingContents(const FcGraph& graph) : previous_(sink) {
  sink = retiringGraph == &graph ? &StoreOf(graph) : nullptr;
}

FcEmptyingContents::~FcEmptyingContents() { sink = previous_; }

FcRetiredRecords* RetiredRecordsSink() { return sink; }

void ReleaseRetiredRecords(const FcGraph& graph) {
  std::unique_ptr<FcRetiredRecords> released;
  {
    RetiredStores& stores = Stores();
    std::lock_guard lock(stores.mutex);
    const auto found = stores.byGraph.find(&graph);
    if (found == stores.byGraph.end()) return;
    released = std::move(found->second);
    stores.byGraph.erase(found);
  }
}

std::size_t RetiredRecordCount(const FcGraph& graph) {
  RetiredStores& stores = Stores();
  std::lock_guard lock(stores.mutex);
  const auto found = stores.byGraph.find(&graph);
  return found != stores.byGraph.end() ? found->second->GetCount() : 0;
}
