#include "database/sort_ents_table.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/data_array.h"
#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/ext_dictionary_dwg.h"
#include "database/object_record_parts.h"
#include "database/symbol_list.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

// Quicksort of the pairs between first and last (inclusive) by the key
// array, the middle element as pivot; the other array moves along. The
// smaller part is sorted by recursion, the larger by the loop, so the
// depth stays logarithmic.
void QuickSortPairs(std::vector<FcHandle>& keys, std::vector<FcHandle>& partners, int first, int last) {
  while (first < last) {
    const FcHandle pivot = keys[static_cast<std::size_t>(first + (last - first) / 2)];
    int i = first;
    int j = last;
    while (i <= j) {
      while (keys[static_cast<std::size_t>(i)] < pivot) ++i;
      while (keys[static_cast<std::size_t>(j)] > pivot) --j;
      if (i > j) break;
      std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
      std::swap(partners[static_cast<std::size_t>(i)], partners[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
    if (j - first < last - i) {
      QuickSortPairs(keys, partners, first, j);
      first = i;
    } else {
      QuickSortPairs(keys, partners, i, last);
      last = j;
    }
  }
}

// The places of the pairs in the order a read keeps them, by sort handle:
// a file then says the same whatever order the edits before left them in,
// and a drawing read back from it saves as it did.
std::vector<std::size_t> PairsInReadOrder(const std::vector<FcHandle>& sortHandles, int count) {
  std::vector<std::size_t> order(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&sortHandles](std::size_t a, std::size_t b) { return sortHandles[a] < sortHandles[b]; });
  return order;
}

// Replays the removals of a run of handles from one of the table's arrays
// without shifting it each time. An entry is taken where the one-by-one
// removal would take it: the first one still present with that handle,
// provided it lies within the current count. Both arrays qualify for that
// rule: the sort handles ascend, so the binary search of a single removal
// lands on the first such entry as well.
class RemovalReplay {
 public:
  RemovalReplay(const std::vector<FcHandle>& entries, int count, const std::unordered_set<FcHandle>& wanted)
      : removed_(static_cast<std::size_t>(count), false), live_(count) {
    for (int i = 0; i < count; ++i) {
      const FcHandle handle = entries[static_cast<std::size_t>(i)];
      if (wanted.count(handle) != 0) occurrences_.emplace_back(handle, i);
    }
    // The sort handles, and mostly the draw order too, come sorted already.
    if (!std::is_sorted(occurrences_.begin(), occurrences_.end())) std::sort(occurrences_.begin(), occurrences_.end());
    taken_.resize(occurrences_.size(), 0);
  }

  // Takes out the first entry with the handle that is still present, when
  // it is among the first count of them.
  bool Take(FcHandle handle, int count) {
    const auto first = std::lower_bound(occurrences_.begin(), occurrences_.end(), std::make_pair(handle, 0));
    const auto group = static_cast<std::size_t>(first - occurrences_.begin());
    const std::size_t next = group + static_cast<std::size_t>(group < taken_.size() ? taken_[group] : 0);
    if (next >= occurrences_.size() || occurrences_[next].first != handle) return false;
    const int position = occurrences_[next].second;
    // Every entry still present lies within the count until a removal
    // finds its handle in the other array only.
    if (live_ > count && Rank(position) >= count) return false;
    MarkRemoved(position);
    ++taken_[group];
    return true;
  }

  // Moves the first count entries still present to the front.
  void Compact(std::vector<FcHandle>& entries, int count) const {
    int kept = 0;
    for (std::size_t i = 0; i < removed_.size() && kept < count; ++i) {
      if (!removed_[i]) entries[static_cast<std::size_t>(kept++)] = entries[i];
    }
  }

 private:
  // The entry's place among those still present, from a Fenwick tree of
  // the removed positions, built the first time it is needed.
  int Rank(int position) {
    if (tree_.empty()) {
      tree_.assign(removed_.size() + 1, 0);
      for (std::size_t i = 0; i < removed_.size(); ++i) {
        if (removed_[i]) AddToTree(i);
      }
    }
    int before = 0;
    for (int i = position; i > 0; i -= i & -i) before += tree_[static_cast<std::size_t>(i)];
    return position - before;
  }

  void MarkRemoved(int position) {
    removed_[static_cast<std::size_t>(position)] = true;
    --live_;
    if (!tree_.empty()) AddToTree(static_cast<std::size_t>(position));
  }

  void AddToTree(std::size_t position) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }

  // (handle, position) of every entry with a wanted handle, sorted; the
  // entries of one handle form a group, of which taken_ (at the group's
  // first index) counts those already removed.
  std::vector<std::pair<FcHandle, int>> occurrences_;
  std::vector<int> taken_;
  std::vector<int> tree_;
  std::vector<bool> removed_;
  int live_;
};

FcHandle WrittenSortHandle(FcHandle held) { return held == FcSortEntsTable::kDrawnLast ? 0 : held; }

// Moves the pairs among the first count that keep(i) keeps to the front,
// in their order; how many were kept.
template <typename Keep>
int KeepPairs(std::vector<FcHandle>& entities, std::vector<FcHandle>& sorts, int count, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if (!keep(i)) continue;
    entities[kept] = entities[i];
    sorts[kept] = sorts[i];
    ++kept;
  }
  return static_cast<int>(kept);
}

}  // namespace

