/*
 * Follows a typed path from the keyboard to the pixels: two crossing lines are saved under a
 * Cyrillic name, the window inserts that file, and the view is sampled along both lines before and
 * after.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <string>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/inked_near.h"
#include "tests/support/program_window.h"

namespace {

using TypedFileNamesTest = ProgramWindowTest;

// A drawing whose name is in letters no Western code page holds, its path
// typed key by key at Insert's prompt, is read from the disk and shown
// where it was placed: the path reaches the file system as typed.
TEST_F(TypedFileNamesTest, ADrawingNamedInCyrillicTypedAtInsertIsShownInTheView) {
  FcGraph part;
  AddTestLine(part, {0, 0}, {100, 60});
  AddTestLine(part, {0, 60}, {100, 0});
  const std::string path = home_.path() + "план.dxf";
  ASSERT_EQ(SaveDrawing(part, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);

  MainFrame& frame = Start({});
  frame.resize(900, 700);
  ProcessPending();
  DrawingView& view = *frame.ActiveView();
  for (const char* line : {"zoom", "-10,-10", "110,70"}) TypeLine(view, line);
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  // Samples 17 points on each diagonal, t from 0.1 to 0.9, so a full count is 34; the crossing at
  // t = 0.5 counts once for each line.
  const auto inkedOnCross = [&](const QImage& shown) {
    const QRgb background = shown.pixel(0, 0);
    int inked = 0;
    for (int step = 2; step <= 18; ++step) {
      const double t = step / 20.0;
      inked += InkedNear(shown, OnScreen(view, {100 * t, 60 * t}), background) ? 1 : 0;
      inked += InkedNear(shown, OnScreen(view, {100 * t, 60 - 60 * t}), background) ? 1 : 0;
    }
    return inked;
  };
  // The sampled points must start blank, or ink counted after the insert would prove nothing.
  ASSERT_EQ(inkedOnCross(view.grab().toImage()), 0);

  TypeLine(view, "-insert");
  TypeLine(view, path);
  const QString asked = frame.PromptLine().text();
  // A command waiting at another prompt is cancelled first, since the failed assertion below
  // leaves the test at once.
  if (!asked.startsWith(QStringLiteral("Insert point"))) Press(view, Qt::Key_Escape);
  ASSERT_TRUE(asked.startsWith(QStringLiteral("Insert point"))) << frame.HistoryBox().toPlainText().toStdString();
  // Placed at 0,0 with the empty answers taking the defaults, the part lands on its own
  // coordinates, which are the ones sampled.
  for (const char* line : {"0,0", "", "", ""}) TypeLine(view, line);
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  const QString history = frame.HistoryBox().toPlainText();
  EXPECT_TRUE(history.contains(QString::fromStdString(path))) << history.toStdString();
  EXPECT_FALSE(history.contains(QStringLiteral("Can't open"))) << history.toStdString();
  EXPECT_EQ(inkedOnCross(view.grab().toImage()), 34);
  KeepPicture(frame, QStringLiteral("insert_cyrillic_file_name.png"));
}

}  // namespace
