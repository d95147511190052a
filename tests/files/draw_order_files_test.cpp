#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/sort_ents_table.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/draw_order_pairs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/drawn_order.h"
#include "tests/support/open_text.h"
#include "tests/support/temp_dir.h"

// A draw-order table as other writers write it pairs an entity with any
// handle: another entity's, an object's, an erased entity's, one no object
// has, or 0. The drawing opens such a table drawing its entities as the
// independent library draws them (by the sort handle paired with each, or
// the entity's own; ties in the file's order; 0 after every other), and
// every form it saves opens in that order again.

namespace {

using NamedPair = std::pair<char, char>;

struct DrawOrderCase {
  const char* name;
  // Pairs of names: the lines A, B, C and D, the erased circle E, the
  // layer L, N for a handle no object has, 0 for the handle 0.
  std::vector<NamedPair> pairs;
  std::string drawn;
  // The pairs saved, where they are not the pairs given.
  std::vector<NamedPair> saved;
};

class DrawOrderFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterObjectFactories();
    for (const char name : std::string("ABCD")) {
      const double y = name - 'A';
      handles_[name] = AddTestLine(graph_, {0, y}, {10, y})->GetHandle();
    }
    FcEntity* erased = AddTestLine(graph_, {0, 9}, {10, 9});
    handles_['E'] = erased->GetHandle();
    delete graph_.RemoveEntity(erased);
    handles_['L'] = graph_.GetLayerList().GetAt(0)->GetHandle();
    handles_['N'] = 0xFFFFFF0;
    handles_['0'] = 0;
    graph_.AddToDrawOrder(handles_['A'], true);
    ASSERT_NE(graph_.GetCurrentBlock()->GetSortEntsTable(), nullptr);
    text_ = AsciiDxfOf(graph_);
  }

  std::vector<DrawOrderPair> Handles(const std::vector<NamedPair>& pairs) {
    std::vector<DrawOrderPair> handles;
    for (const auto& [entity, sort] : pairs) handles.emplace_back(handles_.at(entity), handles_.at(sort));
    return handles;
  }

  std::vector<FcHandle> Order(const std::string& names) {
    std::vector<FcHandle> order;
    for (const char name : names) order.push_back(handles_.at(name));
    return order;
  }

  FcGraph graph_;
  std::map<char, FcHandle> handles_;
  std::string text_;
  TempDir folder_;
};

TEST_F(DrawOrderFilesTest, TablesPairingOtherHandlesDrawAsTheFileSaysInEverySave) {
  const DrawOrderCase cases[] = {
      {"each line by another's handle: C, A, B", {{'C', 'A'}, {'A', 'B'}, {'B', 'C'}}, "CABD", {}},
      {"a layer's handle and one no object has", {{'C', 'L'}, {'A', 'N'}}, "CBDA", {}},
      {"an erased entity's handle", {{'A', 'E'}, {'C', 'L'}}, "CBDA", {}},
      {"0 draws after every other", {{'A', '0'}, {'D', 'N'}}, "BCDA", {}},
      {"a pair of an erased entity goes, the others keep theirs",
       {{'E', 'L'}, {'C', 'A'}, {'A', 'B'}, {'B', 'C'}},
       "CABD",
       {{'C', 'A'}, {'A', 'B'}, {'B', 'C'}}},
      {"lines sharing a sort handle draw in the file's order", {{'D', 'L'}, {'B', 'L'}}, "BDAC", {}},
      {"a line paired twice keeps its last pair", {{'C', 'L'}, {'C', 'N'}}, "ABDC", {{'C', 'N'}}},
  };
  const std::pair<const char*, FcFileKind> forms[] = {
      {".dxf", FcFileKind::kAsciiDxf}, {".binary.dxf", FcFileKind::kBinaryDxf}, {".dwg", FcFileKind::kDwg}};
  int saves = 0;
  for (const DrawOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph opened;
    ASSERT_EQ(OpenText(opened, WithDrawOrderPairs(text_, Handles(c.pairs))), FcOpenResult::kDone);
    EXPECT_EQ(DrawnHandles(opened), Order(c.drawn));
    const std::vector<DrawOrderPair> saved = Handles(c.saved.empty() ? c.pairs : c.saved);
    const std::string first = AsciiDxfOf(opened);
    ASSERT_EQ(DrawOrderPairsIn(first), std::set<DrawOrderPair>(saved.begin(), saved.end()));
    for (const auto& [suffix, kind] : forms) {
      SCOPED_TRACE(suffix);
      const std::string path = folder_.path() + std::to_string(++saves) + suffix;
      ASSERT_EQ(SaveDrawing(opened, path, kind, false, false), FcSaveResult::kDone);
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
      EXPECT_EQ(DrawnHandles(reopened), Order(c.drawn));
      EXPECT_EQ(DrawOrderPairsIn(AsciiDxfOf(reopened)), DrawOrderPairsIn(first));
    }
  }
}

}  // namespace
