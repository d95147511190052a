#include <gtest/gtest.h>

#include <vector>

#include "filers/object_map.h"

namespace {

std::vector<FcHandle> Handles(const FcObjectMap& map) {
  std::vector<FcHandle> handles;
  for (const FcObjectMapEntry& entry : map.Entries()) {
    handles.push_back(entry.handle);
  }
  return handles;
}

TEST(ObjectMapTest, InsertKeepsHandleOrderAndFindSearchesIt) {
  FcObjectMap map;
  map.Insert(5, 500);
  map.Insert(3, 300);
  map.Insert(4, 400);
  map.Insert(UINT64_MAX, 900);
  map.Insert(1, 100);
  EXPECT_EQ(Handles(map), (std::vector<FcHandle>{1, 3, 4, 5, UINT64_MAX}));
  EXPECT_EQ(map.Find(4), 400);
  EXPECT_EQ(map.Find(UINT64_MAX), 900);
  EXPECT_EQ(map.Find(6), -1);
  EXPECT_EQ(map.Find(0), -1);
  EXPECT_EQ(FcObjectMap().Find(1), -1);
}

TEST(ObjectMapTest, AnEqualHandleLandsBeforeTheLastOfItsKind) {
  FcObjectMap map;
  map.Insert(2, 20);
  map.Insert(7, 70);
  map.Insert(7, 71);
  ASSERT_EQ(Handles(map), (std::vector<FcHandle>{2, 7, 7}));
  EXPECT_EQ(map.Entries()[1].offset, 71);
  EXPECT_EQ(map.Entries()[2].offset, 70);
}

// The map as it was when every insert went straight to its place: after
// every smaller handle and before every equal or greater one.
std::vector<FcObjectMapEntry> InsertedOneByOne(const std::vector<FcObjectMapEntry>& inserts) {
  std::vector<FcObjectMapEntry> entries;
  for (const FcObjectMapEntry& entry : inserts) {
    auto place = entries.begin();
    while (place != entries.end() && place->handle < entry.handle) ++place;
    entries.insert(place, entry);
  }
  return entries;
}

// A writer that saves the blocks after the entities they hold inserts many
// handles below the last one: putting them in place must not move the
// map once per insert, and the order and the finds stay as if each insert
// had gone straight to its place.
TEST(ObjectMapTest, OutOfOrderInsertsMoveEachEntryOnceAndKeepTheOrder) {
  constexpr int kEntries = 4000;
  struct Case {
    const char* name;
    FcHandle (*handleAt)(int);
  };
  const Case cases[] = {
      {"descending", [](int i) { return static_cast<FcHandle>(kEntries - i); }},
      {"two interleaved runs", [](int i) { return static_cast<FcHandle>(i % 2 == 0 ? 10000 + i : i); }},
      {"repeated handles", [](int i) { return static_cast<FcHandle>((i * 7) % 50); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcObjectMap map;
    std::vector<FcObjectMapEntry> inserts;
    for (int i = 0; i < kEntries; ++i) {
      inserts.push_back({c.handleAt(i), i + 1});
      map.Insert(inserts.back().handle, inserts.back().offset);
    }
    const std::vector<FcObjectMapEntry> expected = InsertedOneByOne(inserts);
    ASSERT_EQ(map.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(map.Entries()[i].handle, expected[i].handle) << i;
      ASSERT_EQ(map.Entries()[i].offset, expected[i].offset) << i;
    }
    EXPECT_LE(map.GetMoveWork(), 2u * kEntries);
  }
}

// A writer's late objects mostly land near the top of the map: merging
// them moves only the entries above the lowest of them, not the whole map.
TEST(ObjectMapTest, LateInsertsMoveOnlyTheEntriesAboveThem) {
  constexpr int kEntries = 10000;
  FcObjectMap map;
  map.Reserve(kEntries + 10);
  for (int i = 0; i < kEntries; ++i) map.Insert(static_cast<FcHandle>(2 * i), i + 1);
  for (int i = 0; i < 10; ++i) map.Insert(static_cast<FcHandle>(2 * (kEntries - 50) + 2 * i + 1), -i);
  ASSERT_EQ(map.Entries().size(), static_cast<std::size_t>(kEntries + 10));
  for (std::size_t i = 1; i < map.Entries().size(); ++i) {
    ASSERT_LT(map.Entries()[i - 1].handle, map.Entries()[i].handle) << i;
  }
  EXPECT_EQ(map.Find(2 * (kEntries - 50) + 1), 0);
  EXPECT_EQ(map.Find(2 * (kEntries - 1)), kEntries);
  EXPECT_LE(map.GetMoveWork(), 60u);
}

// Inserts after a read go on from the merged map.
TEST(ObjectMapTest, InsertsAfterAFindJoinTheMergedMap) {
  FcObjectMap map;
  map.Insert(9, 90);
  map.Insert(4, 40);
  EXPECT_EQ(map.Find(4), 40);
  map.Insert(6, 60);
  map.Insert(12, 120);
  map.Insert(4, 41);
  EXPECT_EQ(Handles(map), (std::vector<FcHandle>{4, 4, 6, 9, 12}));
  EXPECT_EQ(map.Find(6), 60);
  EXPECT_EQ(map.Entries()[0].offset, 41);
  EXPECT_EQ(map.Find(12), 120);
}

}  // namespace
