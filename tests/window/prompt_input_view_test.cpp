#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <string>
#include <vector>

#include "database/graph.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "entities/shapes/line.h"
#include "entities/text/text.h"
#include "tests/support/new_drawing_window.h"

namespace {

// The program's window answering prompts with keys, the mouse and the
// wheel as the user gives them.
class PromptInputViewTest : public NewDrawingWindowTest {
 protected:
  PromptInputViewTest() { View().repaint(); }

  // DText at the origin, 2 high, level, waiting for its first line.
  void StartDText() {
    for (const char* line : {"dtext", "0,0", "2", "0"}) TypeLine(line);
  }

  // The widget pixel of a world point, and back.
  QPointF PixelOf(const FcPoint2d& world) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    View().Surface().GetView()->WorldToDevice(world.x, world.y, &x, &y);
    return {static_cast<double>(x), static_cast<double>(View().height() - y)};
  }
  FcPoint2d WorldAt(QPointF pixel) {
    FcPoint2d world;
    View().Surface().GetView()->DeviceToWorld(&world.x, &world.y, static_cast<int>(pixel.x()),
                                              View().height() - static_cast<int>(pixel.y()));
    return world;
  }
  void Mouse(QEvent::Type type, QPointF pixel, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pixel, View().mapToGlobal(pixel), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(&View(), &event);
  }
  void Click(QPointF pixel) {
    Mouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton);
  }

  // Where the screen device starts the rubber band, and where the base
  // point is now.
  QPoint BandAnchor() {
    const FcDisplayDevice& device = *View().Surface().GetDevice();
    return {device.bandAnchorX, device.bandAnchorY};
  }
  QPoint DeviceOf(const FcPoint2d& world) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    View().Surface().GetView()->WorldToDevice(world.x, world.y, &x, &y);
    return {x, y};
  }

  // The newest entity when it is a line, else null.
  const FcLine* LastLine() {
    const FcLine* line = nullptr;
    for (const FcEntity* entity : *View().Drawing().GetCurrentEntitySet()) line = dynamic_cast<const FcLine*>(entity);
    return line;
  }

  std::vector<const FcText*> Texts() {
    std::vector<const FcText*> texts;
    for (const FcEntity* entity : *View().Drawing().GetCurrentEntitySet())
      if (const auto* text = dynamic_cast<const FcText*>(entity)) texts.push_back(text);
    return texts;
  }
};

// A click while an answer is half typed leaves it alone; a click at a text
// line places what was typed and starts the next line there.
TEST_F(PromptInputViewTest, ClicksLeaveTypedPointsAloneAndStartTheNextTextLine) {
  TypeLine("line");
  TypeLine("10,10");
  Type("12");
  Click(PixelOf({15.17, 194.65}));
  ASSERT_TRUE(View().Core().IsWaitingForInput());
  EXPECT_EQ(View().CommandLine().Input(), "12");
  TypeLine(",5");
  Press(Qt::Key_Escape);
  WaitUntilIdle();
  const FcLine* line = LastLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetEndPoint().x, 12.0);
  EXPECT_EQ(line->GetEndPoint().y, 5.0);

  StartDText();
  Type("ab");
  const QPointF pick = PixelOf({52.96, 164.94});
  Click(pick);
  WaitForPromptOrIdle();
  TypeLine("cd");
  TypeLine("");
  WaitUntilIdle();
  const std::vector<const FcText*> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->GetText(), "ab");
  EXPECT_EQ(texts[1]->GetText(), "cd");
  const FcPoint2d at = WorldAt(pick);
  EXPECT_NEAR(texts[1]->GetInsertionPoint().x, at.x, 1e-9);
  EXPECT_NEAR(texts[1]->GetInsertionPoint().y, at.y, 1e-9);
}

