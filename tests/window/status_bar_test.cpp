#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/layer.h"
#include "tests/support/corpus_samples.h"
#include "tests/support/program_window.h"
#include "window/name_pane.h"

namespace {

// The panes the status bar shows: its labels and buttons that are visible.
std::vector<QWidget*> ShownPanes(QStatusBar& bar) {
  std::vector<QWidget*> panes;
  for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible()) continue;
    if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QToolButton*>(child) != nullptr) panes.push_back(child);
  }
  return panes;
}

std::string Describe(QWidget& pane) {
  QString text;
  if (auto* label = qobject_cast<QLabel*>(&pane)) text = label->text();
  if (auto* button = qobject_cast<QToolButton*>(&pane)) text = button->text();
  const QRect at = pane.geometry();
  return QStringLiteral("\"%1\" at %2..%3").arg(text).arg(at.left()).arg(at.right()).toStdString();
}

class StatusBarTest : public ProgramWindowTest {
 protected:
  // Moves the cursor to the view's top right corner, which the coordinates
  // pane then shows.
  static void MoveToCorner(DrawingView& view) {
    const QPointF corner(view.width() - 2, 2);
    QMouseEvent move(QEvent::MouseMove, corner, view.mapToGlobal(corner), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    ProcessPending();
  }

  // Makes a layer and a linetype of the names current, and the panes show
  // them.
  static void MakeCurrent(DrawingView& view, const std::string& layer, const std::string& linetype) {
    FcGraph& drawing = view.Drawing();
    drawing.FindOrCreateLayer(layer);
    drawing.SetCurrentLayer(layer);
    drawing.GetOrCreateLinetype(linetype);
    drawing.SetCurrentLinetype(linetype);
    view.RefreshStatusPanes();
    ProcessPending();
  }
};

// However small the window, the panes keep apart and inside the bar, with
// the cursor's coordinates shown, cut short with a mark only where the room
// is short.
TEST_F(StatusBarTest, ThePanesNeverOverlap) {
  MainFrame& frame = Start({QString::fromStdString(kSampleDwg)});
  DrawingView& view = *frame.ActiveView();
  for (const QSize size : {QSize(480, 320), QSize(640, 400), QSize(1200, 800)}) {
    frame.resize(size);
    ProcessPending();
    MoveToCorner(view);
    ASSERT_FALSE(frame.CoordinatesPane().text().isEmpty());
    QStatusBar& bar = *frame.statusBar();
    const std::vector<QWidget*> panes = ShownPanes(bar);
    ASSERT_GE(panes.size(), 8u);
    for (std::size_t i = 0; i < panes.size(); ++i) {
      const QRect a = panes[i]->geometry();
      EXPECT_TRUE(bar.rect().contains(a)) << size.width() << ": " << Describe(*panes[i]);
      EXPECT_GT(a.width(), 0);
      for (std::size_t j = i + 1; j < panes.size(); ++j) {
        EXPECT_FALSE(a.intersects(panes[j]->geometry()))
            << size.width() << ": " << Describe(*panes[i]) << " and " << Describe(*panes[j]);
      }
    }
    // Cut short only where the room is short.
    const QString shown = frame.CoordinatesPane().text();
    EXPECT_EQ(shown.contains(QChar(0x2026)), size.width() < 640) << size.width() << ": " << shown.toStdString();
    if (size.width() == 480) KeepPicture(frame, QStringLiteral("status_bar_480x320.png"));
  }
}

// A current layer or linetype of the longest name a drawing may hold is
// shown cut short with a mark, and the coordinates are still shown whole.
TEST_F(StatusBarTest, ALongCurrentNameLeavesTheCoordinatesTheirRoom) {
  MainFrame& frame = Start({QString::fromStdString(kSampleDwg)});
  DrawingView& view = *frame.ActiveView();
  frame.resize(1200, 800);
  ProcessPending();
  const std::string layer(255, 'W');
  const std::string linetype = "DASHED_" + std::string(248, 'M');
  MakeCurrent(view, layer, linetype);
  MoveToCorner(view);
  const QString coordinates = frame.CoordinatesPane().text();
  EXPECT_FALSE(coordinates.isEmpty());
  EXPECT_FALSE(coordinates.contains(QChar(0x2026))) << coordinates.toStdString();
  for (QLabel* pane : {&frame.LayerPane(), &frame.LinetypePane()}) {
    auto& names = dynamic_cast<NamePane&>(*pane);
    EXPECT_EQ(names.text().size(), 255);
    EXPECT_TRUE(names.ShownText().endsWith(QChar(0x2026))) << names.ShownText().toStdString();
    EXPECT_TRUE(frame.statusBar()->rect().contains(names.geometry()));
  }
  KeepPicture(frame, QStringLiteral("status_bar_long_names.png"));
}

// Names a Western drawing keeps with escapes for the letters it lacks, in
// either case, show those letters in the panes; an escape of a letter the
// page holds, which no name typed back would match, stays as written.
TEST_F(StatusBarTest, NamesKeptWithEscapesShowTheirLetters) {
  MainFrame& frame = Start({});
  DrawingView& view = *frame.ActiveView();
  view.Drawing().GetSysVars().dwgcodepage = 1252;
  MakeCurrent(view, "Wand \xE9\\U+03a9\\U+00E9", "Strich \\U+0142");
  EXPECT_EQ(frame.LayerPane().text(), QStringLiteral("Wand éΩ\\U+00E9"));
  EXPECT_EQ(frame.LinetypePane().text(), QStringLiteral("Strich ł"));
}

}  // namespace
