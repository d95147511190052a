#include <algorithm>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "entities/arc.h"
#include "entities/circle.h"
#include "entities/hatch.h"
#include "entities/leader.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "filers/filer.h"
#include "tests/support/door_block.h"
#include "tests/support/hatch_square.h"
#include "tests/support/object_test_support.h"
#include "tests/support/pickable_script.h"

namespace {

FcLine* AddLineAt(FcGraph& graph, FcPoint2d start, FcPoint2d end) {
  auto* line = new FcLine;
  line->SetStartPoint(start);
  line->SetEndPoint(end);
  graph.AddEntity(line, true);
  return line;
}

// Kinds a command test draws more easily in place than through prompts.
void AddFirstEntities(FcGraph& graph) {
  AddLineAt(graph, {20, 20}, {120, 20});
  auto* arc = new FcArc;
  arc->SetCenter({60, 60});
  arc->SetRadius(20);
  arc->SetStartAngle(0);
  arc->SetEndAngle(kPi);
  graph.AddEntity(arc, true);
  auto* circle = new FcCircle;
  circle->SetCenter({200, 60});
  circle->SetRadius(20);
  graph.AddEntity(circle, true);
  // Across the circle through its centre: the trimming edge.
  AddLineAt(graph, {170, 60}, {230, 60});
  auto* hatch = new FcHatch;
  hatch->GetPattern().SetType(kPatternUserDefined);
  hatch->GetPattern().SetScale(10);
  hatch->GetPattern().AddUserLine();
  hatch->GetLoops().Append(SquareLoop(150, 120, 250, 180));
  graph.AddEntity(hatch, true);
  auto* polyline = new FcPolyline;
  polyline->AppendVertex({20, 120}, 0, 0, 0);
  polyline->AppendVertex({80, 120}, 0, 0, 1);
  polyline->AppendVertex({80, 160}, 0, 0, 0);
  graph.AddEntity(polyline, true);
  // Starts where the polyline ends, for the join.
  AddLineAt(graph, {80, 160}, {120, 160});
}

// Two lines that do not meet, for fillet and chamfer, and a short line
// below the first, for extend.
void AddLastEntities(FcGraph& graph) {
  AddLineAt(graph, {330, 180}, {380, 180});
  AddLineAt(graph, {390, 190}, {390, 250});
  AddLineAt(graph, {350, 150}, {350, 170});
}

bool RunAll(ScriptedView& script, const std::vector<std::vector<std::string>>& commands) {
  for (const std::vector<std::string>& command : commands) {
    if (!RunScript(script, command[0], {command.begin() + 1, command.end()})) {
      const std::vector<std::string> prompts = script.Frame().Prompts();
      ADD_FAILURE() << command[0] << " did not end with its answers; last prompt: "
                    << (prompts.empty() ? std::string() : prompts.back());
      script.PressEsc();
      script.WaitUntilIdle();
      return false;
    }
  }
  return true;
}

// A small drawing of every common kind, with the block reference and its
// attribute in the middle of the list so that nothing that comes back
// lands at its end by chance.
bool DrawEveryKind(ScriptedView& script) {
  script.OnWindowThread([&script] {
    AddFirstEntities(script.Drawing());
    return true;
  });
  DrawDoorBlockContents(script);
  if (!RunAll(script, {{"-block", "DOOR", "0,0", "w", "-5,-5", "45,45", ""},
                       {"-insert", "DOOR", "300,120", "", "", "", "B7"},
                       {"ellipse", "260,60", "340,60", "15"},
                       {"spline", "150,250", "200,280", "250,250", "", "", ""},
                       {"dtext", "20,250", "10", "0", "HELLO", ""},
                       {"dimlinear", "200,200", "260,200", "230,215", ""}})) {
    return false;
  }
  script.OnWindowThread([&script] {
    AddLastEntities(script.Drawing());
    return true;
  });
  return true;
}

// The current space as the DXF writer puts its entities, in list order.
std::string SavedEntities(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    FcFiler filer;
    StartMemory(filer, FcFileKind::kAsciiDxf, &script.Drawing());
    script.Drawing().GetCurrentEntitySet()->WriteDxf(filer);
    return Contents(filer);
  });
}

// Handle and record name of each entity in list order: what a failure
// shows first.
std::vector<std::string> ListOrder(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    std::vector<std::string> order;
    for (const FcEntity* entity : *script.Drawing().GetCurrentEntitySet()) {
      order.push_back(std::to_string(entity->GetHandle()) + " " + entity->GetRecordName());
    }
    return order;
  });
}

// The entity handles of the display groups, in the order they are drawn.
std::vector<FcHandle> DrawnOrder(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    std::vector<FcHandle> order;
    FcDisplaySurface& surface = *script.Drawing().GetDisplaySurface();
    for (int i = 0; i < surface.GetGroupCount(); ++i) {
      // An erased entity's empty group may keep its place.
      const FcDsGroupEnts* group = surface.GetGroup(i);
      if (group != nullptr && !group->IsEmpty()) order.push_back(group->entityHandle);
    }
    return order;
  });
}

struct Snapshot {
  std::vector<std::string> order;
  std::string saved;
};

Snapshot Take(ScriptedView& script) { return {ListOrder(script), SavedEntities(script)}; }

void ExpectSame(const Snapshot& actual, const Snapshot& expected, const std::string& what) {
  EXPECT_EQ(actual.order, expected.order) << what;
  if (actual.saved == expected.saved) return;
  const auto differ =
      std::mismatch(actual.saved.begin(), actual.saved.end(), expected.saved.begin(), expected.saved.end());
  const std::size_t at = static_cast<std::size_t>(differ.first - actual.saved.begin());
  const std::size_t from = at > 300 ? at - 300 : 0;
  ADD_FAILURE() << what << ": the saved entities differ at byte " << at << "\nnow:\n"
                << actual.saved.substr(from, 400) << "\nwas:\n"
                << expected.saved.substr(from, 400);
}