// In a moved and turned UCS a click answers the world point under the
// mouse, and a typed distance runs from it toward the mouse.
TEST_F(PromptInputViewTest, ClicksAndTypedDistancesFollowTheMouseInAUcs) {
  // Origin (3, 4), x along world +y.
  ASSERT_TRUE(View().Drawing().GetSysVars().SetUcs({3, 4}, {3, 5}, {2, 4}));
  TypeLine("line");
  const QPointF first(200, 150);
  Click(first);
  WaitForPromptOrIdle();
  const QPointF towards(260, 90);
  Mouse(QEvent::MouseMove, towards, Qt::NoButton);
  TypeLine("10");
  Press(Qt::Key_Escape);
  WaitUntilIdle();
  const FcLine* line = LastLine();
  ASSERT_NE(line, nullptr);
  const FcPoint2d start = WorldAt(first);
  EXPECT_NEAR(line->GetStartPoint().x, start.x, 1e-9);
  EXPECT_NEAR(line->GetStartPoint().y, start.y, 1e-9);
  const FcPoint2d mouse = WorldAt(towards);
  const double length = std::hypot(mouse.x - start.x, mouse.y - start.y);
  EXPECT_NEAR(line->GetEndPoint().x, start.x + 10 * (mouse.x - start.x) / length, 1e-9);
  EXPECT_NEAR(line->GetEndPoint().y, start.y + 10 * (mouse.y - start.y) / length, 1e-9);
}

// With snap on, a click answers the grid point the cursor shows, not the
// pixel under it.
TEST_F(PromptInputViewTest, ClicksTakeTheSnapGridTheCursorShows) {
  FcSystemVar& vars = View().Drawing().GetSysVars();
  vars.snapmode = 1;
  vars.snapunit = {10.0, 10.0};
  TypeLine("line");
  const QPointF first(203, 147);
  Mouse(QEvent::MouseMove, first, Qt::NoButton);
  const FcPoint2d shown = View().Surface().GetDevice()->cursorPoint;
  Click(first);
  WaitForPromptOrIdle();
  Press(Qt::Key_Escape);
  WaitUntilIdle();
  EXPECT_EQ(std::fmod(shown.x, 10.0), 0.0);
  EXPECT_EQ(std::fmod(shown.y, 10.0), 0.0);
  const FcPoint2d last = vars.GetLastPoint();
  EXPECT_EQ(last.x, shown.x);
  EXPECT_EQ(last.y, shown.y);
}

// Keys give Unicode text: the command line shows it, Backspace takes back a
// whole character, and the text enters the drawing in its code page.
TEST_F(PromptInputViewTest, TextOutsideLatin1IsTypedAsItIs) {
  StartDText();
  Type(QString::fromUtf8("d\xc3\xa9j\xc3\xa0 \xe2\x82\xac\xe2\x82\xac"));
  Press(Qt::Key_Backspace);
  EXPECT_EQ(View().CommandLine().DisplayedLine(), "Input text:d\xc3\xa9j\xc3\xa0 \xe2\x82\xac");
  TypeLine("");
  TypeLine("");
  WaitUntilIdle();
  const std::vector<const FcText*> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->GetText(), "d\xe9j\xe0 \x80");
}

// The rubber band starts at the base point however the view changes under
// it; a resize cancels the prompt.
TEST_F(PromptInputViewTest, TheRubberBandKeepsToTheBasePointAndAResizeCancelsThePrompt) {
  TypeLine("line");
  const FcPoint2d base = WorldAt(QPointF(200, 150));
  TypeLine(QString("%1,%2").arg(base.x, 0, 'g', 17).arg(base.y, 0, 'g', 17).toStdString());
  ASSERT_TRUE(View().Core().IsWaitingForInput());
  Mouse(QEvent::MouseMove, QPointF(300, 200), Qt::NoButton);
  EXPECT_EQ(BandAnchor(), DeviceOf(base));

  const QPointF at(320, 220);
  QWheelEvent wheel(at, View().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&View(), &wheel);
  ASSERT_NE(DeviceOf(base), QPoint(200, View().height() - 150)) << "the wheel zoomed";
  EXPECT_EQ(BandAnchor(), DeviceOf(base)) << "after a wheel zoom";

  Mouse(QEvent::MouseButtonPress, QPointF(300, 200), Qt::MiddleButton);
  QMouseEvent drag(QEvent::MouseMove, QPointF(260, 230), View().mapToGlobal(QPointF(260, 230)), Qt::NoButton,
                   Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(&View(), &drag);
  Mouse(QEvent::MouseButtonRelease, QPointF(260, 230), Qt::MiddleButton);
  EXPECT_EQ(BandAnchor(), DeviceOf(base)) << "after a pan";

  frame_->resize(700, 500);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  ASSERT_FALSE(View().Core().IsWaitingForInput()) << "the resize cancelled the prompt";
  WaitUntilIdle();
  EXPECT_EQ(View().Drawing().GetCurrentEntitySet()->GetCount(), 0);
}

}  // namespace
