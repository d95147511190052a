#include <string>
#include <vector>

#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/pickable_script.h"
#include "tests/support/saved_drawing_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Commands that draw, change tables, settings or the draw order, besides
// the editing commands: each picks in, or draws beside, the drawing of
// every kind.
std::vector<EveryKindEdit> MoreEdits() {
  return {
      {{}, {"line", "420,20", "480,20", ""}},
      {{}, {"circle", "450,150", "20"}},
      {{}, {"arc", "420,200", "450,230", "480,200"}},
      {{}, {"pline", "420,20", "480,20", "a", "480,80", "l", "420,80", ""}},
      {{}, {"rectangle", "420,20", "480,80"}},
      {{}, {"polygon", "5", "450,150", "i", "20"}},
      {{}, {"donut", "5", "10", "450,150", ""}},
      {{}, {"point", "450,150"}},
      {{}, {"xline", "h", "0,290", ""}},
      {{}, {"ray", "420,20", "480,80"}},
      {{}, {"solid", "420,20", "480,20", "420,80", "", ""}},
      {{}, {"trace", "", "420,20", "480,20", "480,80", ""}},
      {{}, {"divide", "70,20", "4"}},
      {{}, {"measure", "70,20", "30"}},
      {{}, {"dtext", "420,20", "", "0", "NOTE", ""}},
      {{}, {"leader", "420,20", "460,60", "", "NOTE", ""}},
      {{}, {"arc2circle", "60,80"}},
      {{}, {"changewidth", "70,20", "", "2"}},
      {{}, {"DimEdit", "r", "30", "230,215", ""}},
      {{}, {"DimEdit", "n", "about <>", "230,215", ""}},
      {{}, {"pedit", "50,120", "w", "2", "x"}},
      {{}, {"draworder", "200,150", "", "f"}},
      {{}, {"draworder", "355,180", "60,80", "", "b"}},
      {{}, {"texttofront", ""}},
      {{}, {"-block", "BOX", "0,0", "w", "10,240", "90,270", ""}},
      {{}, {"-insert", "DOOR", "100,200", "", "", "", "A1"}},
      {{{"-insert", "DOOR", "100,200", "", "", "", "A1"}}, {"explode", "100,220", ""}},
      {{}, {"-linetype", "c", "DOTS", "Dots", "0,-0.25", ""}},
      {{}, {"-linetype", "s", "dashed", ""}},
      {{}, {"-dimstyle", "c", "Plans", ""}},
      {{}, {"mirrtext", "0"}},
      {{}, {"angbase", "90"}},
      {{}, {"ucs", "m", "10,20"}},
      {{}, {"ucs", "n", "r", "30"}},
      {{{"ImageFrame", "off"}}, {"ImageFrame", "on"}},
  };
}

// The command run on the drawing of every kind; Undo gives back the file
// the drawing saved as before it, Redo the one after it, again and again,
// and also once the drawing has been saved in each kind.
void ExpectUndoAndRedoGiveBackTheFile(const EveryKindEdit& c) {
  ScriptedView script;
  ShowPickableWindow(script);
  script.OnWindowThread([&script] {
    FcGraph& graph = script.Drawing();
    graph.GetOrCreateLinetype("Dashed")->SetPattern("A,.5,-.25");
    graph.FindOrCreateLayer("Walls")->SetColor(3);
    graph.NewDimStyle("Plans");
    return true;
  });
  ASSERT_TRUE(DrawEveryKind(script));
  ASSERT_TRUE(RunAll(script, c.prepare));
  const std::string before = SavedText(script);
  ASSERT_TRUE(RunAll(script, {c.command}));
  const std::string after = SavedText(script);
  ASSERT_NE(after, before) << "the command changed nothing";

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(script.Run({"undo"}));
    ExpectSavedText(script, before, "undone");
    ASSERT_TRUE(script.Run({"redo"}));
    ExpectSavedText(script, after, "redone");
  }
  const TempDir dir;
  for (const auto& [file, kind] : {std::pair{"plan.dwg", FcFileKind::kDwg}, {"plan.dxf", FcFileKind::kAsciiDxf}}) {
    SCOPED_TRACE(file);
    // Clang 14 captures a structured binding only through a capture of its own.
    ASSERT_TRUE(script.OnWindowThread([&script, &dir, file = file, kind = kind] {
      return SaveDrawing(script.Drawing(), dir.path() + file, kind, true, false) == FcSaveResult::kDone;
    }));
    const std::string saved = SavedText(script);
    ASSERT_TRUE(script.Run({"undo"}));
    ExpectSavedText(script, before, "undone after a save");
    ASSERT_TRUE(script.Run({"redo"}));
    ExpectSavedText(script, saved, "redone after a save");
  }
}

TEST(UndoFileTest, UndoAndRedoGiveBackTheWholeFile) {
  ProgramCommandsScope table;
  std::vector<EveryKindEdit> cases = EditsOfEveryKind();
  const std::vector<EveryKindEdit> more = MoreEdits();
  cases.insert(cases.end(), more.begin(), more.end());
  for (const EveryKindEdit& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    ExpectUndoAndRedoGiveBackTheFile(c);
  }
}

}  // namespace
