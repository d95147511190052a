#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/entity_set_place_searches.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/object_factory.h"
#include "files/object_registrations.h"
#include "database/block_markers.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/test_entity.h"

namespace {

std::vector<FcEntity*> Members(const FcEntitySets& set) { return {set.begin(), set.end()}; }

// A block holding, in order: a plain entity, a head with two sub-entities
// and their SEQEND, a head whose SEQEND follows at once, and a last plain
// entity. The block owns them.
class EntitySetsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterObjectFactory(TestEntity::kRecordName, &TestEntity::Create);
    RegisterObjectFactories();
    graph.GetClassList().Add(TestEntity::kRecordName, "TestEntity", "Tests", 0, 0, 1);
    block = graph.GetBlockList().AddNew();
    ASSERT_NE(block, nullptr);
    block->SetName("Sample");
    plain = Add(kEntityLine, false, false);
    head = Add(kEntityInsert, true, false);
    sub1 = Add(kEntityAttribute, false, true);
    sub2 = Add(kEntityAttribute, false, true);
    seqend = Add(kEntitySeqend, false, false);
    bareHead = Add(kEntityInsert, true, false);
    bareSeqend = Add(kEntitySeqend, false, false);
    last = Add(kEntityLine, false, false);
  }

  TestEntity* Add(EntityKind kind, bool follows, bool sub) {
    auto* entity = new TestEntity();
    entity->SetKind(kind);
    entity->SetEntitiesFollow(follows ? 1 : 0);
    entity->SetSubEntity(sub);
    graph.TakeHandle(*entity);
    entity->SetLayer(graph.GetCurrentLayer());
    block->AddEntity(entity);
    return entity;
  }

  FcGraph graph;
  FcBlock* block = nullptr;
  TestEntity* plain = nullptr;
  TestEntity* head = nullptr;
  TestEntity* sub1 = nullptr;
  TestEntity* sub2 = nullptr;
  TestEntity* seqend = nullptr;
  TestEntity* bareHead = nullptr;
  TestEntity* bareSeqend = nullptr;
  TestEntity* last = nullptr;
};

