#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/symbol_list.h"
#include "database/ucs.h"
#include "database/view.h"

namespace {

TEST(SymbolListTest, GrowsBeforeTheTableIsFull) {
  FcLayerList table;
  for (int i = 0; i < 15; ++i) table.AddNew();
  EXPECT_EQ(table.GetCapacity(), 16);
  table.AddNew();
  EXPECT_EQ(table.GetCapacity(), 32);
  for (int i = 0; i < 15; ++i) table.AddNew();
  ASSERT_EQ(table.GetCount(), 31);
  table.Grow(20);
  EXPECT_EQ(table.GetCapacity(), 68);
  table.RemoveAll();
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetCapacity(), 0);
}

TEST(SymbolListTest, RemovalMovesTheLastRecordIntoTheGap) {
  FcLayerList table;
  for (const char* name : {"0", "1", "2"}) table.AddNew()->SetName(name);
  EXPECT_TRUE(table.RemoveByName("0"));
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetAt(0)->GetName(), "2");
  EXPECT_EQ(table.GetAt(1)->GetName(), "1");
}

// Lookups answer as a scan from the start would, also after records
// changed their names and handles behind the table's back (handles stay
// unique within a drawing).
TEST(SymbolListTest, LookupsFollowChangedRecords) {
  FcLayerList table;
  for (int i = 0; i < 100; ++i) table.AddNew()->SetName("L" + std::to_string(i));
  EXPECT_EQ(table.FindByHandle(0), table.GetAt(0));
  EXPECT_EQ(table.FindByName("l42"), table.GetAt(42));
  for (int i = 0; i < 100; ++i) table.GetAt(i)->SetHandle(0x100 + static_cast<FcHandle>(i));
  EXPECT_EQ(table.FindByHandle(0x142), table.GetAt(0x42));
  EXPECT_EQ(table.FindByHandle(0), nullptr);
  table.GetAt(42)->SetName("Renamed");
  EXPECT_EQ(table.FindByName("L42"), nullptr);
  EXPECT_EQ(table.FindByName("RENAMED"), table.GetAt(42));
  table.GetAt(7)->SetName("renamed");
  EXPECT_EQ(table.FindByName("Renamed"), table.GetAt(7));
}

