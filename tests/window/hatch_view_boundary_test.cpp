#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/program_settings.h"
#include "tests/support/find_child.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"

namespace {

// The found boundary's own colour, red, as the window paints it.
bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

int RedPixels(const QImage& shown) {
  int red = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (IsRed(shown.pixel(x, y))) ++red;
  return red;
}

bool RedNear(const QImage& shown, QPoint at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (shown.valid(at + QPoint(dx, dy)) && IsRed(shown.pixel(at + QPoint(dx, dy)))) return true;
  return false;
}

class HatchViewBoundaryTest : public ProgramWindowTest {
 protected:
  // Clicks the dialog's button the next time the hatch dialog shows, while
  // the line is typed.
  static void ClickWhileTyping(DrawingView& view, const char* button, const std::string& line) {
    ModalCloser closer([button](QDialog& dialog) {
      Child<QPushButton>(dialog, button)->click();
      return dialog.result();
    });
    TypeLine(view, line);
    EXPECT_EQ(closer.Closed(), 1) << button;
  }
};

// After a point is picked inside a box, View Boundary shows the boundary
// found all round the box in a colour of its own until Enter; once the
// command ends, the lent boundary is gone and the box's lines stay.
TEST_F(HatchViewBoundaryTest, TheFoundBoundaryShowsAllRoundUntilEnterAndGoesWithTheCommand) {
  MainFrame& frame = Start({});
  // The program's patterns, where an installed program keeps them.
  GetProgramSettings().search_path = KovraSourceDir() + "/Support";
  frame.resize(900, 700);
  ProcessPending();
  DrawingView& view = *frame.ActiveView();
  for (const char* line : {"line", "100,100", "200,100", "200,180", "100,180", "c"}) TypeLine(view, line);
  for (const char* line : {"zoom", "80,80", "220,200"}) TypeLine(view, line);
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  const QImage before = view.grab().toImage();
  ASSERT_EQ(RedPixels(before), 0);

  ClickWhileTyping(view, "pickPoint", "hatch");
  ASSERT_TRUE(view.Core().IsWaitingForInput()) << frame.HistoryBox().toPlainText().toStdString();
  TypeLine(view, "150,140");
  ClickWhileTyping(view, "viewBoundary", "");
  ASSERT_TRUE(view.Core().IsWaitingForInput());
  ASSERT_TRUE(frame.PromptLine().text().startsWith(QStringLiteral("Press Enter key to return")))
      << frame.PromptLine().text().toStdString();
  const QImage viewing = view.grab().toImage();
  KeepPicture(frame, QStringLiteral("hatch_view_boundary.png"));
  const FcPoint2d corners[] = {{100, 100}, {200, 100}, {200, 180}, {100, 180}};
  for (int side = 0; side < 4; ++side) {
    const FcPoint2d from = corners[side];
    const FcPoint2d to = corners[(side + 1) % 4];
    int shown = 0;
    const int samples = 19;
    for (int step = 1; step <= samples; ++step) {
      const double t = step / 20.0;
      if (RedNear(viewing, OnScreen(view, {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}))) ++shown;
    }
    EXPECT_EQ(shown, samples) << "side " << side;
  }

  ClickWhileTyping(view, "cancel", "");
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  const QImage after = view.grab().toImage();
  KeepPicture(frame, QStringLiteral("hatch_view_boundary_after.png"));
  EXPECT_EQ(RedPixels(after), 0);
  EXPECT_EQ(after, before);
}

}  // namespace
