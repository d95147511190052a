/*
 * Keeps a map from a table's folded names to the first position holding each, and patches it as
 * records are appended, renamed or taken out. Build sets the code page and feeds names through
 * Appended, so both paths share one rule: emplace never overwrites, and the earliest position
 * wins. A change the index cannot follow ends in Invalidate, after which the updates return at
 * once until the next Build.
 */
#include "database/record_name_index.h"

std::string FoldedName(std::string_view name, int codePage) {
  std::string key(name);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    if (byte >= 'a' && byte <= 'z') {
      key[i] = static_cast<char>(byte - 'a' + 'A');
      continue;
    }
    // No code page leads with an ASCII byte, so that names of ASCII alone,
    // most of them, never ask.
    if (byte >= 0x80 && IsCodePageLeadByte(codePage, byte)) ++i;
  }
  return key;
}

namespace {

thread_local std::size_t lookups = 0;

}  // namespace

std::size_t NameLookupsOnThisThread() { return lookups; }

void RecordNameIndex::Invalidate() {
  valid_ = false;
  firstAt_.clear();
  count_ = 0;
  lastKey_.clear();
  twins_ = false;
}

void RecordNameIndex::Build(int count, int codePage, const NameAt& nameAt) {
  Invalidate();
  codePage_ = codePage;
  firstAt_.reserve(static_cast<std::size_t>(count));
  // Set before the loop, since Appended does nothing on an invalid index.
  valid_ = true;
  for (int i = 0; i < count; ++i) Appended(i, nameAt(i));
  buildWork_ += static_cast<std::size_t>(count);
}

int RecordNameIndex::Find(std::string_view name) const {
  ++lookups;
  const auto hit = firstAt_.find(FoldedName(name, codePage_));
  return hit != firstAt_.end() ? hit->second : -1;
}

void RecordNameIndex::Appended(int position, std::string_view name) {
  if (!valid_) return;
  if (position != count_) {
    Invalidate();
    return;
  }
  ++count_;
  lastKey_ = FoldedName(name, codePage_);
  if (!firstAt_.emplace(lastKey_, position).second) twins_ = true;
}

void RecordNameIndex::Renamed(int position, std::string_view name) {
  if (!valid_) return;
  if (position < 0 || position + 1 != count_) {
    Invalidate();
    return;
  }
  std::string key = FoldedName(name, codePage_);
  if (key == lastKey_) return;
  // The last record held its old name alone, or another record holds it
  // first and keeps it.
  const auto held = firstAt_.find(lastKey_);
  if (held != firstAt_.end() && held->second == position) firstAt_.erase(held);
  lastKey_ = std::move(key);
  if (!firstAt_.emplace(lastKey_, position).second) twins_ = true;
}

void RecordNameIndex::TwinRenamed(int position, std::string_view name) {
  if (!valid_) return;
  std::string key = FoldedName(name, codePage_);
  // The old name's entry belongs to an earlier record, so nothing is erased. With the new name
  // held at 7 and this record at 3, the entry moves down to 3.
  const auto [held, added] = firstAt_.emplace(key, position);
  if (!added) twins_ = true;
  if (!added && held->second > position) held->second = position;
  if (position + 1 == count_) lastKey_ = std::move(key);
}

void RecordNameIndex::TookOut(int position, std::string_view name, std::string_view movedName,
                              std::string_view lastName) {
  if (!valid_) return;
  if (twins_ || position < 0 || position >= count_) {
    Invalidate();
    return;
  }
  firstAt_.erase(FoldedName(name, codePage_));
  --count_;
  // With five records and position 1 leaving, count_ is now 4 and the record from position 4 is
  // re-pointed to 1; when position 4 itself leaves, nothing moved.
  if (position < count_) firstAt_[FoldedName(movedName, codePage_)] = position;
  lastKey_ = count_ > 0 ? FoldedName(lastName, codePage_) : std::string();
}
