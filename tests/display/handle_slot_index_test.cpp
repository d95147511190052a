#include "display/handle_slot_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

#include "core/prime_table_sizes.h"

namespace {

// The list an index serves, as the index sees it: the handle each slot
// holds.
struct SlotHandles {
  std::map<int, FcHandle> handles;

  bool operator()(int slot, FcHandle handle) const {
    const auto found = handles.find(slot);
    return found != handles.end() && found->second == handle;
  }
};

// Random sets, moves and erases of handles drawn from a small range (so
// that erases hit and probe chains wrap the table), from the same range
// moved into the high half (so that handles share their low half and only
// the list tells them apart) and from the extremes, checked against an
// ordered map after every step.
TEST(HandleSlotIndexTest, AgreesWithAMapThroughSetsAndErases) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> action(0, 9);
  std::uniform_int_distribution<FcHandle> small(0, 300);
  const FcHandle extremes[] = {0, 1, 0x8000000000000001ULL, ~FcHandle{0}};
  const auto drawHandle = [&](int step) {
    if (step % 97 == 0) return extremes[step % 4];
    return small(random) + (step % 3 == 0 ? FcHandle{1} << 32 : 0);
  };
  HandleSlotIndex index;
  SlotHandles list;
  std::map<FcHandle, int> expected;
  for (int step = 0; step < 20000; ++step) {
    const FcHandle handle = drawHandle(step);
    const int what = action(random);
    if (what < 6) {
      list.handles[step] = handle;
      index.Set(handle, step, list);
      expected[handle] = step;
    } else {
      index.Erase(handle, list);
      expected.erase(handle);
    }
    ASSERT_EQ(index.Size(), expected.size()) << "step " << step;
    const FcHandle probe = drawHandle(step + 1);
    const auto found = expected.find(probe);
    ASSERT_EQ(index.Find(probe, list), found == expected.end() ? -1 : found->second) << "step " << step;
  }
  for (const auto& [handle, slot] : expected) EXPECT_EQ(index.Find(handle, list), slot);
  index.Clear();
  EXPECT_EQ(index.Find(expected.begin()->first, list), -1);
}

// A drawing's handles come in runs: those read from its file, and those a
// step that makes many entities gives out from the drawing's next handle,
// which may stand a multiple of the table's size past the first. The new
// run's look-ups and sets look at a few entries each, not at every handle
// of the first run.
TEST(HandleSlotIndexTest, RunsOfHandlesAlikeModuloTheSizeProbeFewEntries) {
  constexpr int kRun = 5000;
  // The size Reserve gives for both runs, as the list reserves for a pass.
  const auto size = *std::lower_bound(kPrimeTableSizes.begin(), kPrimeTableSizes.end(), 2u * kRun + 2 * kRun / 3 + 1);
  SlotHandles list;
  HandleSlotIndex index;
  index.Reserve(2 * kRun);
  for (int i = 0; i < kRun; ++i) {
    list.handles[i] = 0x40 + static_cast<FcHandle>(i);
    index.Set(list.handles[i], i, list);
  }
  const std::size_t before = HandleSlotIndex::ProbesOnThisThread();
  for (int i = kRun; i < 2 * kRun; ++i) {
    const FcHandle handle = 0x40 + size + static_cast<FcHandle>(i - kRun);
    list.handles[i] = handle;
    EXPECT_EQ(index.Find(handle, list), -1);
    index.Set(handle, i, list);
  }
  for (const auto& [slot, handle] : list.handles) EXPECT_EQ(index.Find(handle, list), slot);
  EXPECT_LE(HandleSlotIndex::ProbesOnThisThread() - before, 10u * kRun);
}

// A writer that numbers its objects in the high half of their handles
// gives handles alike in the low half: their sets and look-ups look at a
// few entries each, not at every handle set before.
TEST(HandleSlotIndexTest, HandlesAlikeInTheirLowHalfProbeFewEntries) {
  constexpr int kRun = 5000;
  SlotHandles list;
  HandleSlotIndex index;
  const std::size_t before = HandleSlotIndex::ProbesOnThisThread();
  for (int i = 0; i < kRun; ++i) {
    const FcHandle handle = (static_cast<FcHandle>(i + 1) << 32) | 0x100;
    list.handles[i] = handle;
    EXPECT_EQ(index.Find(handle, list), -1);
    index.Set(handle, i, list);
  }
  for (const auto& [slot, handle] : list.handles) EXPECT_EQ(index.Find(handle, list), slot);
  for (int i = 0; i < kRun; i += 2) index.Erase(list.handles[i], list);
  EXPECT_EQ(index.Size(), static_cast<std::size_t>(kRun / 2));
  EXPECT_LE(HandleSlotIndex::ProbesOnThisThread() - before, 20u * kRun);
}

TEST(HandleSlotIndexTest, ReserveKeepsWhatIsThereAndNegativeSlotsAreNotStored) {
  HandleSlotIndex index;
  SlotHandles list;
  list.handles = {{0, 5}};
  for (FcHandle h = 100; h < 200; ++h) list.handles[static_cast<int>(h)] = h;
  index.Set(5, 0, list);
  index.Set(6, -1, list);
  index.Reserve(100000);
  for (FcHandle h = 100; h < 200; ++h) index.Set(h, static_cast<int>(h), list);
  EXPECT_EQ(index.Find(5, list), 0);
  EXPECT_EQ(index.Find(6, list), -1);
  EXPECT_EQ(index.Find(150, list), 150);
  EXPECT_EQ(index.Size(), 101u);
}

// A slot that no longer holds its handle (its group was dropped) is found
// by no handle, that one included, and the handle can be set again.
TEST(HandleSlotIndexTest, AnEntryTheListNoLongerConfirmsIsNotFound) {
  HandleSlotIndex index;
  SlotHandles list;
  list.handles = {{0, 42}, {1, 42 + (FcHandle{1} << 32)}};
  index.Set(42, 0, list);
  index.Set(42 + (FcHandle{1} << 32), 1, list);
  EXPECT_EQ(index.Find(42 + (FcHandle{1} << 32), list), 1);
  list.handles.erase(0);
  EXPECT_EQ(index.Find(42, list), -1);
  EXPECT_EQ(index.Find(42 + (FcHandle{1} << 32), list), 1);
  list.handles[2] = 42;
  index.Set(42, 2, list);
  EXPECT_EQ(index.Find(42, list), 2);
}

}  // namespace