// A pass builds the indexes before its threads look records up at once:
// records that changed their handles after the index was built must not
// make a look-up drop the index, for the next look-up on another thread
// would build it again while the others read it.
TEST(SymbolListTest, IndexesBuiltForAPassHoldRecordsWhoseHandlesChanged) {
  FcLayerList table;
  for (int i = 0; i < 200; ++i) table.AddNew()->SetHandle(0x100 + static_cast<FcHandle>(i));
  table.BuildIndexes();
  for (int i = 0; i < 200; i += 2) table.GetAt(i)->SetHandle(0x1000 + static_cast<FcHandle>(i));
  table.BuildIndexes();
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&table, &wrong, t] {
      for (int round = 0; round < 50; ++round) {
        for (int i = t % 2; i < 200; i += 2) {
          const FcHandle handle = (i % 2 == 0 ? 0x1000 : 0x100) + static_cast<FcHandle>(i);
          if (table.FindByHandle(handle) != table.GetAt(i)) ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// The handle index kept in step with the table answers as a scan from the
// start through appends, handles held twice, removals (the last record
// moves into the gap), sorting and records renumbered, also one the table
// owns but does not hold; a renumbered record is found by one probe, with
// no pass over the table, and so is a miss. Only where records changed
// places or a handle is held twice, as in damaged files alone, is the
// index built again.
TEST(SymbolListTest, HandleLookUpsMatchAScanWithoutPassesOverTheTable) {
  FcLayerList table;
  const auto scan = [&table](FcHandle handle) -> FcLayer* {
    for (int i = 0; i < table.GetCount(); ++i) {
      if (table.GetAt(i)->GetHandle() == handle) return table.GetAt(i);
    }
    return nullptr;
  };
  FcLayer loose;
  loose.SetOwner(&table);
  const auto expectScan = [&](const char* step) {
    const std::size_t work = table.GetHandleIndexWork();
    for (FcHandle handle = 0x100; handle < 0x100 + 40; ++handle)
      EXPECT_EQ(table.FindByHandle(handle), scan(handle)) << step << ": " << handle;
    EXPECT_EQ(table.FindByHandle(0x7000), scan(0x7000)) << step;
    return table.GetHandleIndexWork() - work;
  };
  for (int i = 0; i < 30; ++i) table.AddNew()->SetHandle(0x100 + static_cast<FcHandle>(i));
  expectScan("appended");
  const struct {
    const char* name;
    std::function<void()> change;
    bool rebuilds;
  } steps[] = {
      {"renumbered", [&] { table.GetAt(3)->SetHandle(0x7000); }, false},
      {"renumbered through the base type", [&] { static_cast<FcObject&>(*table.GetAt(4)).SetHandle(0x120); }, false},
      {"taking a handle held before it", [&] { table.GetAt(9)->SetHandle(0x102); }, true},
      {"taking a handle held after it", [&] { table.GetAt(1)->SetHandle(0x110); }, true},
      {"outside the table", [&] { loose.SetHandle(0x105); }, false},
      {"first of a shared handle removed", [&] { table.RemoveByHandle(0x102); }, true},
      {"appended holding a handle", [&] { table.AddNew()->SetHandle(0x108); }, true},
      {"given the next of its drawing", [&] { table.GetAt(5)->SetHandle(0x127); }, false},
      {"sorted", [&] { table.SortByName(0, table.GetCount() - 1); }, true},
  };
  for (const auto& step : steps) {
    step.change();
    const std::size_t work = expectScan(step.name);
    if (!step.rebuilds) {
      EXPECT_LE(work, 41u) << step.name;
    }
  }
  loose.SetOwner(nullptr);
}

// The name index kept in step with the table answers as a scan from the
// start, through appends, renames of the last and of earlier records,
// names held twice, removals and swaps.
TEST(SymbolListTest, NameLookupsMatchAScanThroughEveryChange) {
  FcLayerList table;
  const auto scan = [&table](const std::string& name) -> FcLayer* {
    for (int i = 0; i < table.GetCount(); ++i) {
      if (EqualsNoCaseMultibyte(table.GetAt(i)->GetName(), name)) return table.GetAt(i);
    }
    return nullptr;
  };
  const auto expectScan = [&](const char* step) {
    for (const std::string name : {"", "a", "B", "c", "d", "Walls"}) {
      EXPECT_EQ(table.FindByName(name), scan(name)) << step << ": " << name;
    }
  };
  expectScan("empty");
  for (const char* name : {"A", "b", "a", "c"}) table.AddNew()->SetName(name);
  expectScan("appended, one held twice");
  table.AddNew();
  expectScan("last unnamed");
  table.GetAt(table.GetCount() - 1)->SetName("walls");
  expectScan("last named");
  table.GetAt(table.GetCount() - 1)->SetName("b");
  expectScan("last takes an earlier name");
  table.GetAt(0)->SetName("d");
  expectScan("first holder of a name held twice renamed");
  table.RemoveByName("b");
  expectScan("removed");
  table.SortByName(0, table.GetCount() - 1);
  expectScan("sorted");
  table.RemoveAll();
  expectScan("emptied");
}

// A reader that meets entities on many layers the table does not declare
// adds each one; every look-up must not pass over the whole table.
TEST(SymbolListTest, ManyNewLayersAreLookedUpWithoutPassesOverTheTable) {
  constexpr int kLayers = 3000;
  FcGraph graph;
  const FcLayerList& layers = graph.GetLayerList();
  for (int i = 0; i < kLayers; ++i) {
    const std::string name = "L" + std::to_string(i);
    FcLayer* layer = graph.FindOrCreateLayer(name);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(graph.FindOrCreateLayer("l" + std::to_string(i / 2)), layers.FindByName("L" + std::to_string(i / 2)));
    ASSERT_EQ(layers.FindByName(name), layer);
  }
  EXPECT_EQ(layers.GetCount(), kLayers + 1);
  // A pass per new layer would visit about kLayers * kLayers / 2 records.
  EXPECT_LE(layers.GetNameIndexWork(), 4u * kLayers);
}

// Named coordinate systems and views are found through the name index as
// the other tables' records are: as a scan finds them, through renames and
// removals, and a name looked up again and again builds it once.
TEST(SymbolListTest, NamedCoordinateSystemsAndViewsAreFoundThroughTheIndex) {
  FcUCSList systems;
  FcViewList views;
  for (int i = 0; i < 200; ++i) {
    systems.AddNamed("U" + std::to_string(i));
    views.AddNamed("V" + std::to_string(i));
  }
  systems.GetAt(7)->SetName("Turned");
  views.GetAt(7)->SetName("Front");
  ASSERT_TRUE(systems.RemoveNamed("u3"));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      const std::string suffix = std::to_string(i);
      const FcUCS* system = systems.FindByName("u" + suffix);
      const FcView* view = views.FindByName("v" + suffix);
      EXPECT_EQ(system != nullptr, i != 3 && i != 7) << i;
      EXPECT_EQ(view != nullptr, i != 7) << i;
      EXPECT_EQ(system != nullptr ? system->GetName() : "U" + suffix, "U" + suffix);
      EXPECT_EQ(view != nullptr ? view->GetName() : "V" + suffix, "V" + suffix);
    }
  }
  EXPECT_EQ(systems.FindByName("TURNED"), systems.GetAt(7));
  EXPECT_EQ(views.FindByName("front"), views.GetAt(7));
  EXPECT_LE(systems.GetNameIndexWork(), 200u);
  EXPECT_LE(views.GetNameIndexWork(), 200u);
}

// In a Shift-JIS drawing ア and ヂ share their first byte and differ in a
// second byte that reads as "A" and "a": the tables hold them as two names,
// also where they were looked up before the drawing took its code page.
TEST(SymbolListTest, DoubleByteNamesDifferingInTheCaseOfASecondByteAreTwoNames) {
  constexpr const char* kA = "\x83\x41";
  constexpr const char* kDi = "\x83\x61";
  FcGraph graph;
  ASSERT_TRUE(graph.GetSysVars().SetCodePage(1252));
  FcLayerList& layers = graph.GetLayerList();
  FcBlockList& blocks = graph.GetBlockList();
  FcUCSList& ucs = graph.GetUcsList();
  ASSERT_NE(graph.FindOrCreateLayer(kA), nullptr);
  ASSERT_NE(blocks.AddNew(), nullptr);
  blocks.GetAt(blocks.GetBlockCount() - 1)->SetName(kA);
  ASSERT_NE(ucs.AddNamed(kA), nullptr);
  ASSERT_EQ(layers.FindByName(kDi), layers.FindByName(kA));
  ASSERT_EQ(blocks.FindByName(kDi), blocks.FindByName(kA));

  ASSERT_TRUE(graph.GetSysVars().SetCodePage(932));
  EXPECT_EQ(layers.FindByName(kDi), nullptr);
  EXPECT_EQ(blocks.FindByName(kDi), nullptr);
  EXPECT_EQ(ucs.FindByName(kDi), nullptr);
  FcLayer* layer = graph.FindOrCreateLayer(kDi);
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(layer, layers.FindByName(kA));
  EXPECT_EQ(layers.FindByName(kDi), layer);
  FcBlock* block = blocks.AddNew();
  ASSERT_NE(block, nullptr);
  block->SetName(kDi);
  EXPECT_EQ(blocks.FindByName(kDi), block);
  EXPECT_NE(blocks.FindByName(kA), block);
  FcUCS* system = ucs.AddNamed(kDi);
  EXPECT_EQ(ucs.FindByName(kDi), system);
  EXPECT_NE(ucs.FindByName(kA), system);
  // Letters after the character still fold.
  block->SetName(std::string(kDi) + "door");
  EXPECT_EQ(blocks.FindByName(std::string(kDi) + "DOOR"), block);
  block->SetName(kDi);

  EXPECT_TRUE(layers.RemoveByName(kDi));
  EXPECT_NE(layers.FindByName(kA), nullptr);
  EXPECT_TRUE(blocks.RemoveByName(kDi));
  EXPECT_NE(blocks.FindByName(kA), nullptr);
}

TEST(SymbolListTest, MultibyteNamesFoldOnlyAsciiLetters) {
  EXPECT_TRUE(EqualsNoCaseMultibyte("DefPoints", "DEFPOINTS"));
  EXPECT_FALSE(EqualsNoCaseMultibyte("DefPoint", "DefPoints"));
  // In code page 932 0x82 leads a double-byte character whose second byte
  // may look like a letter; it is compared as it is.
  EXPECT_FALSE(EqualsNoCaseMultibyte("\x82\x61", "\x82\x41", 932));
  EXPECT_TRUE(EqualsNoCaseMultibyte("\x82\x61x", "\x82\x61X", 932));
  EXPECT_TRUE(EqualsNoCaseMultibyte("\x82\x61", "\x82\x41", 1252));
}

}  // namespace