struct EditCase {
  std::vector<std::vector<std::string>> prepare;
  std::vector<std::string> command;
};

// Undo gives back the drawing exactly as it was before the command, with
// every entity at its old place in the list (the order it is drawn and
// saved in), and Redo gives back the drawing the command left.
TEST(UndoOrderTest, UndoAndRedoGiveBackTheEntityListExactly) {
  const std::vector<EditCase> cases = {
      {{}, {"erase", "70,20", "200,150", "300,140", "110,160", "230,215", ""}},
      {{}, {"move", "200,150", "70,20", "", "0,0", "5,5"}},
      {{}, {"copy", "200,150", "300,140", "", "0,0", "5,5"}},
      {{}, {"rotate", "60,80", "200,150", "", "60,60", "30"}},
      {{}, {"scale", "200,80", "300,140", "", "200,60", "2"}},
      {{}, {"mirror", "200,150", "w", "10,240", "90,270", "", "0,230", "100,230", "y"}},
      {{}, {"array", "70,20", "", "r", "2", "2", "20", "30"}},
      {{}, {"offset", "5", "60,80", "60,90", ""}},
      {{}, {"lengthen", "de", "10", "80,61", ""}},
      {{}, {"break", "50,20", "90,20"}},
      {{}, {"fillet", "r", "5", "350,180", "390,230"}},
      {{{"chamfer", "d", "5", "5"}}, {"chamfer", "350,180", "390,230"}},
      {{}, {"trim", "200,60", "", "200,80", ""}},
      {{}, {"extend", "370,180", "", "350,168", ""}},
      {{}, {"explode", "300,140", "50,120", "200,150", "230,215", ""}},
      {{}, {"pedit", "50,120", "Join", "110,160", "", "x"}},
      {{}, {"stretch", "130,30", "110,10", "", "0,0", "10,5"}},
  };
  ProgramCommandsScope table;
  for (const EditCase& c : cases) {
    const std::string name = c.command[0];
    SCOPED_TRACE(name);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(DrawEveryKind(script));
    ASSERT_TRUE(RunAll(script, c.prepare));
    const Snapshot before = Take(script);
    const std::vector<FcHandle> drawnBefore = DrawnOrder(script);
    ASSERT_TRUE(RunAll(script, {c.command}));
    const Snapshot after = Take(script);
    ASSERT_FALSE(after.saved == before.saved) << name << " changed nothing";

    ASSERT_TRUE(script.Run({"undo"}));
    ExpectSame(Take(script), before, name + " undone");
    // What came back is drawn under what it was under, not on top.
    EXPECT_EQ(DrawnOrder(script), drawnBefore) << name << " undone";
    ASSERT_TRUE(script.Run({"redo"}));
    ExpectSame(Take(script), after, name + " redone");
    ASSERT_TRUE(script.Run({"undo"}));
    ExpectSame(Take(script), before, name + " undone again");
  }
}

// With DrawOrderCtl 0 an erased entity's display leaves the list; undone,
// it is drawn again under what it was under, not on top of it.
TEST(UndoOrderTest, WithDrawOrderCtlZeroWhatComesBackIsDrawnInItsPlace) {
  ProgramCommandsScope table;
  ScriptedView script;
  ShowPickableWindow(script);
  script.OnWindowThread([&script] {
    FcResBuf value;
    value.SetString("0");
    script.Drawing().SetSysVar("DrawOrderCtl", value);
    return true;
  });
  ASSERT_TRUE(DrawEveryKind(script));
  const std::vector<FcHandle> drawnBefore = DrawnOrder(script);
  ASSERT_TRUE(RunAll(script, {{"erase", "200,150", "70,20", "300,140", ""}}));
  ASSERT_TRUE(script.Run({"undo"}));
  EXPECT_EQ(DrawnOrder(script), drawnBefore);
}

// A leader names its text as its annotation (a DWG file keeps the link);
// erased together and brought back, the two are linked again.
TEST(UndoOrderTest, ALeaderAndItsTextComeBackLinked) {
  ProgramCommandsScope table;
  ScriptedView script;
  ShowPickableWindow(script);
  ASSERT_TRUE(RunAll(script, {{"leader", "100,100", "150,150", "", "NOTE", ""}}));
  const auto linked = [&script] {
    return script.OnWindowThread([&script] {
      const FcEntitySets& space = *script.Drawing().GetCurrentEntitySet();
      const FcLeader* leader = nullptr;
      const FcMText* text = nullptr;
      for (const FcEntity* entity : space) {
        if (leader == nullptr) leader = dynamic_cast<const FcLeader*>(entity);
        if (text == nullptr) text = dynamic_cast<const FcMText*>(entity);
      }
      return leader != nullptr && text != nullptr && leader->GetAnnotationHandle() == text->GetHandle();
    });
  };
  ASSERT_TRUE(linked());
  const Snapshot drawn = Take(script);

  ASSERT_TRUE(RunAll(script, {{"erase", "c", "160,160", "90,90", ""}}));
  ASSERT_EQ(ListOrder(script).size(), 0u);
  ASSERT_TRUE(script.Run({"undo"}));
  ExpectSame(Take(script), drawn, "erase undone");
  EXPECT_TRUE(linked());
  ASSERT_TRUE(script.Run({"redo"}));
  ASSERT_TRUE(script.Run({"undo"}));
  EXPECT_TRUE(linked());
}

}  // namespace
