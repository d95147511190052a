#include <string>
#include <vector>

#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/pickable_script.h"
#include "tests/support/saved_drawing_text.h"
#include "tests/support/temp_dir.h"

namespace {

// The command run on the drawing of every kind; Undo gives back the file
// the drawing saved as before it, Redo the one after it, again and again,
// and also once the drawing has been saved in each kind.
void ExpectUndoAndRedoGiveBackTheFile(const EveryKindEdit& c) {
  ScriptedView script;
  ShowPickableWindow(script);
  script.OnWindowThread([&script] {
    AddRecordsTheEditsName(script.Drawing());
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
  const std::vector<EveryKindEdit>& more = MoreEditsOfEveryKind();
  cases.insert(cases.end(), more.begin(), more.end());
  for (const EveryKindEdit& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    ExpectUndoAndRedoGiveBackTheFile(c);
  }
}

}  // namespace
