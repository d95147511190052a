#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/layer.h"
#include "entities/curves/circle.h"
#include "fuzz/fuzz_session.h"
#include "tests/support/command_script.h"
#include "tests/support/pickable_window.h"
#include "tests/support/program_commands_scope.h"

namespace {

constexpr int kMostUndoSteps = 8;

// A command of one step on a new drawing, which holds a circle to pick
// (centre 100,150, radius 20) and no record any command makes on demand.
struct OneStep {
  const char* what;
  std::string command;
  std::vector<std::string> answers;
  // The record the step makes on demand, which the new drawing lacks.
  std::function<bool(const FcGraph&)> made;
};

bool HasDefPoints(const FcGraph& graph) { return graph.GetLayerList().FindByName("Defpoints") != nullptr; }

bool HasDotArrow(const FcGraph& graph) { return graph.GetBlockList().FindByName("_Dot") != nullptr; }
bool HasNoArrow(const FcGraph& graph) { return graph.GetBlockList().FindByName("_None") != nullptr; }
bool HasDrawOrder(const FcGraph& graph) { return graph.GetCurrentBlock()->GetSortEntsTable() != nullptr; }
bool HasDrawOrderVariable(const FcGraph& graph) {
  const FcDictionary* variables = graph.GetVariableDictionary();
  return variables != nullptr && variables->GetAt("DrawOrderCtl") != nullptr;
}

// Undo of the step gives back the save from before it, byte for byte, and
// Redo the save from after it: what the step made on demand leaves and
// comes back under its handle as the step's own entities do.
void ExpectUndoneAndRedoneExactly(const OneStep& step) {
  SCOPED_TRACE(step.what);
  ScriptedView view;
  ShowPickableWindow(view);
  view.OnWindowThread([&view] {
    auto* circle = new FcCircle;
    circle->SetCenter({100, 150});
    circle->SetRadius(20);
    view.Drawing().AddEntity(circle, true);
    return true;
  });
  ASSERT_FALSE(view.OnWindowThread([&] { return step.made(view.Drawing()); }));
  const std::string start = SavedWithoutHandleSeed(view);
  ASSERT_TRUE(RunScript(view, step.command, step.answers));
  ASSERT_TRUE(view.OnWindowThread([&] { return step.made(view.Drawing()); }));
  const std::string edited = SavedWithoutHandleSeed(view);
  const int undone =
      ExpectUndoAndRedoOfEverything(view, start, edited,
                                    [&view](const std::string&) { return SavedWithoutHandleSeed(view); },
                                    kMostUndoSteps);
  EXPECT_EQ(undone, 1);
}

// Each dimension's first rebuild puts its definition points on the
// Defpoints layer, which it makes when the drawing has none.
TEST(UndoMadeRecordsTest, DimensionStepsTakeTheirDefpointsLayerBackAndForth) {
  ProgramCommandsScope commands;
  const OneStep steps[] = {
      {"linear", "DimLinear", {"0,0", "10,0", "5,5", ""}, HasDefPoints},
      {"aligned", "DimAligned", {"0,0", "10,5", "0,8", ""}, HasDefPoints},
      {"three-point angular", "DimAngular", {"", "0,0", "10,0", "0,10", "5,5", ""}, HasDefPoints},
      {"radius", "DimRadius", {"120,150", "130,150", ""}, HasDefPoints},
      {"diameter", "DimDiameter", {"100,170", "100,190", ""}, HasDefPoints},
      {"ordinate", "DimOrdinate", {"5,3", "6,8", ""}, HasDefPoints},
  };
  for (const OneStep& step : steps) ExpectUndoneAndRedoneExactly(step);
}

// The other steps whose first use makes a record the drawing lacks: a
// style naming a built-in arrowhead makes its block, a draw order the
// table of the space, a drawing variable its entry.
TEST(UndoMadeRecordsTest, OtherStepsTakeWhatTheyMadeOnDemandBackAndForth) {
  ProgramCommandsScope commands;
  const OneStep steps[] = {
      {"a style's arrow", "-dimstyle", {"m", "ISO-25", "dimblk", "_Dot", "", ""}, HasDotArrow},
      {"a style's first arrow of none", "-dimstyle", {"m", "ISO-25", "dimblk1", "_None", "", ""}, HasNoArrow},
      {"a draw order", "draworder", {"l", "", "b"}, HasDrawOrder},
      {"a drawing variable", "draworderctl", {"1"}, HasDrawOrderVariable},
  };
  for (const OneStep& step : steps) ExpectUndoneAndRedoneExactly(step);
}

}  // namespace
