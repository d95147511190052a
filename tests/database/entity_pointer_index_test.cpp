#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "core/table_home.h"
#include "database/entity_pointer_index.h"

namespace {

// Entity addresses that are never dereferenced, spaced as the case says.
std::vector<const FcEntity*> Addresses(std::uintptr_t first, std::uintptr_t spacing, int count) {
  std::vector<const FcEntity*> addresses;
  for (int i = 0; i < count; ++i) {
    addresses.push_back(reinterpret_cast<const FcEntity*>(first + spacing * static_cast<std::uintptr_t>(i)));
  }
  return addresses;
}

void ExpectSame(const EntityPointerIndex& index, const std::multiset<const FcEntity*>& expected,
                const std::vector<const FcEntity*>& pool) {
  ASSERT_EQ(index.Size(), expected.size());
  for (const FcEntity* entity : pool) {
    ASSERT_EQ(index.Contains(entity), expected.count(entity) != 0) << entity;
  }
}

// Addresses, 16 bytes apart as the allocator places them, whose home is the
// last or the first slot of each of the first table sizes (13, 31 and 61
// slots), count of each.
std::vector<const FcEntity*> AtTheEnds(int count) {
  std::vector<const FcEntity*> last;
  std::vector<const FcEntity*> first;
  const auto homeAt = [](std::uintptr_t address, bool atLast) {
    for (const std::size_t size : {13u, 31u, 61u}) {
      if (TableHome(address, size) != (atLast ? size - 1 : 0)) return false;
    }
    return true;
  };
  for (std::uintptr_t address = 0x10000; last.size() + first.size() < 2 * static_cast<std::size_t>(count); address += 16) {
    if (static_cast<int>(last.size()) < count && homeAt(address, true)) last.push_back(reinterpret_cast<const FcEntity*>(address));
    if (static_cast<int>(first.size()) < count && homeAt(address, false)) first.push_back(reinterpret_cast<const FcEntity*>(address));
  }
  last.insert(last.end(), first.begin(), first.end());
  return last;
}

// Random inserts (duplicates included) and erasures (absent entities
// included) against a multiset. One case puts every entity on the last or
// the first home slot of each of the first table sizes (13, 31 and 61
// slots), so probes run round the end of the table and erasures must move
// runs back across it, but not the entries already at their home.
TEST(EntityPointerIndexTest, AnswersAsAMultiset) {
  struct Case {
    const char* name;
    std::vector<const FcEntity*> pool;
    int operations;
  };
  const Case cases[] = {
      {"adjacent", Addresses(0x10000, 16, 400), 6000},
      {"round the end", AtTheEnds(20), 4000},
      {"allocation-like", Addresses(0x10000, 256, 3000), 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<const FcEntity*>& pool = c.pool;
    EntityPointerIndex index;
    std::multiset<const FcEntity*> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int step = 0; step < c.operations; ++step) {
      const FcEntity* entity = pool[pick(random)];
      // Inserts win slightly, so the table grows through several sizes.
      if (random() % 5 < 3) {
        index.Insert(entity);
        expected.insert(entity);
      } else {
        index.Erase(entity);
        if (const auto found = expected.find(entity); found != expected.end()) expected.erase(found);
      }
      if (step % 97 == 0) ExpectSame(index, expected, pool);
    }
    ExpectSame(index, expected, pool);
    for (const FcEntity* entity : pool) {
      while (index.Contains(entity)) index.Erase(entity);
    }
    EXPECT_EQ(index.Size(), 0u);
  }
}

// Entities allocated in two runs whose distance is a multiple of the
// table's size, as a step that frees many entities and makes as many again
// may leave them: the second run's look-ups and inserts look at a few
// slots each, not at every entity of the first run.
TEST(EntityPointerIndexTest, RunsOfAddressesAlikeModuloTheSizeProbeFewSlots) {
  // Both runs fit in 8191 slots at three quarters full, the first alone
  // in no fewer.
  constexpr int kRun = 3070;
  constexpr std::uintptr_t kSize = 8191;
  const std::vector<const FcEntity*> first = Addresses(0x100000, 16, kRun);
  const std::vector<const FcEntity*> second = Addresses(0x100000 + 16 * kSize, 16, kRun);
  EntityPointerIndex index;
  for (const FcEntity* entity : first) index.Insert(entity);
  const std::size_t before = EntityPointerIndex::ProbesOnThisThread();
  for (const FcEntity* entity : second) {
    EXPECT_FALSE(index.Contains(entity));
    index.Insert(entity);
  }
  for (const FcEntity* entity : second) EXPECT_TRUE(index.Contains(entity));
  // Three look-ups an address, each of a few slots in a table three
  // quarters full at the end.
  EXPECT_LE(EntityPointerIndex::ProbesOnThisThread() - before, 20u * kRun);
  EXPECT_EQ(index.Size(), 2u * kRun);
}

TEST(EntityPointerIndexTest, NullIsNeverHeldAndClearEmpties) {
  EntityPointerIndex index;
  EXPECT_FALSE(index.Contains(nullptr));
  index.Insert(nullptr);
  EXPECT_EQ(index.Size(), 0u);
  const std::vector<const FcEntity*> pool = Addresses(0x4000, 48, 100);
  for (const FcEntity* entity : pool) index.Insert(entity);
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_FALSE(index.Contains(pool.front()));
  index.Insert(pool.back());
  EXPECT_TRUE(index.Contains(pool.back()));
  EXPECT_FALSE(index.Contains(pool.front()));
}

}  // namespace
