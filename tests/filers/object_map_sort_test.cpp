#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "filers/object_map_sort.h"

namespace {

using Entries = std::vector<FcObjectMapEntry>;

bool HandleLess(const FcObjectMapEntry& a, const FcObjectMapEntry& b) { return a.handle < b.handle; }

// Entries numbered in the order they stand, so that the offsets tell
// which of equal handles stood later.
Entries Numbered(const std::vector<FcHandle>& handles) {
  Entries entries;
  for (const FcHandle handle : handles) entries.push_back({handle, static_cast<std::int64_t>(entries.size())});
  return entries;
}

// Later entries first among equal handles, by the standard stable sort.
Entries SortedByReference(Entries entries) {
  std::reverse(entries.begin(), entries.end());
  std::stable_sort(entries.begin(), entries.end(), HandleLess);
  return entries;
}

void ExpectSame(const Entries& actual, const Entries& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i].handle, expected[i].handle) << i;
    ASSERT_EQ(actual[i].offset, expected[i].offset) << i;
  }
}

struct Pattern {
  const char* name;
  std::vector<FcHandle> handles;
};

std::vector<Pattern> Patterns() {
  constexpr int kCount = 3000;
  std::mt19937 random(7);
  Pattern repeats{"random with repeats", {}};
  Pattern blocks{"block records after their entities, tables last", {}};
  Pattern descending{"descending", {}};
  Pattern interleaved{"two interleaved runs", {}};
  Pattern equal{"all equal", std::vector<FcHandle>(kCount, 42)};
  Pattern ascending{"ascending", {}};
  for (int i = 0; i < kCount; ++i) {
    repeats.handles.push_back(random() % 400);
    descending.handles.push_back(static_cast<FcHandle>(kCount - i));
    interleaved.handles.push_back(static_cast<FcHandle>(i % 2 == 0 ? 100000 + i : i));
    ascending.handles.push_back(static_cast<FcHandle>(3 * i));
  }
  for (FcHandle block = 100; blocks.handles.size() < kCount; block += 40) {
    for (FcHandle entity = block + 1; entity < block + 1 + random() % 39; ++entity) blocks.handles.push_back(entity);
    blocks.handles.push_back(block);
  }
  for (FcHandle table = 60; table > 0; table -= 3) blocks.handles.push_back(table);
  return {repeats, blocks, descending, interleaved, equal, ascending};
}

// Rooms from a single entry, where every merge of long runs cuts them,
// to one that holds every run whole.
constexpr std::size_t kRooms[] = {1, 7, 64, 100000};

TEST(ObjectMapSortTest, SortsAsAStableSortOfTheReversedEntriesInAnyRoom) {
  for (const Pattern& pattern : Patterns()) {
    SCOPED_TRACE(pattern.name);
    const Entries entries = Numbered(pattern.handles);
    const Entries expected = SortedByReference(entries);
    for (const std::size_t roomSize : kRooms) {
      SCOPED_TRACE(roomSize);
      Entries sorted = entries;
      Entries room(roomSize);
      SortLatestFirst(sorted, room);
      ExpectSame(sorted, expected);
    }
  }
}

// The map's ordered entries keep their order among equal handles, and
// waiting entries of an equal handle come before them.
TEST(ObjectMapSortTest, MergePutsTheSecondRunFirstAmongEqualHandles) {
  for (const Pattern& pattern : Patterns()) {
    SCOPED_TRACE(pattern.name);
    const Entries entries = Numbered(pattern.handles);
    const std::size_t middle = entries.size() / 3;
    Entries first = SortedByReference(Entries(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(middle)));
    Entries second = SortedByReference(Entries(entries.begin() + static_cast<std::ptrdiff_t>(middle), entries.end()));
    Entries expected;
    std::merge(second.begin(), second.end(), first.begin(), first.end(), std::back_inserter(expected), HandleLess);
    for (const std::size_t roomSize : kRooms) {
      SCOPED_TRACE(roomSize);
      Entries merged = first;
      merged.insert(merged.end(), second.begin(), second.end());
      Entries room(roomSize);
      const std::size_t written = MergeLatestFirst(merged, middle, room);
      ExpectSame(merged, expected);
      // A room that holds either run whole writes each entry once at most.
      if (roomSize >= second.size()) {
        EXPECT_LE(written, merged.size());
      }
    }
  }
}

}  // namespace
