#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/layer.h"
#include "entities/shapes/line.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/command_script.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/object_test_support.h"
#include "tests/support/pickable_script.h"

namespace {

using UndoCommandTest = CommandScriptTest;

TEST_F(UndoCommandTest, ANewDrawingHasNothingToUndoOrRedo) {
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"There isn't any undo data!", "There isn't any redo data!"}));
}

TEST_F(UndoCommandTest, StepsBackOneItemAtATimeAndRedoStartsAtTheFirst) {
  ASSERT_TRUE(script_.Run({"line", "0,0", "1,0", "2,0", ""}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Undo : Line", "Undo : Line", "There isn't any undo data!"}));
  EXPECT_TRUE(EntitiesOf<FcLine>().empty());

  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(LastPrinted(), "Redo : Line");
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPointNear(lines[0]->GetStartPoint(), {0, 0}, 1e-9);
}

TEST_F(UndoCommandTest, ANewItemDiscardsWhatWasUndone) {
  ASSERT_TRUE(script_.Run({"line", "0,0", "1,0", "2,0", "3,0", ""}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"line", "5,5", "6,6", ""}));
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(LastPrinted(), "There isn't any redo data!");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line"}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 2u);
}

// Simple programs write entities on layers their file has no table for:
// the layers made for them while reading get handles only afterwards, and
// Undo and Copy find an entity's layer by its handle.
TEST_F(UndoCommandTest, EntitiesOnLayersTheFileDidNotDeclareKeepThemThroughUndoAndCopy) {
  const std::string file =
      Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "WALLS"}, {10, "0"}, {20, "0"}, {11, "10"}}) +
      Groups({{21, "0"}, {0, "CIRCLE"}, {8, "DOORS"}, {10, "5"}, {20, "5"}, {40, "2"}, {0, "ENDSEC"}, {0, "EOF"}});
  ASSERT_TRUE(script_.OnWindowThread([&] {
    std::uint8_t skipped = 0;
    return OpenDrawingFromMemory(script_.Drawing(), std::vector<char>(file.begin(), file.end()), &skipped) ==
           FcOpenResult::kDone;
  }));
  const auto layers = [this] {
    return script_.OnWindowThread([this] {
      std::vector<std::string> names;
      for (const FcEntity* entity : *script_.Drawing().GetCurrentEntitySet())
        names.push_back(entity->GetLayer()->GetName());
      return names;
    });
  };
  const std::vector<std::string> opened{"WALLS", "DOORS"};
  ASSERT_EQ(layers(), opened);

  ASSERT_TRUE(script_.Run({"move", "all", "", "0,0", "10,5"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(layers(), opened) << "undone";
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(layers(), opened) << "redone";

  ASSERT_TRUE(script_.Run({"copy", "all", "", "0,0", "0,50"}));
  EXPECT_EQ(layers(), (std::vector<std::string>{"WALLS", "DOORS", "WALLS", "DOORS"})) << "copied";
}

// A file may leave out a text's style, which then is the standard one:
// the text has its name but no handle. Undo and Redo keep it on that
// style, not on the one current when they run.
TEST_F(UndoCommandTest, ATextWhoseFileNamedNoStyleKeepsItsStyleThroughUndoAndRedo) {
  const std::string file =
      Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}}) +
      Groups({{1, "NOTE"}, {0, "ENDSEC"}, {0, "EOF"}});
  ASSERT_EQ(script_.OnWindowThread([&] {
    std::uint8_t skipped = 0;
    const FcOpenResult opened =
        OpenDrawingFromMemory(script_.Drawing(), std::vector<char>(file.begin(), file.end()), &skipped);
    script_.Drawing().FindOrCreateTextStyle("Other");
    script_.Drawing().SetCurrentTextStyle("Other");
    return opened;
  }),
            FcOpenResult::kDone);
  ShowPickableWindow(script_);
  // The style of each text, in list order.
  const auto styles = [this] {
    return script_.OnWindowThread([this] {
      std::vector<std::string> names;
      for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
        // Read without binding, which would give the text the handle
        // it lacks; names are the same whatever their case.
        const auto* text = dynamic_cast<const FcText*>(entity);
        if (text == nullptr) continue;
        std::string name = text->GetStyleName();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.push_back(name);
      }
      return names;
    });
  };
  const std::vector<std::string> one = styles();
  ASSERT_EQ(one.size(), 1u);
  ASSERT_NE(one[0], "other");
  const std::vector<std::string> two{one[0], one[0]};
  struct Case {
    std::vector<std::string> command;
    std::vector<std::string> done;
  };
  const std::vector<Case> cases = {
      {{"move", "all", "", "0,0", "10,5"}, one},
      {{"rotate", "all", "", "0,0", "30"}, one},
      {{"copy", "all", "", "0,0", "0,50"}, two},
      {{"erase", "all", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0]);
    ASSERT_TRUE(RunScript(script_, c.command[0], {c.command.begin() + 1, c.command.end()}));
    EXPECT_EQ(styles(), c.done) << "done";
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(styles(), one) << "undone";
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(styles(), c.done) << "redone";
    ASSERT_TRUE(script_.Run({"undo"}));
  }
}

// Each edit of everything in a drawing with a record in every table and
// every kind of entity (an image with its reactor among them), in a turned
// UCS: Undo gives back the file the drawing saved as before, Redo the one
// it saved as after the edit, object handles included.
TEST(UndoWholeDrawingTest, UndoAndRedoOfAnEditGiveBackTheSavedFile) {
  ProgramCommandsScope table;
  const std::vector<std::vector<std::string>> edits = {
      {"move", "all", "", "0,0", "5,7"},         {"copy", "all", "", "0,0", "5,7"},
      {"rotate", "all", "", "3,4", "37"},        {"scale", "all", "", "3,4", "2.5"},
      {"mirror", "all", "", "0,0", "10,3", "y"}, {"mirror", "all", "", "0,0", "10,3", "n"},
  };
  for (const std::vector<std::string>& edit : edits) {
    SCOPED_TRACE(edit[0] + " " + edit.back());
    ScriptedView script;
    ShowPickableWindow(script);
    const auto saved = [&script] {
      return script.OnWindowThread([&script] { return AsciiDxfWithoutSeed(script.Drawing()); });
    };
    script.OnWindowThread([&script] {
      FillTestDrawing(script.Drawing());
      script.Drawing().Regen();
      return true;
    });
    const std::string before = saved();
    ASSERT_TRUE(RunAll(script, {edit}));
    const std::string after = saved();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(script.Run({"undo"}));
      EXPECT_EQ(FirstDifference(saved(), before), "") << "undone";
      ASSERT_TRUE(script.Run({"redo"}));
      EXPECT_EQ(FirstDifference(saved(), after), "") << "redone";
    }
  }
}

}  // namespace