TEST_F(EntitySetsTest, SelectionTakesWholeSequences) {
  struct Case {
    const char* name;
    FcEntity* added;
    std::vector<FcEntity*> expected;
  };
  const Case cases[] = {
      {"PlainAlone", plain, {plain}},
      {"HeadWithItsRun", head, {head, sub1, sub2, seqend}},
      {"SubEntityBringsHead", sub2, {head, sub1, sub2, seqend}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcEntitySets selection(kFcPreviousSelectionGrowth);
    EXPECT_TRUE(selection.Add(c.added));
    EXPECT_EQ(Members(selection), c.expected);
    EXPECT_FALSE(selection.Add(c.expected.front()));
    EXPECT_EQ(Members(selection), c.expected);
  }
  EXPECT_EQ(block->GetEntities().GetCount(), 8);
  EXPECT_EQ(block->GetEntities().GetAt(3), sub2);
}

// A free set takes thousands of a block's plain entities in the block's
// order, as an explode keeps its parts as the previous selection, without
// looking for each one's place in the block: only an entity of a run needs
// it, and each search walks from the block's end.
TEST_F(EntitySetsTest, PlainEntitiesJoinWithoutASearchForTheirPlace) {
  constexpr int kEntities = 4000;
  std::vector<FcEntity*> lines;
  for (int i = 0; i < kEntities; ++i) lines.push_back(Add(kEntityLine, false, false));
  FcEntitySets set(8);
  const std::size_t before = EntitySetsPlaceSearchWork();
  for (FcEntity* line : lines) ASSERT_TRUE(set.Add(line));
  EXPECT_EQ(EntitySetsPlaceSearchWork() - before, 0u);
  EXPECT_EQ(Members(set), lines);
  set.Add(sub1);
  EXPECT_EQ(set.GetCount(), kEntities + 4);
}

TEST_F(EntitySetsTest, BlockSetAppendsAlone) {
  FcBlock* other = graph.GetBlockList().AddNew();
  ASSERT_NE(other, nullptr);
  block->RemoveEntity(sub1);
  EXPECT_TRUE(other->GetEntities().Add(sub1));
  EXPECT_EQ(Members(other->GetEntities()), std::vector<FcEntity*>{sub1});
  EXPECT_GT(sub1->GetDwgType(), 0);
}

TEST_F(EntitySetsTest, ContainerOperationsKeepMembershipInStep) {
  FcEntitySets a(4);
  a.Reserve(0);
  EXPECT_EQ(a.GetCapacity(), 4);
  a.Reserve(5);
  EXPECT_EQ(a.GetCapacity(), 13);
  for (FcEntity* entity : {plain, last, bareHead}) a.Add(entity);

  FcEntitySets b(4);
  b.CopyFrom(a);
  EXPECT_EQ(b.GetCapacity(), 3);
  EXPECT_TRUE(b.Contains(last));
  EXPECT_EQ(b.Subtract(a), 3);
  EXPECT_FALSE(b.Contains(last));
  EXPECT_EQ(b.IndexOf(last), -1);

  b.Add(seqend);
  EXPECT_EQ(b.Merge(a), 3);
  EXPECT_EQ(b.Merge(a), 0);
  EXPECT_EQ(b.IndexOf(bareHead), 3);
  EXPECT_EQ(b.RemoveByHandle(last->GetHandle()), last);
  EXPECT_FALSE(b.Contains(last));
  EXPECT_EQ(b.RemoveAt(0), seqend);
  EXPECT_EQ(b.RemoveAt(7), nullptr);
  EXPECT_EQ(b.FindByHandle(0), nullptr);

  FcEntitySets c(4);
  c.TakeFrom(b);
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_FALSE(b.Contains(plain));
  EXPECT_EQ(Members(c), (std::vector<FcEntity*>{plain, bareHead}));
  EXPECT_TRUE(c.Remove(plain));
  EXPECT_FALSE(c.Remove(plain));
  EXPECT_EQ(c.IndexOf(bareHead), 0);
}

// A set filled without membership tests answers them once it is large, and
// keeps answering right through removals, copies and a refill.
TEST_F(EntitySetsTest, LargeSetFilledByAddNewAnswersMembership) {
  std::vector<std::unique_ptr<TestEntity>> made(200);
  for (auto& entity : made) entity = std::make_unique<TestEntity>();
  FcEntitySets set(kFcModelSpaceGrowth);
  for (auto& entity : made) ASSERT_TRUE(set.AddNew(entity.get()));
  EXPECT_TRUE(set.Contains(made[150].get()));
  EXPECT_FALSE(set.Contains(plain));
  EXPECT_FALSE(set.Add(made[7].get()));
  EXPECT_TRUE(set.Add(plain));
  EXPECT_EQ(set.IndexOf(plain), 200);
  EXPECT_TRUE(set.Remove(made[150].get()));
  EXPECT_FALSE(set.Contains(made[150].get()));
  EXPECT_EQ(set.IndexOf(made[151].get()), 150);

  FcEntitySets copy(kFcModelSpaceGrowth);
  copy.CopyFrom(set);
  EXPECT_TRUE(copy.Contains(made[199].get()));
  EXPECT_FALSE(copy.Contains(made[150].get()));
  FcEntitySets taken(kFcModelSpaceGrowth);
  taken.TakeFrom(copy);
  EXPECT_FALSE(copy.Contains(made[199].get()));
  EXPECT_TRUE(taken.Contains(made[199].get()));

  set.RemoveAll(false);
  EXPECT_FALSE(set.Contains(made[0].get()));
  for (std::size_t i = 100; i < made.size(); ++i) set.AddNew(made[i].get());
  EXPECT_FALSE(set.Contains(made[0].get()));
  EXPECT_TRUE(set.Contains(made[100].get()));
}

// Letters name entities of no block, each its own.
class EntitySetsSubtractTest : public testing::Test {
 protected:
  EntitySetsSubtractTest() {
    for (auto& entity : made_) entity = std::make_unique<TestEntity>();
  }

  std::vector<FcEntity*> Entities(std::string_view letters) {
    std::vector<FcEntity*> list;
    for (const char c : letters) list.push_back(made_[static_cast<std::size_t>(c - 'a')].get());
    return list;
  }

  std::array<std::unique_ptr<TestEntity>, 26> made_;
};

struct SubtractCase {
  const char* held;
  const char* leaving;
  const char* left;
};

const SubtractCase kSubtractCases[] = {
    {"abcde", "db", "ace"}, {"abcde", "xy", "abcde"}, {"abcde", "edcba", ""}, {"abab", "a", "bab"},
    {"abab", "aa", "bb"},   {"abab", "aaa", "bb"},    {"", "ab", ""},         {"abc", "", "abc"},
};

// Each named entity leaves from its first occurrence, as often as it is
// named and the set holds it, as one Remove after another took it; what
// stays keeps its order.
TEST_F(EntitySetsSubtractTest, TakesFirstOccurrencesAndKeepsTheOrder) {
  for (const SubtractCase& c : kSubtractCases) {
    SCOPED_TRACE(std::string(c.held) + " less " + c.leaving);
    FcEntitySets set(4);
    for (FcEntity* entity : Entities(c.held)) ASSERT_TRUE(set.AddNew(entity));
    FcEntitySets leaving(4);
    for (FcEntity* entity : Entities(c.leaving)) ASSERT_TRUE(leaving.AddNew(entity));
    const std::vector<FcEntity*> left = Entities(c.left);
    EXPECT_EQ(set.Subtract(leaving), static_cast<int>(std::string_view(c.held).size() - left.size()));
    EXPECT_EQ(Members(set), left);
  }
}

// The same at the end of a large set, whose index tells how often each
// leaving entity stands in it: the entities before the first that leaves
// stay untouched, and one held more often than named leaves from its
// first occurrence on, wherever that stands.
TEST_F(EntitySetsSubtractTest, AtTheEndOfALargeSetTakesTheSameOccurrences) {
  std::vector<std::unique_ptr<TestEntity>> before(200);
  for (const SubtractCase& c : kSubtractCases) {
    for (const bool heldBefore : {false, true}) {
      SCOPED_TRACE(std::string(c.held) + " less " + c.leaving + (heldBefore ? ", a held before too" : ""));
      FcEntitySets set(4);
      std::vector<FcEntity*> expected;
      for (auto& entity : before) {
        if (entity == nullptr) entity = std::make_unique<TestEntity>();
        ASSERT_TRUE(set.AddNew(entity.get()));
        expected.push_back(entity.get());
      }
      const std::string held = (heldBefore ? "a" : "") + std::string(c.held);
      for (FcEntity* entity : Entities(held)) ASSERT_TRUE(set.AddNew(entity));
      ASSERT_TRUE(set.Contains(before[0].get()));
      // What a Subtract of the short set alone leaves, after the rest.
      FcEntitySets alone(4);
      for (FcEntity* entity : Entities(held)) ASSERT_TRUE(alone.AddNew(entity));
      const int taken = alone.Subtract(Entities(c.leaving));
      for (FcEntity* entity : alone) expected.push_back(entity);
      EXPECT_EQ(set.Subtract(Entities(c.leaving)), taken);
      EXPECT_EQ(Members(set), expected);
      for (FcEntity* entity : Entities("abcde")) EXPECT_EQ(set.Contains(entity), alone.Contains(entity));
    }
  }
}

// A large set answers from its index; the index loses exactly what left.
TEST_F(EntitySetsSubtractTest, ALargeSetsIndexFollowsTheRemoval) {
  std::vector<std::unique_ptr<TestEntity>> made(100);
  FcEntitySets set(8);
  std::vector<FcEntity*> odd;
  for (std::size_t i = 0; i < made.size(); ++i) {
    made[i] = std::make_unique<TestEntity>();
    ASSERT_TRUE(set.AddNew(made[i].get()));
    if (i % 2 == 1) odd.push_back(made[i].get());
  }
  ASSERT_TRUE(set.Contains(made[0].get()));
  EXPECT_EQ(set.Subtract(odd), 50);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(set.Contains(made[i].get()), i % 2 == 0) << i;
    if (i % 2 == 0) {
      EXPECT_EQ(set.IndexOf(made[i].get()), static_cast<int>(i / 2));
    }
  }
  EXPECT_EQ(set.Subtract(odd), 0);
  EXPECT_TRUE(set.Add(made[1].get()));
  EXPECT_EQ(set.IndexOf(made[1].get()), 50);
}

