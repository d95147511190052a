#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display_surface.h"
#include "display/view_transform.h"
#include "database/graph.h"
#include "database/undo_list.h"
#include "tests/support/program_window.h"
#include "window/screen_device.h"

namespace {

std::string TypedAt(const FcPoint2d& point) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", point.x, point.y);
  return text;
}

// A new drawing with a red line across the upper half of the view and a
// line of the default colour across the lower half: commands that select
// both and end are looked at on the screen, as the user sees it.
class EditedSelectionScreenTest : public ProgramWindowTest {
 protected:
  EditedSelectionScreenTest() : view_(*Start({}).ActiveView()) {
    WaitForPromptOrIdle(view_);
    const FcViewTransform& shown = *view_.Surface().GetView();
    const double width = shown.x1 - shown.x0;
    const double height = shown.y1 - shown.y0;
    for (const double at : {0.7, 0.3}) {
      const double y = shown.y0 + at * height;
      lines_.push_back({{shown.x0 + 0.2 * width, y}, {shown.x0 + 0.8 * width, y}});
    }
    Type({"cecolor", "1", "line", TypedAt(lines_[0][0]), TypedAt(lines_[0][1]), "", "cecolor", "256", "line",
          TypedAt(lines_[1][0]), TypedAt(lines_[1][1]), ""});
  }

  void Type(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) TypeLine(view_, line);
    ProcessUntil([this] { return !view_.Core().CommandRuns(); });
  }

  // The back buffer's pixels along the middle of the line.
  std::vector<QRgb> ShownAlong(const std::vector<FcPoint2d>& line) {
    view_.repaint();
    ProcessPending();
    const QImage& buffer = dynamic_cast<FcMFCDisplayDevice*>(view_.Surface().GetDevice())->BackBuffer();
    const QPoint from = OnScreen(view_, line[0]);
    const QPoint to = OnScreen(view_, line[1]);
    std::vector<QRgb> pixels;
    for (int x = from.x() + (to.x() - from.x()) / 10; x < to.x() - (to.x() - from.x()) / 10; ++x)
      pixels.push_back(buffer.pixel(x, from.y()));
    return pixels;
  }

  FcPoint2d Middle(const std::vector<FcPoint2d>& line) const {
    return {(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2};
  }

  DrawingView& view_;
  std::vector<std::vector<FcPoint2d>> lines_;
};

// What the view shows once the command has ended is what a regeneration
// of the drawing shows: no line is left drawn as selected, nor in its old
// colour. Undo puts each back for the next.
TEST_F(EditedSelectionScreenTest, TheScreenShowsTheSelectionAsTheDrawingHoldsItWhenTheCommandEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
  };
  const std::string red = TypedAt(Middle(lines_[0]));
  const std::string plain = TypedAt(Middle(lines_[1]));
  const Case cases[] = {
      {"the lower line takes the red line's colour", {"matchprop", red, plain, ""}},
      {"a dimension edit of a selection without dimensions", {"dimedit", "h", "all", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FcUndoItem* last = view_.Drawing().GetUndoList().GetCurrent();
    Type(c.answers);
    const std::vector<QRgb> upper = ShownAlong(lines_[0]);
    const std::vector<QRgb> lower = ShownAlong(lines_[1]);
    Type({"regen"});
    EXPECT_EQ(upper, ShownAlong(lines_[0]));
    EXPECT_EQ(lower, ShownAlong(lines_[1]));
    if (view_.Drawing().GetUndoList().GetCurrent() != last) Type({"undo"});
  }
}

}  // namespace
