#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <QMouseEvent>
#include <functional>
#include <semaphore>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "platform/frame_link.h"
#include "tests/support/inked_near.h"
#include "tests/support/new_drawing_window.h"
#include "tests/support/test_command.h"
#include "window/screen_device.h"

namespace {

constexpr char kChanged[] = "Changed.";

// "TestBody" changes the drawing, says so in the history and then, as far
// as the window can tell, goes on computing until the test lets it finish;
// it puts back what it must on its way out. The window paints and takes
// the mouse meanwhile, as it does while any command computes.
class CursorWhileComputingTest : public NewDrawingWindowTest {
 protected:
  ~CursorWhileComputingTest() override {
    // A failed expectation must not leave the command waiting for ever.
    if (held_) release_.release();
  }

  void StartHeld(std::function<void(FcGraph&)> change, std::function<void(FcGraph&)> putBack = {}) {
    UseTestCommand([this, change, putBack] {
      FcGraph& graph = *CurrentGraph();
      change(graph);
      PrintMessage(kChanged);
      release_.acquire();
      if (putBack) putBack(graph);
      return kStatusDone;
    });
    held_ = true;
    Type(QStringLiteral("TestBody"));
    Press(Qt::Key_Return);
    const std::vector<std::string>& history = View().CommandLine().History();
    while (history.empty() || history.back() != kChanged)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(View().Core().CommandRuns());
    ASSERT_FALSE(View().Core().IsWaitingForInput());
  }

  void Finish() {
    held_ = false;
    release_.release();
    WaitUntilIdle();
  }

  void Click(QEvent::Type type, QPoint pixel) {
    const QPointF at(pixel);
    QMouseEvent click(type, at, View().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &click);
  }

  // What the window shows now, and the picture's background beside it.
  QImage Shown() { return View().grab().toImage(); }
  QRgb Background() {
    const auto& device = dynamic_cast<const FcMFCDisplayDevice&>(*View().Surface().GetDevice());
    return device.BackBuffer().pixel(5, 5);
  }

  std::binary_semaphore release_{0};
  bool held_ = false;
};

// The cross-hair turns with the snap angle. A command that turns it is not
// read while it computes: the cross-hair keeps the angle the drawing had
// when it was last quiet, whole, and follows the mouse with it; once the
// command is done the window shows the new angle.
TEST_F(CursorWhileComputingTest, TheCrossHairTakesANewSnapAngleOnceTheCommandIsDone) {
  QPoint cursor(200, 150);
  const auto level = [&] { return cursor + QPoint(15, 0); };
  const auto turned = [&] { return cursor + QPoint(15, -15); };
  MoveMouse(cursor);
  const QRgb background = Background();
  QImage shown = Shown();
  ASSERT_TRUE(InkedNear(shown, level(), background));
  ASSERT_FALSE(InkedNear(shown, turned(), background));

  StartHeld([](FcGraph& graph) { graph.GetSysVars().snapang = kPi / 4; });
  shown = Shown();
  EXPECT_TRUE(InkedNear(shown, level(), background)) << "the angle of the quiet drawing";
  EXPECT_FALSE(InkedNear(shown, turned(), background)) << "not the command's, under its hands";
  cursor = QPoint(260, 120);
  MoveMouse(cursor);
  shown = Shown();
  EXPECT_TRUE(InkedNear(shown, level(), background)) << "the cross-hair follows the mouse";
  EXPECT_FALSE(InkedNear(shown, turned(), background));

  Finish();
  shown = Shown();
  EXPECT_TRUE(InkedNear(shown, turned(), background)) << "the command's angle, now that it is done";
  EXPECT_FALSE(InkedNear(shown, level(), background));
}

// The status bar's coordinates lie on the snap grid, in the precision of
// the drawing. A command that changes both is not read while it computes:
// the pane keeps its text, and once the command is done it shows points on
// the new grid in the new precision.
TEST_F(CursorWhileComputingTest, TheCoordinatesTakeANewGridOnceTheCommandIsDone) {
  QString coordinates;
  View().SetOnCoordinates([&coordinates](const QString& text) { coordinates = text; });
  MoveMouse({200, 150});
  ASSERT_FALSE(coordinates.isEmpty());

  StartHeld([](FcGraph& graph) {
    FcSystemVar& vars = graph.GetSysVars();
    vars.snapmode = 1;
    vars.snapunit = {25.0, 25.0};
    vars.luprec = 0;
  });
  const QString quiet = coordinates;
  MoveMouse({263, 117});
  EXPECT_EQ(coordinates, quiet);

  Finish();
  MoveMouse({263, 117});
  const QStringList parts = coordinates.trimmed().split(QStringLiteral(", "));
  ASSERT_EQ(parts.size(), 2) << coordinates.toStdString();
  for (const QString& part : parts) {
    bool whole = false;
    EXPECT_EQ(part.toInt(&whole) % 25, 0) << part.toStdString();
    EXPECT_TRUE(whole) << part.toStdString();
  }
}

// A command owns the view while it computes and may replace it, or free
// the one it leaves (a zoom back): the cursor goes to the mouse's pixel
// without it, and a click or double click waits for the command instead
// of looking for what lies under it.
TEST_F(CursorWhileComputingTest, TheMouseLeavesTheViewToTheCommand) {
  DrawingView& view = View();
  const int width = view.Surface().GetDevice()->width;
  const int height = view.Surface().GetDevice()->height;
  StartHeld([](FcGraph& graph) { graph.GetDisplaySurface()->DeleteViews(); },
            [width, height](FcGraph& graph) { graph.GetDisplaySurface()->Resize(width, height); });
  const QPoint pixel(120, 80);
  MoveMouse(pixel);
  EXPECT_EQ(view.Surface().GetDevice()->cursorX, pixel.x());
  EXPECT_EQ(view.Surface().GetDevice()->cursorY, view.height() - pixel.y());
  Click(QEvent::MouseButtonPress, pixel);
  Click(QEvent::MouseButtonRelease, pixel);
  Click(QEvent::MouseButtonDblClick, pixel);
  Click(QEvent::MouseButtonRelease, pixel);
  Finish();
}

}  // namespace