FcSortEntsTable::FcSortEntsTable() { SetRecordName("SORTENTSTABLE"); }

FcObject* FcSortEntsTable::Create() { return new FcSortEntsTable(); }

FcObject* FcSortEntsTable::CloneWhole() const {
  auto* copy = new (std::nothrow) FcSortEntsTable();
  if (copy == nullptr) return nullptr;
  CopyWholeInto(*copy);
  copy->Copy(*this);
  return copy;
}

void FcSortEntsTable::Clear() {
  entityHandles_.clear();
  entityHandles_.shrink_to_fit();
  sortHandles_.clear();
  sortHandles_.shrink_to_fit();
  count_ = 0;
  capacity_ = 0;
  entityBound_ = 0;
}

void FcSortEntsTable::Reserve(int n) {
  if (count_ + n < capacity_) return;
  capacity_ = static_cast<int>(std::min<long long>(GrownCapacity(capacity_, n, kGrowStep), std::numeric_limits<int>::max()));
  entityHandles_.resize(static_cast<std::size_t>(capacity_), 0);
  sortHandles_.resize(static_cast<std::size_t>(capacity_), 0);
}

void FcSortEntsTable::AddHandle(FcHandle handle, FcHandle floor) {
  if (held_) return;
  if (!ownOrder_) {
    AppendPair(handle, floor);
    return;
  }
  const auto begin = sortHandles_.begin();
  const auto end = begin + count_;
  const auto place = std::lower_bound(begin, end, handle);
  if (place != end && *place == handle) return;
  const auto index = place - begin;
  Reserve(1);
  // Reserve may have moved the array.
  const auto sorted = sortHandles_.begin();
  std::copy_backward(sorted + index, sorted + count_, sorted + count_ + 1);
  sorted[index] = handle;
  entityHandles_[static_cast<std::size_t>(count_)] = handle;
  ++count_;
  entityBound_ = std::max(entityBound_, handle);
}

void FcSortEntsTable::AppendPair(FcHandle handle, FcHandle floor) {
  // A handle above every entity's is none of them; the one just added, as
  // an entity joining a block is added twice, is found last.
  if (count_ > 0 && entityHandles_[static_cast<std::size_t>(count_ - 1)] == handle) return;
  if (handle <= entityBound_ && HoldsEntity(handle)) return;
  // The sort handles of a file's table ascend too (SettleReadPairs): the
  // last is the greatest.
  const FcHandle last = count_ > 0 ? sortHandles_[static_cast<std::size_t>(count_ - 1)] : 0;
  Reserve(1);
  entityHandles_[static_cast<std::size_t>(count_)] = handle;
  sortHandles_[static_cast<std::size_t>(count_)] = last == kDrawnLast ? kDrawnLast : std::max(last + 1, floor);
  ++count_;
  entityBound_ = std::max(entityBound_, handle);
}

bool FcSortEntsTable::HoldsEntity(FcHandle handle) const {
  const auto end = entityHandles_.begin() + count_;
  return std::find(entityHandles_.begin(), end, handle) != end;
}

void FcSortEntsTable::TakeOwnOrder(const FcEntitySets& entities) {
  std::unordered_map<FcHandle, FcHandle> paired;
  paired.reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) {
    paired.emplace(entityHandles_[static_cast<std::size_t>(i)], sortHandles_[static_cast<std::size_t>(i)]);
  }
  // (sort handle the entity draws by, entity handle), in the set's order.
  std::vector<std::pair<FcHandle, FcHandle>> drawn;
  drawn.reserve(static_cast<std::size_t>(entities.GetCount()));
  for (const FcEntity* entity : entities) {
    if (entity == nullptr) continue;
    const auto found = paired.find(entity->GetHandle());
    drawn.emplace_back(found != paired.end() ? found->second : entity->GetHandle(), entity->GetHandle());
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Clear();
  Reserve(static_cast<int>(drawn.size()));
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    entityHandles_[i] = drawn[i].second;
    sortHandles_[i] = drawn[i].second;
  }
  count_ = static_cast<int>(drawn.size());
  std::sort(sortHandles_.begin(), sortHandles_.begin() + count_);
  entityBound_ = count_ > 0 ? sortHandles_[static_cast<std::size_t>(count_ - 1)] : 0;
  ownOrder_ = true;
}

