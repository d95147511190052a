/*
 * Runs an FcDrawOrderEdit, built from a table's states before and after a change, forward and back
 * over a separate working table. The cases are written as entity and sort handle pairs, turned
 * into tables to run and back into pairs to compare, so the order of the entries counts as well as
 * their content.
 */
#include "database/draw_order_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "database/sort_ents_table.h"

namespace {

using Pairs = std::vector<std::pair<FcHandle, FcHandle>>;
constexpr FcHandle kLast = FcSortEntsTable::kDrawnLast;

// Splits the pairs into two parallel arrays; index i in both must stay one entry, which is why
// they are filled in the same loop.
std::unique_ptr<FcSortEntsTable> TableOf(const Pairs& pairs) {
  auto table = std::make_unique<FcSortEntsTable>();
  std::vector<FcHandle> entities;
  std::vector<FcHandle> sorts;
  for (const auto& [entity, sort] : pairs) {
    entities.push_back(entity);
    sorts.push_back(sort);
  }
  table->SetPairs(std::move(entities), std::move(sorts), true);
  return table;
}

Pairs PairsOf(const FcSortEntsTable& table) {
  Pairs pairs;
  for (int i = 0; i < table.GetEntryCount(); ++i) pairs.emplace_back(table.GetEntityHandle(i), table.GetSortHandle(i));
  return pairs;
}

// Redo takes the table from before to the one after, Undo back, pair for
// pair; a table of another length is refused and left as it is.
TEST(DrawOrderEditTest, RedoAndUndoGiveBackEachTablePairForPair) {
  struct Case {
    const char* what;
    Pairs before;
    Pairs after;
  };
  // In the second case entity 1 leaves the end of the entity array while sort handle 1 leaves the
  // front of the other, so removing one whole row would not give the expected table.
  const Case cases[] = {
      {"a line joins last", {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}, {9, 9}}},
      {"a moved entity leaves both arrays at other places", {{2, 1}, {3, 2}, {1, 3}}, {{2, 2}, {3, 3}}},
      {"entities leave and join at several places",
       {{5, 1}, {1, 2}, {4, 3}, {2, 4}, {3, 5}},
       {{5, 3}, {4, 4}, {3, 5}, {7, 7}, {8, 8}}},
      {"one of several pairs drawn last leaves", {{4, 10}, {5, kLast}, {6, kLast}, {7, kLast}},
       {{4, 10}, {6, kLast}, {7, kLast}}},
      {"pairs that changed places", {{1, 1}, {2, 2}, {3, 3}}, {{3, 1}, {1, 2}, {2, 3}}},
      {"the first pair joins an empty table", {}, {{4, 4}}},
      {"the last pair leaves", {{4, 4}}, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // Both tables are temporaries gone after this statement, so the edit must not depend on them
    // later.
    const FcDrawOrderEdit edit(*TableOf(each.before), *TableOf(each.after));
    const std::unique_ptr<FcSortEntsTable> table = TableOf(each.before);
    ASSERT_TRUE(edit.Redo(*table));
    EXPECT_EQ(PairsOf(*table), each.after);
    ASSERT_TRUE(edit.Undo(*table));
    EXPECT_EQ(PairsOf(*table), each.before);
    // The refusal rests on length, so it can be tested only where the two states differ in size.
    if (each.before.size() == each.after.size()) continue;
    EXPECT_FALSE(edit.Undo(*table));
    EXPECT_EQ(PairsOf(*table), each.before);
  }
}

}  // namespace
