#include "database/retired_records.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "database/block.h"
#include "database/object.h"

namespace {

// What a drawing's present records will be retired into, and what it
// retired so far.
struct DrawingRecords {
  // Made when first held: a drawing no copy was taken from retires into a
  // fresh one.
  std::shared_ptr<FcRetiredRecords> present;
  // Retired since the drawing last settled.
  std::vector<std::shared_ptr<FcRetiredRecords>> unsettled;
  // Everything it retired, for counting what is not yet deleted.
  std::vector<std::weak_ptr<FcRetiredRecords>> retired;
};

// Each drawing's records; drawings work on threads of their own.
struct RetiredStores {
  std::mutex mutex;
  std::unordered_map<const FcGraph*, DrawingRecords> byGraph;
};

RetiredStores& Stores() {
  static RetiredStores stores;
  return stores;
}

// The drawing's present records become retired ones; what they go to.
FcRetiredRecords* Retire(const FcGraph& graph) {
  RetiredStores& stores = Stores();
  std::lock_guard lock(stores.mutex);
  DrawingRecords& records = stores.byGraph[&graph];
  std::shared_ptr<FcRetiredRecords> retiring = std::move(records.present);
  if (retiring == nullptr) retiring = std::make_shared<FcRetiredRecords>();
  records.present = nullptr;
  std::erase_if(records.retired, [](const std::weak_ptr<FcRetiredRecords>& each) { return each.expired(); });
  records.retired.push_back(retiring);
  records.unsettled.push_back(retiring);
  return retiring.get();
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

FcRecordsHold PresentRecordsHold(const FcGraph& graph) {
  RetiredStores& stores = Stores();
  std::lock_guard lock(stores.mutex);
  std::shared_ptr<FcRetiredRecords>& present = stores.byGraph[&graph].present;
  if (present == nullptr) present = std::make_shared<FcRetiredRecords>();
  return present;
}

FcRetireReplacedContents::FcRetireReplacedContents(const FcGraph& graph) : previous_(retiringGraph) {
  retiringGraph = &graph;
}

FcRetireReplacedContents::~FcRetireReplacedContents() { retiringGraph = previous_; }

FcEmptyingContents::FcEmptyingContents(const FcGraph& graph) : previous_(sink) {
  sink = retiringGraph == &graph ? Retire(graph) : nullptr;
}

FcEmptyingContents::~FcEmptyingContents() { sink = previous_; }

FcRetiredRecords* RetiredRecordsSink() { return sink; }

// The records are deleted outside the lock: other drawings go on meanwhile.
void SettleRetiredRecords(const FcGraph& graph) {
  std::vector<std::shared_ptr<FcRetiredRecords>> settled;
  {
    RetiredStores& stores = Stores();
    std::lock_guard lock(stores.mutex);
    const auto found = stores.byGraph.find(&graph);
    if (found == stores.byGraph.end()) return;
    settled = std::move(found->second.unsettled);
    found->second.unsettled.clear();
  }
}

void ReleaseRetiredRecords(const FcGraph& graph) {
  DrawingRecords released;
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
  std::vector<std::shared_ptr<FcRetiredRecords>> alive;
  {
    RetiredStores& stores = Stores();
    std::lock_guard lock(stores.mutex);
    const auto found = stores.byGraph.find(&graph);
    if (found == stores.byGraph.end()) return 0;
    for (const std::weak_ptr<FcRetiredRecords>& each : found->second.retired) {
      if (std::shared_ptr<FcRetiredRecords> records = each.lock()) alive.push_back(std::move(records));
    }
  }
  std::size_t count = 0;
  for (const std::shared_ptr<FcRetiredRecords>& records : alive) count += records->GetCount();
  return count;
}
