#include "database/draw_order_edit.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "database/sort_ents_table.h"

namespace {

// One of the table's two arrays, as far as it is in use.
std::vector<FcHandle> ArrayOf(const FcSortEntsTable& table, FcHandle (FcSortEntsTable::*entry)(int) const) {
  std::vector<FcHandle> handles(static_cast<std::size_t>(table.GetEntryCount()));
  for (std::size_t i = 0; i < handles.size(); ++i) handles[i] = (table.*entry)(static_cast<int>(i));
  return handles;
}

constexpr auto kEntities = &FcSortEntsTable::GetEntityHandle;
constexpr auto kSorts = &FcSortEntsTable::GetSortHandle;

}  // namespace

FcDrawOrderEdit::FcDrawOrderEdit(const FcSortEntsTable& before, const FcSortEntsTable& after)
    : entities_(Between(ArrayOf(before, kEntities), ArrayOf(after, kEntities))),
      sorts_(Between(ArrayOf(before, kSorts), ArrayOf(after, kSorts))),
      ownOrder_(after.HoldsOwnOrder()) {}

// A step only adds and removes, so where the arrays differ one of the two
// handles is new to the other array. Were handles reordered, the one from
// before leaves and joins again further on: the edit is larger, never
// wrong, since every handle of the array after is taken in its order.
FcDrawOrderEdit::ArrayEdit FcDrawOrderEdit::Between(const std::vector<FcHandle>& before,
                                                    const std::vector<FcHandle>& after) {
  ArrayEdit edit;
  edit.before = static_cast<std::int32_t>(before.size());
  edit.after = static_cast<std::int32_t>(after.size());
  const std::unordered_set<FcHandle> inBefore(before.begin(), before.end());
  const std::unordered_set<FcHandle> inAfter(after.begin(), after.end());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() || j < after.size()) {
    if (i < before.size() && j < after.size() && before[i] == after[j]) {
      ++i;
      ++j;
    } else if (i < before.size() &&
               (j == after.size() || !inAfter.contains(before[i]) || inBefore.contains(after[j]))) {
      edit.changes.push_back({before[i], static_cast<std::int32_t>(i), false});
      ++i;
    } else {
      edit.changes.push_back({after[j], static_cast<std::int32_t>(i), true});
      ++j;
    }
  }
  edit.changes.shrink_to_fit();
  return edit;
}

bool FcDrawOrderEdit::Apply(const ArrayEdit& edit, bool forwards, std::vector<FcHandle>& array) {
  if (static_cast<std::int32_t>(array.size()) != (forwards ? edit.before : edit.after)) return false;
  std::vector<FcHandle> edited;
  edited.reserve(static_cast<std::size_t>(forwards ? edit.after : edit.before));
  std::size_t next = 0;
  std::int32_t joined = 0;
  std::int32_t left = 0;
  for (const Change& change : edit.changes) {
    // Going back, the place is counted in the array after the step.
    const auto at = static_cast<std::size_t>(forwards ? change.at : change.at + joined - left);
    (change.joined ? joined : left) += 1;
    if (at < next || at > array.size()) return false;
    edited.insert(edited.end(), array.begin() + static_cast<std::ptrdiff_t>(next),
                  array.begin() + static_cast<std::ptrdiff_t>(at));
    next = at;
    if (change.joined == forwards) {
      edited.push_back(change.handle);
      continue;
    }
    if (next == array.size() || array[next] != change.handle) return false;
    ++next;
  }
  edited.insert(edited.end(), array.begin() + static_cast<std::ptrdiff_t>(next), array.end());
  array = std::move(edited);
  return true;
}

bool FcDrawOrderEdit::Run(FcSortEntsTable& table, bool forwards) const {
  std::vector<FcHandle> entities = ArrayOf(table, kEntities);
  std::vector<FcHandle> sorts = ArrayOf(table, kSorts);
  if (!Apply(entities_, forwards, entities) || !Apply(sorts_, forwards, sorts)) return false;
  table.SetPairs(std::move(entities), std::move(sorts), ownOrder_);
  return true;
}

bool FcDrawOrderEdit::Undo(FcSortEntsTable& table) const { return Run(table, false); }

bool FcDrawOrderEdit::Redo(FcSortEntsTable& table) const { return Run(table, true); }
