#include <gtest/gtest.h>

#include <QImage>
#include <QWheelEvent>
#include <cmath>
#include <numbers>
#include <string>

#include "database/graph.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "entities/curves/circle.h"
#include "files/drawing_file.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"

namespace {

const FcCircle* FindCircle(DrawingView& view) {
  for (const FcEntity* entity : *view.Drawing().GetCurrentEntitySet())
    if (const auto* circle = dynamic_cast<const FcCircle*>(entity)) return circle;
  return nullptr;
}

// What the window shows of the drawing's circle, measured against the true
// circle: its radius on the screen, how many of the true circle's points
// (one a degree) lie in the window, and how many of those have no ink
// within a pixel.
struct CircleOnScreen {
  double radius = 0.0;
  int shown = 0;
  int missed = 0;
};

CircleOnScreen MeasureCircle(DrawingView& view) {
  CircleOnScreen measured;
  const FcCircle* circle = FindCircle(view);
  if (circle == nullptr) return measured;
  // The paint may fit the view first: the view is taken after it.
  const QImage shown = view.grab().toImage();
  const FcViewTransform& transform = *view.Surface().GetView();
  const QRgb background = shown.pixel(0, 0);
  measured.radius = transform.WorldLengthToDevice(circle->GetRadius());
  for (int degree = 0; degree < 360; ++degree) {
    const double angle = degree * std::numbers::pi / 180.0;
    const FcPoint2d on{circle->GetCenter().x + circle->GetRadius() * std::cos(angle),
                       circle->GetCenter().y + circle->GetRadius() * std::sin(angle)};
    std::int32_t x = 0;
    std::int32_t y = 0;
    transform.WorldToDevice(on.x, on.y, &x, &y);
    const int row = view.height() - y;
    if (!shown.valid(x, row)) continue;
    ++measured.shown;
    bool inked = false;
    for (int dy = -1; dy <= 1 && !inked; ++dy)
      for (int dx = -1; dx <= 1 && !inked; ++dx)
        inked = shown.valid(x + dx, row + dy) && shown.pixel(x + dx, row + dy) != background;
    if (!inked) ++measured.missed;
  }
  return measured;
}

class RoundCurvesTest : public ProgramWindowTest {
 protected:
  // The circle is round: every degree of it has ink within a pixel, at a
  // size where chords cut short by a fraction of a pixel would miss.
  void ExpectRound(DrawingView& view, const char* when) {
    const CircleOnScreen circle = MeasureCircle(view);
    EXPECT_GT(circle.radius, 30.0) << when;
    EXPECT_GT(circle.shown, 90) << when;
    EXPECT_EQ(circle.missed, 0) << when << ": radius " << circle.radius << " pixels";
  }

  void Wheel(DrawingView& view, const QPointF& at, int delta) {
    QWheelEvent wheel(at, view.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &wheel);
    ProcessPending();
  }
};

// The list is first made while the window has not its size yet; what the
// window shows after the open is made again for the view it shows.
TEST_F(RoundCurvesTest, ACircleOfACorpusDrawingIsRoundRightAfterItOpens) {
  const std::string saved = home_.path() + "saved.dwg";
  {
    FcGraph drawing;
    ASSERT_EQ(OpenDrawing(drawing, KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg", false, nullptr),
              FcOpenResult::kDone);
    ASSERT_EQ(SaveDrawing(drawing, saved, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  }
  const struct {
    std::string path;
    const char* picture;
  } cases[] = {
      {KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg", "round_circle_dwg.png"},
      {KovraCorpusDir() + "/dxf/libredwg__sample_r14.dxf", "round_circle_dxf.png"},
      {saved, "round_circle_saved_dwg.png"},
  };
  for (const auto& c : cases) {
    MainFrame& frame = Start({QString::fromStdString(c.path)});
    frame.resize(900, 700);
    ProcessPending();
    DrawingView& view = *frame.ActiveView();
    ASSERT_NE(FindCircle(view), nullptr) << c.path;
    ExpectRound(view, c.path.c_str());
    KeepPicture(frame, QString::fromLatin1(c.picture));
    frame_.reset();
  }
}

// A zoom that makes the chords show regenerates, from the wheel as from a
// typed Zoom, and Zoom Extents shows the circle round again.
TEST_F(RoundCurvesTest, ZoomingInOnACircleAndBackKeepsItRound) {
  MainFrame& frame = Start({QString::fromStdString(KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg")});
  frame.resize(900, 700);
  ProcessPending();
  DrawingView& view = *frame.ActiveView();
  const FcCircle* circle = FindCircle(view);
  ASSERT_NE(circle, nullptr);
  const FcPoint2d c = circle->GetCenter();
  const double r = circle->GetRadius();
  ExpectRound(view, "after the open");

  std::int32_t x = 0;
  std::int32_t y = 0;
  view.Surface().GetView()->WorldToDevice(c.x, c.y, &x, &y);
  const double fitted = view.Surface().GetView()->WorldLengthToDevice(r);
  for (int step = 0; step < 40 && view.Surface().GetView()->WorldLengthToDevice(r) < 3 * fitted; ++step)
    Wheel(view, QPointF(x, view.height() - y), 120);
  ExpectRound(view, "after wheel steps");
  KeepPicture(frame, QStringLiteral("round_circle_wheel.png"));

  TypeLine(view, "zoom");
  TypeLine(view, std::to_string(c.x - 1.1 * r) + "," + std::to_string(c.y - 1.1 * r));
  TypeLine(view, std::to_string(c.x + 1.1 * r) + "," + std::to_string(c.y + 1.1 * r));
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  ExpectRound(view, "after a window zoom");

  TypeLine(view, "zoom");
  TypeLine(view, "e");
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  ExpectRound(view, "after Zoom Extents");
}

}  // namespace