int FcSortEntsTable::RemoveHandle(FcHandle handle) {
  const auto entityEnd = entityHandles_.begin() + count_;
  const auto entityPlace = std::find(entityHandles_.begin(), entityEnd, handle);
  if (entityPlace == entityEnd) return count_;
  if (!ownOrder_) {
    const auto at = entityPlace - entityHandles_.begin();
    std::copy(entityPlace + 1, entityEnd, entityPlace);
    std::copy(sortHandles_.begin() + at + 1, sortHandles_.begin() + count_, sortHandles_.begin() + at);
    return --count_;
  }
  std::copy(entityPlace + 1, entityEnd, entityPlace);
  const auto sortEnd = sortHandles_.begin() + count_;
  const auto sortPlace = std::lower_bound(sortHandles_.begin(), sortEnd, handle);
  if (sortPlace != sortEnd && *sortPlace == handle) std::copy(sortPlace + 1, sortEnd, sortPlace);
  return --count_;
}

int FcSortEntsTable::RemoveHandles(const std::vector<FcHandle>& handles) {
  if (count_ == 0 || handles.empty()) return count_;
  if (!ownOrder_) {
    // A file's table pairs each entity once.
    const std::unordered_set<FcHandle> leaving(handles.begin(), handles.end());
    count_ = KeepPairs(entityHandles_, sortHandles_, count_,
                       [&](std::size_t i) { return !leaving.contains(entityHandles_[i]); });
    return count_;
  }
  // One by one, a handle takes an entity out as often as the table holds
  // it as an entity; past that, and for a handle that is no entity of the
  // table, it changes nothing.
  std::unordered_map<FcHandle, int> held;
  for (int i = 0; i < count_; ++i) ++held[entityHandles_[static_cast<std::size_t>(i)]];
  std::vector<FcHandle> taken;
  taken.reserve(handles.size());
  for (const FcHandle handle : handles) {
    const auto found = held.find(handle);
    if (found == held.end() || found->second == 0) continue;
    --found->second;
    taken.push_back(handle);
  }
  if (taken.empty()) return count_;
  const std::unordered_set<FcHandle> wanted(taken.begin(), taken.end());
  RemovalReplay sorts(sortHandles_, count_, wanted);
  RemovalReplay entities(entityHandles_, count_, wanted);
  int count = count_;
  for (const FcHandle handle : taken) {
    if (count == 0) break;
    const bool fromSorts = sorts.Take(handle, count);
    const bool fromEntities = entities.Take(handle, count);
    if (fromSorts || fromEntities) --count;
  }
  sorts.Compact(sortHandles_, count);
  entities.Compact(entityHandles_, count);
  count_ = count;
  return count_;
}

bool FcSortEntsTable::FindMovePositions(FcHandle handle, FcHandle target, int targetIfZero, int& from,
                                        int& to) const {
  from = -1;
  to = target == 0 ? targetIfZero : -1;
  for (int i = 0; i < count_ && (from < 0 || to < 0); ++i) {
    const FcHandle entity = entityHandles_[static_cast<std::size_t>(i)];
    if (from < 0 && entity == handle) from = i;
    if (to < 0 && entity == target) to = i;
  }
  return from >= 0 && to >= 0;
}

bool FcSortEntsTable::MoveEntity(FcHandle handle, FcHandle target, FcDrawOrderShift* shift) {
  int from = 0;
  int to = 0;
  if (!ownOrder_ || !FindMovePositions(handle, target, count_ - 1, from, to)) return false;
  if (from >= to) {
    if (shift != nullptr) *shift = {from, from};
    return from != to || target == 0;
  }
  if (shift != nullptr) *shift = {from, to};
  return Shift({from, to});
}

bool FcSortEntsTable::MoveEntityBefore(FcHandle handle, FcHandle target, FcDrawOrderShift* shift) {
  int from = 0;
  int to = 0;
  if (!ownOrder_ || !FindMovePositions(handle, target, 0, from, to)) return false;
  if (to >= from) {
    if (shift != nullptr) *shift = {from, from};
    return to != from || target == 0;
  }
  if (shift != nullptr) *shift = {from, to};
  return Shift({from, to});
}

