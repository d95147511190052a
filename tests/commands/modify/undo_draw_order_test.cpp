#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "fuzz/fuzz_session.h"
#include "tests/support/command_script.h"
#include "tests/support/draw_order_pairs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/open_text.h"
#include "tests/support/pickable_window.h"
#include "tests/support/program_commands_scope.h"

// Undo of a step that takes entities out and puts others in gives the
// draw-order table back as the file gave it: an entity put back keeps the
// sort handle it was paired with, and a table that held no pair holds
// none again.

namespace {

constexpr int kMostUndoSteps = 4;

// Three lines and two references to a block of a line in model space,
// which has a draw-order table; the ASCII DXF save and the handles of the
// five entities, in the order they were added.
struct SpaceWithTable {
  std::string text;
  std::vector<FcHandle> entities;
};

SpaceWithTable MakeSpaceWithTable() {
  FcGraph graph;
  SpaceWithTable made;
  for (int i = 0; i < 3; ++i) {
    made.entities.push_back(AddTestLine(graph, {0.0, 10.0 * i}, {50.0, 10.0 * i})->GetHandle());
  }
  FcBlock* tick = DefineTestBlock(graph, "TICK", [](FcGraph& inside) { AddTestLine(inside, {0, 0}, {5, 5}); });
  for (int i = 0; i < 2; ++i) {
    FcInsert* reference = AddTestReference(graph, *graph.GetCurrentBlock(), *tick);
    reference->SetInsertionPoint({80.0, 20.0 * i});
    made.entities.push_back(reference->GetHandle());
  }
  graph.AddToDrawOrder(made.entities.front(), true);
  made.text = AsciiDxfOf(graph);
  return made;
}

TEST(UndoDrawOrderTest, UndoingAStepGivesTheTableBackAsTheFileGaveIt) {
  ProgramCommandsScope commands;
  const SpaceWithTable space = MakeSpaceWithTable();
  const std::vector<FcHandle>& e = space.entities;
  struct Table {
    const char* what;
    std::vector<DrawOrderPair> pairs;
  };
  const Table tables[] = {
      {"a table without pairs", {}},
      {"each entity paired with the next one's handle",
       {{e[0], e[1]}, {e[1], e[2]}, {e[2], e[3]}, {e[3], e[4]}, {e[4], e[0]}}},
      {"a reference and a line paired with handles of no entity", {{e[3], 0xFFFFFF0}, {e[1], 0x1}}},
  };
  const std::vector<std::string> steps[] = {{"explode", "all", ""}, {"erase", "all", ""}};
  for (const Table& table : tables) {
    for (const std::vector<std::string>& step : steps) {
      SCOPED_TRACE(std::string(table.what) + ", " + step.front());
      ScriptedView view;
      ShowPickableWindow(view);
      ASSERT_TRUE(view.OnWindowThread([&] {
        FcCurrentGraphScope current(view.Drawing());
        if (OpenText(view.Drawing(), WithDrawOrderPairs(space.text, table.pairs)) != FcOpenResult::kDone) return false;
        view.Drawing().Regen();
        return true;
      }));
      const std::string start = SavedWithoutHandleSeed(view);
      ASSERT_EQ(DrawOrderPairsIn(start), std::set<DrawOrderPair>(table.pairs.begin(), table.pairs.end()));
      ASSERT_TRUE(RunScript(view, step.front(), {step.begin() + 1, step.end()}));
      const std::string edited = SavedWithoutHandleSeed(view);
      const auto saved = [&view](const std::string&) { return SavedWithoutHandleSeed(view); };
      EXPECT_EQ(ExpectUndoAndRedoOfEverything(view, start, edited, saved, kMostUndoSteps), 1);
    }
  }
}

}  // namespace
