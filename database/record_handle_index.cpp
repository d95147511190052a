#include "database/record_handle_index.h"

#include "database/object.h"

void RecordHandleIndex::Invalidate() {
  valid_ = false;
  first_.clear();
  later_.clear();
}

void RecordHandleIndex::Build(int count, const RecordAt& recordAt) {
  Invalidate();
  first_.reserve(static_cast<std::size_t>(count));
  valid_ = true;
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
  const auto [held, added] = first_.try_emplace(record.GetHandle(), &record);
  if (!added) ++later_[record.GetHandle()];
}

bool RecordHandleIndex::Release(FcObject& record, FcHandle handle) {
  const auto held = first_.find(handle);
  const auto shared = later_.find(handle);
  if (shared == later_.end()) {
    if (held != first_.end() && held->second == &record) first_.erase(held);
    return true;
  }
  // Which of the records that share the handle comes next is known only by
  // a scan of the table.
  Invalidate();
  return false;
}

void RecordHandleIndex::Removing(FcObject& record) {
  if (valid_) Release(record, record.GetHandle());
}

void RecordHandleIndex::Reordered() {
  if (valid_ && !later_.empty()) Invalidate();
}

void RecordHandleIndex::HandleChanged(FcObject& record, FcHandle old) {
  if (!valid_) return;
  const auto held = first_.find(old);
  const bool listed = held != first_.end() && held->second == &record;
  // Without other holders of the old handle every record of the table is
  // found under its handle; one that is not is outside the table.
  if (!listed && later_.find(old) == later_.end()) return;
  if (!Release(record, old)) return;
  if (first_.find(record.GetHandle()) != first_.end()) {
    // Whether the record comes before the one that holds the handle is
    // known only by its position.
    Invalidate();
    return;
  }
  first_.emplace(record.GetHandle(), &record);
}
