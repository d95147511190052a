#include <algorithm>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "entities/dimensions/leader.h"
#include "entities/text/mtext.h"
#include "filers/filer.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/object_test_support.h"
#include "tests/support/pickable_script.h"

namespace {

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

// Undo gives back the drawing exactly as it was before the command, with
// every entity at its old place in the list (the order it is drawn and
// saved in), and Redo gives back the drawing the command left.
TEST(UndoOrderTest, UndoAndRedoGiveBackTheEntityListExactly) {
  ProgramCommandsScope table;
  for (const EveryKindEdit& c : EditsOfEveryKind()) {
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
