/*
 * Answers which record comes first among those with a given handle, without scanning the table.
 * Ranks stand in for positions: they grow with each append, so removals need no renumbering. A
 * handle with one holder lives in the first map alone, and a second holder adds a rank-ordered map
 * whose lowest entry is the answer. Where ranks cannot settle the order, the index drops itself,
 * and Build has to run before the next Find.
 */
#include "database/record_handle_index.h"

#include "database/object.h"

void RecordHandleIndex::Invalidate() {
  valid_ = false;
  first_.clear();
  rankOf_.clear();
  shared_.clear();
}

void RecordHandleIndex::Build(int count, const RecordAt& recordAt) {
  Invalidate();
  first_.reserve(static_cast<std::size_t>(count));
  rankOf_.reserve(static_cast<std::size_t>(count));
  // Set before the loop, because Appended does nothing on an invalid index. A record met twice
  // clears it again, and the remaining calls then return at once.
  valid_ = true;
  orderKnown_ = true;
  nextRank_ = 0;
  for (int i = 0; i < count; ++i) Appended(*recordAt(i));
  work_.fetch_add(static_cast<std::size_t>(count), std::memory_order_relaxed);
}

FcObject* RecordHandleIndex::Find(FcHandle handle) const {
  work_.fetch_add(1, std::memory_order_relaxed);
  const auto hit = first_.find(handle);
  return hit != first_.end() ? hit->second : nullptr;
}

void RecordHandleIndex::Appended(FcObject& record) {
  if (!valid_) return;
  const std::uint64_t rank = nextRank_++;
  if (!rankOf_.try_emplace(&record, rank).second) {
    // The same record twice in the table: which place it answers for is
    // known only by a scan.
    Invalidate();
    return;
  }
  Hold(record, record.GetHandle(), rank);
}

void RecordHandleIndex::Hold(FcObject& record, FcHandle handle, std::uint64_t rank) {
  const auto [held, added] = first_.try_emplace(handle, &record);
  if (added) return;
  auto& holders = shared_[handle];
  // The earlier sole holder joins on the first clash. If rank 5 held the handle and rank 2 now
  // takes it, the map becomes 2, 5 and the answer moves to rank 2.
  if (holders.empty()) holders.emplace(rankOf_.at(held->second), held->second);
  holders.emplace(rank, &record);
  held->second = holders.begin()->second;
}

void RecordHandleIndex::Release(FcObject& record, FcHandle handle) {
  const auto held = first_.find(handle);
  if (held == first_.end()) return;
  const auto shared = shared_.find(handle);
  if (shared == shared_.end()) {
    if (held->second == &record) first_.erase(held);
    return;
  }
  auto& holders = shared->second;
  holders.erase(rankOf_.at(&record));
  // A shared entry has at least two holders, so one is left here.
  held->second = holders.begin()->second;
  if (holders.size() == 1) shared_.erase(shared);
}

void RecordHandleIndex::Removing(FcObject& record) {
  if (!valid_) return;
  const auto rank = rankOf_.find(&record);
  if (rank == rankOf_.end()) return;
  // Release looks up the rank of a shared record, so the rank may be erased only afterwards.
  Release(record, record.GetHandle());
  rankOf_.erase(rank);
}

void RecordHandleIndex::Reordered() {
  if (!valid_) return;
  // The ranks no longer follow the positions: they may not order records
  // that come to share a handle.
  orderKnown_ = false;
  if (!shared_.empty()) Invalidate();
}

void RecordHandleIndex::HandleChanged(FcObject& record, FcHandle old) {
  if (!valid_) return;
  const auto rank = rankOf_.find(&record);
  if (rank == rankOf_.end()) return;
  Release(record, old);
  // With ranks out of step, a new clash has no known first record. A handle nobody else holds is
  // still fine.
  if (!orderKnown_ && first_.contains(record.GetHandle())) {
    Invalidate();
    return;
  }
  Hold(record, record.GetHandle(), rank->second);
}
