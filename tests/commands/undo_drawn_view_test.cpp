#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/undo_script.h"
#include "tests/support/painted_view.h"
#include "tests/support/program_commands_scope.h"
#include "tests/support/raster_device.h"
#include "tests/support/temp_dir.h"

namespace {

// A view that draws, as a window does: painted whenever it waits for the
// user, and drawn by the undo steps themselves as they run.
class UndoDrawnViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text = ReadWholeFile(undo_script::kStepsDrawingPath);
    ASSERT_TRUE(OpenStartDrawing(view_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    GiveRasterDevice(view_);
  }

  // Types the command and its answers, each once the view waits for it.
  void Typed(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ASSERT_TRUE(view_.WaitForPromptOrIdle()) << lines.front();
      TypeLine(view_, line);
    }
    ASSERT_TRUE(view_.WaitUntilIdle()) << lines.front();
    PaintQuietView(view_);
  }

  long Painted() {
    return view_.OnWindowThread([this] {
      return static_cast<const RasterDevice*>(view_.Drawing().GetDisplaySurface()->GetDevice())->Painted();
    });
  }

  ProgramCommandsScope commands_;
  MemoryClipboard clipboard_;
  TempDir temp_;
  ScriptedView view_;
};

// The drawing inserted into itself brings its linetypes and pictures again
// as a whole-drawing step; undoing it and the copy, then redoing them,
// retires the records the display list was built from while the next
// redraw still draws from them.
TEST_F(UndoDrawnViewTest, UndoAndRedoOfAnInsertedCopyDrawFromLiveRecords) {
  const std::string copy = temp_.Write("copy.dxf", ReadWholeFile(undo_script::kStepsDrawingPath));
  Typed({"zoom", "e"});
  Typed({"regen"});
  Typed({"copyclip", "all", ""});
  Typed({"-insert", copy, "433,0", "1", "", "62"});
  const long before = Painted();
  for (int i = 0; i < 3; ++i) Typed({"undo"});
  for (int i = 0; i < 2; ++i) Typed({"redo"});
  EXPECT_GT(Painted(), before);
}

}  // namespace
