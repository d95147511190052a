#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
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
// none again. Undo and Redo of draw-order steps give back each table the
// steps left, pair for pair, whatever table the file gave.

namespace {

constexpr int kMostUndoSteps = 4;

// Three lines and two references to a block of a line in model space,
// which has a draw-order table unless told otherwise; the ASCII DXF save and the handles of the
// five entities, in the order they were added.
struct SpaceWithTable {
  std::string text;
  std::vector<FcHandle> entities;
};

SpaceWithTable MakeSpaceWithTable(bool table = true) {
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
  if (table) graph.AddToDrawOrder(made.entities.front(), true);
  made.text = AsciiDxfOf(graph);
  return made;
}

bool OpenInPickableView(ScriptedView& view, const std::string& text) {
  ShowPickableWindow(view);
  return view.OnWindowThread([&] {
    FcCurrentGraphScope current(view.Drawing());
    if (OpenText(view.Drawing(), text) != FcOpenResult::kDone) return false;
    view.Drawing().Regen();
    return true;
  });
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
      ASSERT_TRUE(OpenInPickableView(view, WithDrawOrderPairs(space.text, table.pairs)));
      const std::string start = SavedWithoutHandleSeed(view);
      ASSERT_EQ(DrawOrderPairsIn(start), std::set<DrawOrderPair>(table.pairs.begin(), table.pairs.end()));
      ASSERT_TRUE(RunScript(view, step.front(), {step.begin() + 1, step.end()}));
      const std::string edited = SavedWithoutHandleSeed(view);
      const auto saved = [&view](const std::string&) { return SavedWithoutHandleSeed(view); };
      EXPECT_EQ(ExpectUndoAndRedoOfEverything(view, start, edited, saved, kMostUndoSteps), 1);
    }
  }
}

// The current space's table as it stands, pair for pair, with whether it
// is in its own state, and the drawing's save; empty without a table.
struct DrawOrderState {
  std::vector<DrawOrderPair> pairs;
  bool ownOrder = false;
  bool present = false;
  std::string saved;

  bool operator==(const DrawOrderState&) const = default;
};

DrawOrderState DrawOrderStateOf(ScriptedView& view) {
  DrawOrderState state = view.OnWindowThread([&view] {
    DrawOrderState table;
    const FcSortEntsTable* order = view.Drawing().GetCurrentBlock()->GetSortEntsTable();
    if (order == nullptr) return table;
    table.present = true;
    table.ownOrder = order->HoldsOwnOrder();
    for (int i = 0; i < order->GetEntryCount(); ++i) {
      table.pairs.emplace_back(order->GetEntityHandle(i), order->GetSortHandle(i));
    }
    return table;
  });
  state.saved = SavedWithoutHandleSeed(view);
  return state;
}

// Draw-order steps of every kind, a line and an erase among them, on each
// table: undone one by one, each gives back the table before it; redone,
// each the table after it.
TEST(UndoDrawOrderTest, UndoAndRedoOfDrawOrderStepsGiveBackEachTablePairForPair) {
  ProgramCommandsScope commands;
  const SpaceWithTable space = MakeSpaceWithTable();
  const std::vector<FcHandle>& e = space.entities;
  struct Table {
    const char* what;
    std::string text;
  };
  const Table tables[] = {
      {"no table", MakeSpaceWithTable(false).text},
      {"a table without pairs", WithDrawOrderPairs(space.text, {})},
      {"each entity paired with the next one's handle",
       WithDrawOrderPairs(space.text, {{e[0], e[1]}, {e[1], e[2]}, {e[2], e[3]}, {e[3], e[4]}, {e[4], e[0]}})},
      {"some entities paired with handles of no entity and 0",
       WithDrawOrderPairs(space.text, {{e[3], 0xFFFFFF0}, {e[1], 0x1}, {e[2], 0}})},
  };
  const std::vector<std::string> steps[] = {
      {"line", "200,200", "210,205", ""},
      {"draworder", "l", "", "b"},
      {"draworder", "all", "", "f"},
      {"erase", "l", ""},
      {"draworder", "all", "", "a", "l", ""},
      {"texttofront", ""},
      {"draworder", "all", "", "u", "l", ""},
      {"draworder", "l", "", ""},
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.what);
    ScriptedView view;
    ASSERT_TRUE(OpenInPickableView(view, table.text));
    std::vector<DrawOrderState> states = {DrawOrderStateOf(view)};
    for (const std::vector<std::string>& step : steps) {
      ASSERT_TRUE(RunScript(view, step.front(), {step.begin() + 1, step.end()}));
      states.push_back(DrawOrderStateOf(view));
    }
    for (std::size_t i = std::size(steps); i > 0; --i) {
      SCOPED_TRACE("undoing " + steps[i - 1].front() + " step " + std::to_string(i));
      ASSERT_TRUE(RunScript(view, "undo", {}));
      EXPECT_EQ(DrawOrderStateOf(view), states[i - 1]);
    }
    for (std::size_t i = 1; i <= std::size(steps); ++i) {
      SCOPED_TRACE("redoing " + steps[i - 1].front() + " step " + std::to_string(i));
      ASSERT_TRUE(RunScript(view, "redo", {}));
      EXPECT_EQ(DrawOrderStateOf(view), states[i]);
    }
  }
}

}  // namespace