bool FcSortEntsTable::Shift(const FcDrawOrderShift& shift) {
  if (shift.from < 0 || shift.to < 0 || shift.from >= count_ || shift.to >= count_) return false;
  const auto begin = entityHandles_.begin();
  if (shift.from < shift.to) {
    std::rotate(begin + shift.from, begin + shift.from + 1, begin + shift.to + 1);
  } else {
    std::rotate(begin + shift.to, begin + shift.from, begin + shift.from + 1);
  }
  return true;
}

void FcSortEntsTable::SetPairs(std::vector<FcHandle> entities, std::vector<FcHandle> sorts, bool ownOrder) {
  const std::size_t count = std::min(entities.size(), sorts.size());
  entities.resize(count);
  sorts.resize(count);
  entityHandles_ = std::move(entities);
  sortHandles_ = std::move(sorts);
  count_ = static_cast<std::int32_t>(count);
  capacity_ = count_;
  ownOrder_ = ownOrder;
  // A bound above every entity's only spares a search; one below would
  // let an entity join twice.
  if (count > 0) entityBound_ = std::max(entityBound_, *std::max_element(entityHandles_.begin(), entityHandles_.end()));
}

void FcSortEntsTable::RemoveMissing(const FcEntitySets& entities) {
  std::unordered_set<FcHandle> present;
  present.reserve(static_cast<std::size_t>(entities.GetCount()));
  for (const FcEntity* entity : entities) {
    if (entity != nullptr) present.insert(entity->GetHandle());
  }
  cleanWork_ += present.size() + static_cast<std::size_t>(count_);
  count_ = KeepPairs(entityHandles_, sortHandles_, count_,
                     [&](std::size_t i) { return present.contains(entityHandles_[i]); });
}

void FcSortEntsTable::Sort(int first, int last) {
  if (first < 0 || last >= count_) return;
  QuickSortPairs(entityHandles_, sortHandles_, first, last);
}

void FcSortEntsTable::SortLookup(int first, int last) {
  if (first < 0 || last >= count_ || first >= last) return;
  // Stable, so that a table read back from the pairs it wrote writes them
  // as it did, ties included.
  std::vector<std::pair<FcHandle, FcHandle>> pairs;
  pairs.reserve(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) {
    pairs.emplace_back(sortHandles_[static_cast<std::size_t>(i)], entityHandles_[static_cast<std::size_t>(i)]);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto i = static_cast<std::size_t>(first) + k;
    sortHandles_[i] = pairs[k].first;
    entityHandles_[i] = pairs[k].second;
  }
}

void FcSortEntsTable::SettleReadPairs() {
  std::vector<bool> superseded(static_cast<std::size_t>(count_), false);
  std::unordered_set<FcHandle> later;
  later.reserve(static_cast<std::size_t>(count_));
  for (int i = count_ - 1; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    superseded[at] = !later.insert(entityHandles_[at]).second;
  }
  count_ = KeepPairs(entityHandles_, sortHandles_, count_, [&](std::size_t i) { return !superseded[i]; });
  ownOrder_ = false;
  entityBound_ = count_ > 0 ? *std::max_element(entityHandles_.begin(), entityHandles_.begin() + count_) : 0;
  std::replace(sortHandles_.begin(), sortHandles_.begin() + count_, FcHandle{0}, kDrawnLast);
  SortLookup(0, count_ - 1);
}

FcHandle FcSortEntsTable::LookupSortHandle(FcHandle handle) const {
  const auto end = entityHandles_.begin() + count_;
  const auto place = std::lower_bound(entityHandles_.begin(), end, handle);
  if (place == end || *place != handle) return handle;
  return sortHandles_[static_cast<std::size_t>(place - entityHandles_.begin())];
}

int FcSortEntsTable::Copy(const FcObject& other) {
  Clear();
  const int result = FcObject::Copy(other);
  const auto* table = dynamic_cast<const FcSortEntsTable*>(&other);
  if (table == nullptr || table == this) return result;
  entityHandles_.resize(static_cast<std::size_t>(table->count_));
  sortHandles_.resize(static_cast<std::size_t>(table->count_));
  capacity_ = table->count_;
  std::copy_n(table->entityHandles_.begin(), table->count_, entityHandles_.begin());
  std::copy_n(table->sortHandles_.begin(), table->count_, sortHandles_.begin());
  count_ = table->count_;
  ownOrder_ = table->ownOrder_;
  entityBound_ = table->entityBound_;
  return result;
}

