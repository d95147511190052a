#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <string>

#include "database/graph.h"
#include "entities/line.h"
#include "files/drawing_file.h"
#include "tests/support/program_window.h"
#include "window/main_frame.h"

namespace {

int LineCount(FcGraph& drawing) {
  int lines = 0;
  for (const FcEntity* entity : *drawing.GetCurrentEntitySet())
    if (dynamic_cast<const FcLine*>(entity) != nullptr) ++lines;
  return lines;
}

// The lines of the drawing the file holds; -1 when it cannot be opened.
int LinesInFile(const std::string& path) {
  FcGraph drawing;
  if (OpenDrawing(drawing, path, false, nullptr) != FcOpenResult::kDone) return -1;
  return LineCount(drawing);
}

// The ways a user can lose work at the windows: closing, undoing after a
// save, the question boxes.
class KeepingWorkTest : public ProgramWindowTest {
 protected:
  static void DrawLine(DrawingView& view) {
    for (const char* line : {"line", "0,0", "10,10", ""}) TypeLine(view, line);
  }
};

// A step back or forth after a save makes the drawing differ from its
// file: the title shows it, the safety copy is armed again and closing
// asks, so that the drawing as shown is what gets kept.
TEST_F(KeepingWorkTest, UndoOrRedoAfterASaveIsAChangeThatClosingAsksAbout) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& view = *frame.ActiveView();
  DrawLine(view);
  const std::string path = home_.path() + "plan.dxf";
  questions_.saveChoice = {path, FcFileKind::kAsciiDxf};
  for (const char* step : {"undo", "redo", "undo"}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(view.SaveNow());
    ASSERT_EQ(view.Drawing().GetSysVars().Modified, 0);
    TypeLine(view, step);
    EXPECT_EQ(view.Drawing().GetSysVars().Modified, 1);
    EXPECT_EQ(view.Title(), QStringLiteral("plan.dxf *"));
    EXPECT_EQ(view.Drawing().GetSysVars().AutosaveState, 2);
  }
  ASSERT_EQ(LineCount(view.Drawing()), 0);
  ASSERT_EQ(LinesInFile(path), 1);

  questions_.saveAnswer = UserQuestions::SaveAnswer::kYes;
  frame.CloseActiveDrawing();
  ProcessPending();
  ASSERT_FALSE(questions_.questions.empty());
  EXPECT_EQ(questions_.questions.back(), "Save changes to " + path);
  EXPECT_TRUE(frame.Views().empty());
  EXPECT_EQ(LinesInFile(path), 0);
}

}  // namespace
