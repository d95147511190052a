/*
 * Runs the whole program on a temporary home directory and checks grips, picking and the text
 * editor through synthetic Qt events. The fixture types a line command into the active view, then
 * reads the line's real ends back, since the tests aim their clicks from them. World points are
 * turned into widget pixels for the mouse, and results are read from the drawing, the command
 * core, the grip group and the painted back buffer. Commands finish while events are processed, so
 * a test waits for the command to end and repaints before it looks at pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <string>

#include "database/graph.h"
#include "display/color_table.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "display/grip_point.h"
#include "entities/shapes/line.h"
#include "entities/curves/ray.h"
#include "entities/text/text.h"
#include "platform/program_settings.h"
#include "platform/qt/program_settings_store.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/temp_dir.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "window/main_frame.h"
#include "window/program_start.h"
#include "window/screen_device.h"

namespace {

// Six decimals round the value, so a typed point can differ slightly from the one passed in:
// 1.23456789 is typed as 1.234568.
std::string PointText(const FcPoint2d& point) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", point.x, point.y);
  return text;
}

// The program with a new drawing holding one horizontal line across the
// middle of the view, driven by mouse and key events as a user drives it.
class DrawingViewGripsTest : public testing::Test {
 protected:
  DrawingViewGripsTest() {
    GuiApplication();
    // Set before the store is opened and the program starts, so that anything they look up under
    // HOME lands in the temporary directory.
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    store_ = OpenSettingsStore(home_.path() + "kovra.ini");
    frame_ = StartProgram({}, *store_, home_.path() + "kovra");
    frame_->show();
    ProcessPending();
    view_ = frame_->ActiveView();
    const FcViewTransform& shown = *view_->Surface().GetView();
    const double width = shown.x1 - shown.x0;
    const double middle = (shown.y0 + shown.y1) / 2;
    // The ends lie a quarter and three quarters across the view: with x from 0 to 12 they are at 3
    // and 9, well inside the edges.
    start_ = {shown.x0 + 0.25 * width, middle};
    end_ = {shown.x0 + 0.75 * width, middle};
    // The empty last string is a bare Enter, which ends the line command after its second point.
    for (const std::string& line : {std::string("line"), PointText(start_), PointText(end_), std::string()})
      TypeLine(line);
    ProcessUntil([this] { return !view_->Core().CommandRuns(); });
    // The typed text rounds; the ends are the line's own from here on.
    start_ = TheLine().GetStartPoint();
    end_ = TheLine().GetEndPoint();
    Repaint();
  }
  ~DrawingViewGripsTest() override { frame_.reset(); }

  static void ProcessPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

  // Sleeps until an event arrives and only then tests the condition again, so whatever makes it
  // true must also wake the event loop. There is no time limit: a condition that never comes true
  // hangs the test.
  template <typename Done>
  static void ProcessUntil(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  void Repaint() {
    view_->repaint();
    ProcessPending();
  }

  void Press(int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view_, &press);
  }

  // Characters go in with key code 0 and only their text set; Enter goes by its key code. Returns
  // at the next prompt or at the command's end, so a caller that needs the command finished must
  // wait for that itself.
  void TypeLine(const std::string& line) {
    for (char ch : line) Press(0, QString(QChar(ch)));
    Press(Qt::Key_Return);
    ProcessUntil([this] { return view_->Core().IsWaitingForInput() || !view_->Core().CommandRuns(); });
  }

  // The widget pixel that shows the world point.
  QPointF PixelOf(const FcPoint2d& world) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    view_->Surface().GetView()->WorldToDevice(world.x, world.y, &x, &y);
    // Device y counts up from the bottom and widget y down from the top: in a view 600 high,
    // device y 200 is widget y 400.
    return QPointF(x, view_->height() - y);
  }

  void MoveTo(const QPointF& pixel) {
    QMouseEvent move(QEvent::MouseMove, pixel, view_->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view_, &move);
  }

  void ClickAt(const QPointF& pixel) {
    MoveTo(pixel);
    QMouseEvent press(QEvent::MouseButtonPress, pixel, view_->mapToGlobal(pixel), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view_, &press);
    // Qt reports the buttons still held after the event, so the release names the left button but
    // holds none.
    QMouseEvent release(QEvent::MouseButtonRelease, pixel, view_->mapToGlobal(pixel), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view_, &release);
    Repaint();
  }

  // Gives the first line in the drawing, by reference to the entity itself, so it must not be kept
  // across an undo that removes the line.
  const FcLine& TheLine() {
    for (const FcEntity* entity : *view_->Drawing().GetCurrentEntitySet())
      if (const auto* line = dynamic_cast<const FcLine*>(entity)) return *line;
    throw std::runtime_error("no line");
  }

  // Counts markers, not grip points: one marker can carry several points, as the ray test shows.
  int GripMarkers() { return view_->Surface().GetGripGroup().GetCount(); }

  // The back buffer's colour at the world point, as a colour reference.
  FcColorRef ShownAt(const FcPoint2d& world) {
    // Reads what was last painted, so call Repaint after a change and before this.
    const auto* device = dynamic_cast<FcMFCDisplayDevice*>(view_->Surface().GetDevice());
    std::int32_t x = 0;
    std::int32_t y = 0;
    view_->Surface().GetView()->WorldToDevice(world.x, world.y, &x, &y);
    const QColor colour = device->BackBuffer().pixelColor(x, device->height - y);
    return MakeColorRef(colour.red(), colour.green(), colour.blue());
  }

  // Members are destroyed in reverse order, so the frame goes before the settings store and the
  // home directory it was started with, and the settings guard goes last.
  ProgramSettingsGuard settingsGuard_;
  TempDir home_;
  std::unique_ptr<QSettings> store_;
  std::unique_ptr<MainFrame> frame_;
  DrawingView* view_ = nullptr;
  FcPoint2d start_;
  FcPoint2d end_;
};

TEST_F(DrawingViewGripsTest, APickShowsTheGripsADraggedGripMovesTheEndAndEscClearsThem) {
  const FcColorRef gripColour = ColorIndexRgb(GetProgramSettings().grip_color);
  // Without this check, finding the grip colour here after the pick would prove nothing.
  ASSERT_NE(ShownAt(end_), gripColour);

  // Four tenths along keeps the pick off both ends and the middle of the line.
  ClickAt(PixelOf({start_.x + 0.4 * (end_.x - start_.x), start_.y}));
  EXPECT_EQ(view_->Core().GetPickFirstSelection().GetCount(), 1);
  EXPECT_EQ(GripMarkers(), 1);
  EXPECT_EQ(ShownAt(end_), gripColour);

  ClickAt(PixelOf(end_));
  EXPECT_EQ(view_->Core().GetInputRequest().requestKind, kRequestGripStretch);
  // Widget y grows downwards, so -40 here is a move up, and the end's world y is expected to grow
  // by 40 pixels.
  const QPointF target = PixelOf(end_) + QPointF(-20, -40);
  MoveTo(PixelOf(end_) + QPointF(-10, -20));
  ClickAt(target);

  const double pixel = view_->Surface().GetView()->PixelsToWorld(1);
  const FcPoint2d moved = TheLine().GetEndPoint();
  // Clicks fall on whole pixels while the line's end need not, hence a tolerance of one and a half
  // pixels.
  EXPECT_NEAR(moved.x, end_.x - 20 * pixel, 1.5 * pixel);
  EXPECT_NEAR(moved.y, end_.y + 40 * pixel, 1.5 * pixel);
  EXPECT_EQ(TheLine().GetStartPoint(), start_);
  EXPECT_EQ(view_->Core().GetInputRequest().requestKind, kRequestNone);
  EXPECT_EQ(GripMarkers(), 1);
  EXPECT_EQ(view_->Surface().GetPreviewGroup().GetCount(), 0);

  Press(Qt::Key_Escape);
  Repaint();
  EXPECT_EQ(GripMarkers(), 0);
  EXPECT_EQ(view_->Core().GetPickFirstSelection().GetCount(), 0);
  // Looks at the moved end, because that is where the grip was last drawn.
  EXPECT_NE(ShownAt(moved), gripColour);
}

// Undo takes away the line the grips are on while they are still shown:
// the selection it leaves behind names nothing the drawing still holds.
TEST_F(DrawingViewGripsTest, UndoingThePickedLineLeavesNoSelectionOfIt) {
  ClickAt(PixelOf({start_.x + 0.4 * (end_.x - start_.x), start_.y}));
  ASSERT_EQ(view_->Core().GetPickFirstSelection().GetCount(), 1);

  TypeLine("undo");
  ProcessUntil([this] { return !view_->Core().CommandRuns(); });
  Repaint();
  EXPECT_EQ(view_->Drawing().GetCurrentEntitySet()->GetCount(), 0);
  EXPECT_EQ(view_->Core().GetPickFirstSelection().GetCount(), 0);
  EXPECT_EQ(GripMarkers(), 0);
}

// A double click on a text opens the text editor, run as a command of
// its own: OK changes the text as one undo step.
TEST_F(DrawingViewGripsTest, ADoubleClickOnATextOpensItsEditor) {
  const FcViewTransform& shown = *view_->Surface().GetView();
  const double height = (shown.y1 - shown.y0) / 10;
  // The text sits two text heights above the line, so the double click cannot land on the line
  // instead.
  const FcPoint2d at{start_.x, start_.y + 2 * height};
  for (const std::string& line : {std::string("dtext"), PointText(at), std::to_string(height), std::string("0"),
                                  std::string("HELLO"), std::string()})
    TypeLine(line);
  ProcessUntil([this] { return !view_->Core().CommandRuns(); });
  Repaint();

  // Must exist before the double click, since the dialog it answers opens while the events below
  // are processed.
  ModalCloser closer([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("text"))->setText(QStringLiteral("BYE"));
    // OK takes the boxes into the dialog's data.
    dialog.accept();
    return QDialog::Accepted;
  });
  // On the left stroke of the H.
  const QPointF pixel = PixelOf({at.x + 0.15 * height, at.y + height / 2});
  MoveTo(pixel);
  // Qt sends the second press of a double click as a double-click event, so the order is press,
  // release, double click, release.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, view_->mapToGlobal(pixel), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view_, &event);
  }
  // No command runs before the editor starts either, so the closed dialog has to be part of the
  // condition.
  ProcessUntil([&] { return closer.Closed() == 1 && !view_->Core().CommandRuns(); });

  const FcText* text = nullptr;
  for (const FcEntity* entity : *view_->Drawing().GetCurrentEntitySet())
    if (const auto* found = dynamic_cast<const FcText*>(entity)) text = found;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "BYE");
  EXPECT_EQ(view_->Core().GetPickFirstSelection().GetCount(), 0);
  TypeLine("undo");
  ProcessUntil([this] { return !view_->Core().CommandRuns(); });
  // Reads through the pointer found before the undo, so it relies on undo changing the text within
  // the same entity.
  EXPECT_EQ(text->GetText(), "HELLO");
}

// A ray picked with no command running shows its direction grip a
// fifteenth of the view's width from its base, not on top of it.
TEST_F(DrawingViewGripsTest, APickedRayShowsItsDirectionGripAwayFromItsBase) {
  const FcViewTransform& shown = *view_->Surface().GetView();
  const double width = shown.x1 - shown.x0;
  const FcPoint2d base{shown.x0 + 0.25 * width, shown.y0 + 0.25 * (shown.y1 - shown.y0)};
  for (const std::string& line : {std::string("ray"), PointText(base), PointText({base.x + width, base.y})})
    TypeLine(line);
  ProcessUntil([this] { return !view_->Core().CommandRuns(); });
  Repaint();

  // Three tenths of the width from the base is well past the direction grip, expected at about
  // 0.067 of it.
  ClickAt(PixelOf({base.x + 0.3 * width, base.y}));
  const FcGripPoint* rayGrips = nullptr;
  FcDsGroupEnts& grips = view_->Surface().GetGripGroup();
  for (int i = 0; i < grips.GetCount(); ++i) {
    const auto* marker = dynamic_cast<const FcGripPoint*>(grips.GetPrimitive(i));
    // The owner tells the ray's marker from one belonging to another entity, such as the fixture's
    // line.
    if (marker != nullptr && dynamic_cast<const FcRay*>(marker->GetOwner()) != nullptr) rayGrips = marker;
  }
  ASSERT_NE(rayGrips, nullptr);
  const std::vector<FcPoint2d>& points = rayGrips->GetPoints();
  ASSERT_EQ(points.size(), 2u);
  const double expected = shown.PixelsToWorld((shown.deviceX1 - shown.deviceX0) / 15);
  // An expected distance of zero would let two coinciding grips pass the next check.
  ASSERT_GT(expected, 0.0);
  EXPECT_NEAR(points[1].x - points[0].x, expected, 1e-6 * width);
  EXPECT_NEAR(points[1].y, points[0].y, 1e-6 * width);
}

}  // namespace
