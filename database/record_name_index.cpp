#include "database/record_name_index.h"

#include <algorithm>

std::string FoldedName(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  return key;
}

void RecordNameIndex::Invalidate() {
  valid_ = false;
  firstAt_.clear();
  count_ = 0;
  lastKey_.clear();
}

void RecordNameIndex::Build(int count, const NameAt& nameAt) {
  Invalidate();
  firstAt_.reserve(static_cast<std::size_t>(count));
  valid_ = true;
  for (int i = 0; i < count; ++i) Appended(i, nameAt(i));
  buildWork_ += static_cast<std::size_t>(count);
}

int RecordNameIndex::Find(std::string_view name) const {
  const auto hit = firstAt_.find(FoldedName(name));
  return hit != firstAt_.end() ? hit->second : -1;
}

void RecordNameIndex::Appended(int position, std::string_view name) {
  if (!valid_) return;
  if (position != count_) {
    Invalidate();
    return;
  }
  ++count_;
  lastKey_ = FoldedName(name);
  if (!lastKey_.empty()) firstAt_.emplace(lastKey_, position);
}

void RecordNameIndex::Renamed(int position, std::string_view name) {
  if (!valid_) return;
  if (position < 0 || position + 1 != count_) {
    Invalidate();
    return;
  }
  std::string key = FoldedName(name);
  if (key == lastKey_) return;
  if (!lastKey_.empty()) {
    // The last record held its old name alone, or another record holds it
    // first and keeps it.
    const auto held = firstAt_.find(lastKey_);
    if (held != firstAt_.end() && held->second == position) firstAt_.erase(held);
  }
  lastKey_ = std::move(key);
  if (!lastKey_.empty()) firstAt_.emplace(lastKey_, position);
}