int FcSortEntsTable::CopyFromOtherGraph(const FcObject& other, FcGraph& target) {
  const int result = FcObject::CopyFromOtherGraph(other, target);
  Clear();
  ownOrder_ = true;
  return result;
}

FcHandle FcSortEntsTable::OwningBlockHandle() const {
  const FcObject* dictionary = GetOwner();
  return dictionary != nullptr ? OwnerHandleOf(*dictionary) : 0;
}

int FcSortEntsTable::WriteDxf(FcFiler& filer) {
  FcObject::WriteDxf(filer);
  WriteReactorGroups(filer, OwnerHandleOf(*this));
  filer.WriteString(100, "AcDbSortentsTable");
  filer.WriteHandle(330, OwningBlockHandle());
  for (const std::size_t i : PairsInReadOrder(sortHandles_, count_)) {
    filer.WriteHandle(331, entityHandles_[i]);
    filer.WriteHandle(5, WrittenSortHandle(sortHandles_[i]));
  }
  return kFcStatusOk;
}

int FcSortEntsTable::ReadDxf(FcFiler& filer) {
  if (FcObject::ReadDxf(filer) != kFcStatusOk) return kFcStatusEnd;
  FcResBuf group;
  if (!ReadMarkerNoCase(filer, "AcDbSortentsTable") || !filer.ReadGroup(group) || group.type != 330)
    return kFcStatusEnd;
  // A table without entries is complete: blocks whose draw order was never
  // changed are written so.
  bool complete = true;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 331:
        Reserve(1);
        entityHandles_[static_cast<std::size_t>(count_)] = group.handle;
        complete = false;
        break;
      case 5:
        // A 5 with no 331 before it pairs with whatever the slot holds.
        Reserve(1);
        sortHandles_[static_cast<std::size_t>(count_)] = group.handle;
        ++count_;
        complete = true;
        break;
      case 1001:
        filer.UnreadGroup();
        if (ReadXdata(filer) != kFcStatusOk) return kFcStatusReadError;
        break;
      case 0:
      case 100:
        filer.UnreadGroup();
        if (!complete) return kFcStatusEnd;
        SettleReadPairs();
        return kFcStatusOk;
      default:
        break;
    }
  }
  return kFcStatusEnd;
}

int FcSortEntsTable::WriteDwg(FcFilerDwg& filer) {
  const FcHandle owner = OwnerHandleOf(*this);
  BeginDwgObject(filer);
  filer.WriteBitLong(1);
  filer.WriteBitLong(count_);
  const std::vector<std::size_t> order = PairsInReadOrder(sortHandles_, count_);
  for (const std::size_t i : order) filer.WriteHandleRef(0, 0, WrittenSortHandle(sortHandles_[i]));
  filer.SetDataBitSize(filer.GetBitsWritten());
  filer.WriteHandleRef(FcDictionary::kRelativeOwnerCode, GetHandle(), owner);
  filer.WriteHandleRef(4, 0, owner);
  filer.WriteHandleRef(3, 0, ExtDictionaryHandleOf(*this));
  filer.WriteHandleRef(4, 0, OwningBlockHandle());
  for (const std::size_t i : order) filer.WriteHandleRef(4, 0, entityHandles_[i]);
  EndDwgObject(filer);
  return kFcStatusOk;
}

int FcSortEntsTable::ReadDwg(FcFilerDwg& filer) {
  Clear();
  FcDwgRecordPlace place;
  std::int32_t reactors = 0;
  std::int32_t count = 0;
  // Each pair takes at least one byte for each of its two handles.
  if (!ReadDwgObjectStart(filer, GetDwgType(), place) || !ReadDwgReactorCount(filer, place, reactors) ||
      !filer.ReadBitLong(count) || !CountFitsRecord(filer, place, count, 2))
    return kFcStatusReadError;
  Reserve(count);
  for (std::int32_t i = 0; i < count; ++i) {
    if (!filer.ReadHandleRef(sortHandles_[static_cast<std::size_t>(i)], 0)) return kFcStatusReadError;
  }
  FcHandle ignored = 0;
  // Owner, reactors, extension dictionary and block.
  for (std::int32_t i = 0; i < reactors + 3; ++i) {
    if (!filer.ReadHandleRef(ignored, GetHandle())) return kFcStatusReadError;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (!filer.ReadHandleRef(entityHandles_[static_cast<std::size_t>(i)], 0)) return kFcStatusReadError;
  }
  if (!ReadDwgObjectEnd(filer, place)) {
    Clear();
    return kFcStatusReadError;
  }
  count_ = count;
  SettleReadPairs();
  return kFcStatusOk;
}