// Taking thousands out of a set looks at or moves each slot a bounded
// number of times: removed one at a time, each would move the tail.
TEST_F(EntitySetsSubtractTest, RemovingManyIsOnePassOverTheSet) {
  constexpr std::size_t kEntities = 4000;
  std::vector<std::unique_ptr<TestEntity>> made(kEntities);
  FcEntitySets set(8);
  FcEntitySets leaving(8);
  for (auto& entity : made) {
    entity = std::make_unique<TestEntity>();
    ASSERT_TRUE(set.AddNew(entity.get()));
  }
  // From the end, as a selection taken out in reverse leaves.
  for (std::size_t i = 0; i < kEntities; i += 2) ASSERT_TRUE(leaving.AddNew(made[kEntities - 1 - i].get()));
  const std::size_t before = EntitySetsRemovalWork();
  EXPECT_EQ(set.Subtract(leaving), static_cast<int>(kEntities / 2));
  EXPECT_LE(EntitySetsRemovalWork() - before, 2 * kEntities);
  EXPECT_EQ(set.GetCount(), static_cast<int>(kEntities / 2));
  EXPECT_EQ(set.GetAt(0), made[0].get());
}

TEST_F(EntitySetsTest, DxfSequenceRead) {
  const std::vector<std::pair<int, std::string>> entity = {
      {5, "A1"}, {100, "AcDbEntity"}, {8, "0"}};
  auto record = [&](const char* name, std::vector<std::pair<int, std::string>> more) {
    std::vector<std::pair<int, std::string>> groups = {{0, name}};
    groups.insert(groups.end(), entity.begin(), entity.end());
    groups.insert(groups.end(), more.begin(), more.end());
    return Groups(groups);
  };
  struct Case {
    const char* name;
    std::string text;
    int status;
    int count;
    bool skipped;
    // The set is a paper-space block's.
    bool paperSpace = false;
  };
  const std::string endsec = Groups({{0, "ENDSEC"}});
  const std::vector<std::pair<int, std::string>> attribute = {
      {100, "AcDbText"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "A-17"}, {100, "AcDbAttribute"}, {2, "TAG"}, {70, "0"}};
  const Case cases[] = {
      {"LowerCaseName", record("testent", {}) + endsec, kFcStatusOk, 1, false},
      {"UnknownSkipped", record("WIDGET", {{40, "1.0"}}) + record("TESTENT", {}) + endsec, kFcStatusOk, 1, true},
      {"DimensionKindSevenSkipped", record("DIMENSION", {{70, "-1"}}) + endsec, kFcStatusOk, 0, true},
      {"PaperSpaceDroppedAndCounted", record("TESTENT", {{67, "1"}}) + endsec, kFcStatusOk, 0, true},
      {"PaperSpaceBlocksDroppedAndCounted", record("TESTENT", {}) + endsec, kFcStatusOk, 0, true, true},
      // A value no record could keep refuses nothing where the reader only
      // passes over it or looks ahead: the dimension alone is left out.
      {"SeqendEndingNothingWithNoNumberSkipped",
       record("TESTENT", {}) + record("SEQEND", {{40, "1e999"}}) + record("TESTENT", {}) + endsec, kFcStatusOk, 2,
       false},
      {"DimensionWithNoNumberBeforeItsKindPassedOver",
       record("DIMENSION", {{10, "1e999"}, {20, "0"}, {70, "0"}}) + record("TESTENT", {}) + endsec, kFcStatusOk, 1,
       true},
      {"BlockMet", Groups({{0, "BLOCK"}}), kFcSequenceBlockMet, 0, false},
      {"BadRecord", Groups({{0, "TESTENT"}, {5, "A1"}, {100, "AcDbLine"}}), kFcSequenceEntityFailed, 0, true},
      // A record its reader refuses is left out; the records after it stay.
      {"BadRecordPassedOver", Groups({{0, "TESTENT"}, {5, "A1"}, {100, "AcDbLine"}}) + record("TESTENT", {}) + endsec,
       kFcStatusOk, 1, true},
      {"UnknownWithNumberNoRecordKeeps", record("WIDGET", {{40, "nan"}, {10, "inf"}, {20, "0"}}) + record("TESTENT", {}) + endsec,
       kFcStatusOk, 1, true},
      {"EndOfInput", Groups({{999, "no records"}}), kFcStatusEnd, 0, false},
      {"RecordCutShort", record("TESTENT", {}), kFcSequenceEntityFailed, 0, true},
      {"SeqendOfSkippedHeadSkipped",
       record("WIDGET", {{66, "1"}}) + record("SEQEND", {}) + record("TESTENT", {}) + endsec, kFcStatusOk, 1, true},
      {"SeqendEndingAttributesKept",
       record("INSERT", {{100, "AcDbBlockReference"}, {2, "B"}, {66, "1"}}) + record("SEQEND", {}) + endsec,
       kFcStatusOk, 2, false},
      // A SEQEND that ends nothing would stand alone in the set: after a
      // record without attributes, or after the one that ended them.
      {"SeqendAfterPlainRecordSkipped", record("TESTENT", {{66, "1"}}) + record("SEQEND", {}) + endsec, kFcStatusOk, 1,
       false},
      // An attribute that belongs to no reference would stand alone in the
      // set: after a record passed over, or after one without attributes.
      {"AttributesOfSkippedHeadSkipped",
       record("WIDGET", {{66, "1"}}) + record("ATTRIB", attribute) + record("SEQEND", {}) + record("TESTENT", {}) +
           endsec,
       kFcStatusOk, 1, true},
      {"AttributeAfterPlainRecordSkipped", record("TESTENT", {}) + record("ATTRIB", attribute) + endsec, kFcStatusOk,
       1, true},
      {"AttributesOfReferenceKept",
       record("INSERT", {{100, "AcDbBlockReference"}, {2, "B"}, {66, "1"}}) + record("ATTRIB", attribute) +
           record("SEQEND", {}) + endsec,
       kFcStatusOk, 3, false},
      {"SecondSeqendSkipped",
       record("INSERT", {{100, "AcDbBlockReference"}, {2, "B"}, {66, "1"}}) + record("SEQEND", {}) +
           record("SEQEND", {}) + endsec,
       kFcStatusOk, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, c.text, FcFileKind::kAsciiDxf, &graph);
    FcEntitySets set(16);
    EXPECT_EQ(set.ReadDxf(filer, c.paperSpace), c.status);
    EXPECT_EQ(set.GetCount(), c.count);
    EXPECT_EQ(filer.HasSkippedRecords(), c.skipped);
    set.RemoveAll(true);
  }
}

class EntityChainTest : public EntitySetsTest {
 protected:
  // Writes the block's entities after a leading byte.
  void WriteBlock() {
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    ASSERT_EQ(block->GetEntities().WriteDwg(filer), kFcStatusOk);
  }
  FcBlock* ReadBack(FcHandle first, FcHandle last) {
    FcBlock* copy = graph.GetBlockList().AddNew();
    status = copy->GetEntities().ReadDwgChain(filer, first, last);
    return copy;
  }

  FcFilerDwg filer;
  int status = -1;
};

TEST_F(EntityChainTest, DwgChainRoundTrip) {
  WriteBlock();
  FcBlock* copy = ReadBack(plain->GetHandle(), last->GetHandle());
  ASSERT_EQ(status, kFcStatusOk);
  const FcEntitySets& original = block->GetEntities();
  const FcEntitySets& read = copy->GetEntities();
  ASSERT_EQ(read.GetCount(), original.GetCount());
  for (int i = 0; i < read.GetCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.GetAt(i)->GetHandle(), original.GetAt(i)->GetHandle());
    EXPECT_EQ(read.GetAt(i)->GetKind(), original.GetAt(i)->GetKind());
    EXPECT_EQ(read.GetAt(i)->IsSubEntity(), original.GetAt(i)->IsSubEntity());
    EXPECT_EQ(read.GetAt(i)->GetBlock(), copy);
  }
  EXPECT_FALSE(filer.HasSkippedRecords());
}

TEST_F(EntityChainTest, RecordsOfUnknownTypesArePassedOver) {
  sub1->SetDwgType(499);
  plain->SetDwgType(499);
  WriteBlock();
  FcBlock* copy = ReadBack(plain->GetHandle(), last->GetHandle());
  ASSERT_EQ(status, kFcStatusOk);
  EXPECT_EQ(copy->GetEntities().GetCount(), 6);
  EXPECT_EQ(copy->GetEntities().FindByHandle(plain->GetHandle()), nullptr);
  EXPECT_TRUE(filer.HasSkippedRecords());
}

TEST_F(EntityChainTest, LoopingChainFails) {
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  plain->WriteDwg(filer, 0, last->GetHandle(), 0, 0, 0);
  last->WriteDwg(filer, plain->GetHandle(), plain->GetHandle(), 0, 0, 0);
  ReadBack(plain->GetHandle(), 0xFFFF);
  EXPECT_EQ(status, kFcStatusReadError);
}

}  // namespace
