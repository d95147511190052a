/*
 * Checks the controls that paint themselves: the bitmap button, the lockable edit box, the paint
 * box and the framed label. Placement is tested as plain arithmetic on rectangles, without a
 * widget. The other tests set a control's state, send it keys or mouse presses where needed, and
 * compare its text, its callbacks' arguments or single pixels of a grabbed image. Each test that
 * makes a widget calls GuiApplication() first, since Qt allows no widget without an application
 * object.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QtTest/QTest>
#include <vector>

#include "dialogs/bmp_button.h"
#include "dialogs/edit_ex.h"
#include "dialogs/paint_box.h"
#include "dialogs/static_ex.h"
#include "tests/support/gui_application.h"

namespace {

TEST(BmpButtonTest, BitmapAndCaptionSitCentredSideBySideOrStacked) {
  const QRect client(0, 0, 100, 40);
  const QSize bitmap(16, 10), caption(40, 12);
  // The last case uses 7, which is none of the named layouts here, and expects the same places as
  // the bitmap on the left.
  const struct {
    int layout;
    QRect bitmap, caption;
  } cases[] = {
      {CBmpButton::kBitmapLeft, {20, 15, 16, 10}, {40, 14, 40, 12}},
      {CBmpButton::kBitmapRight, {64, 15, 16, 10}, {20, 14, 40, 12}},
      {CBmpButton::kBitmapAbove, {42, 7, 16, 10}, {30, 21, 40, 12}},
      {CBmpButton::kBitmapBelow, {42, 23, 16, 10}, {30, 7, 40, 12}},
      {7, {20, 15, 16, 10}, {40, 14, 40, 12}},
  };
  for (const auto& c : cases) {
    // The gap is 4. Side by side the pair is 16 + 4 + 40 = 60 wide, so it starts at (100 - 60) / 2
    // = 20 and the caption at 20 + 16 + 4 = 40. Stacked it is 10 + 4 + 12 = 26 high, so it starts
    // at (40 - 26) / 2 = 7 and the lower part at 21 or 23. Across the other direction each part is
    // centred by itself.
    const CBmpButton::Placement placement = CBmpButton::Place(client, bitmap, caption, c.layout, 4);
    EXPECT_EQ(placement.bitmap, c.bitmap) << c.layout;
    EXPECT_EQ(placement.caption, c.caption) << c.layout;
  }
}

TEST(BmpButtonTest, PressingShiftsTheFaceAndTheBitmapLeavesItsTransparentColourOut) {
  GuiApplication();
  CBmpButton button(QStringLiteral("Pick point"), nullptr);
  QPixmap bitmap(8, 8);
  bitmap.fill(Qt::magenta);
  // The temporary painter is gone at the end of this statement, so painting on the pixmap has
  // ended before the button takes it.
  QPainter(&bitmap).fillRect(2, 2, 4, 4, Qt::black);
  button.SetBitmap(bitmap, Qt::magenta);
  button.resize(button.sizeHint());
  const CBmpButton::Placement up = button.CurrentPlacement();
  button.setDown(true);
  const CBmpButton::Placement down = button.CurrentPlacement();
  EXPECT_EQ(down.bitmap, up.bitmap.translated(1, 1));
  EXPECT_EQ(down.caption, up.caption.translated(1, 1));
  // Released again so that the image below matches the placement taken while the button was up.
  button.setDown(false);

  const QImage face = button.grab().toImage();
  const QPoint corner = up.bitmap.topLeft();
  EXPECT_NE(face.pixelColor(corner), QColor(Qt::magenta));
  // The corner is magenta in the bitmap and must not show. Three pixels in from it lies the black
  // square, which covers 2 to 5 both ways.
  EXPECT_EQ(face.pixelColor(corner + QPoint(3, 3)), QColor(Qt::black));
}

TEST(EditExTest, ALockedBoxIgnoresTypingAndDeleteButItsTextCanBeSelected) {
  GuiApplication();
  CEditEx box(nullptr);
  box.setText(QStringLiteral("B7"));
  box.SetLocked(true);
  // With the cursor at the start, Delete would remove the "B" if the lock did not hold.
  box.setCursorPosition(0);
  QTest::keyClicks(&box, QStringLiteral("xy"));
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), QStringLiteral("B7"));
  EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
  box.selectAll();
  EXPECT_EQ(box.selectedText(), QStringLiteral("B7"));
  box.SetLocked(false);
  // The whole text is still selected, so one Delete empties the box once it is unlocked.
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), QString());
}

// A box without callbacks leaves the press to its parent; with one, the
// callback gets the button and the point.
TEST(PaintBoxTest, CallbacksTakeOverTheirEventsAndABareBoxTakesNone) {
  GuiApplication();
  QWidget parent;
  parent.resize(100, 100);
  // Owned by the parent, which deletes it.
  auto* box = new CPaintBox(&parent);
  box->setGeometry(10, 10, 50, 50);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 6));
  // Asked between press and release, while a box that had grabbed the mouse would still hold it.
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 6));

  struct Call {
    int button, x, y;
  };
  std::vector<Call> presses;
  box->m_press = [&](int button, int x, int y) { presses.push_back({button, x, y}); };
  box->m_paint = [](QPainter& painter) { painter.fillRect(0, 0, 50, 50, Qt::red); };
  QTest::mousePress(box, Qt::RightButton, {}, QPoint(7, 8));
  QTest::mouseRelease(box, Qt::RightButton, {}, QPoint(7, 8));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].button, CPaintBox::kRight);
  // The point is in the box's own coordinates: the press at 7, 8 arrives as such, although the box
  // lies at 10, 10 in its parent.
  EXPECT_EQ(presses[0].x, 7);
  EXPECT_EQ(presses[0].y, 8);
  EXPECT_EQ(box->grab().toImage().pixelColor(25, 25), QColor(Qt::red));
}

TEST(StaticExTest, FramesFillAndEmbossedTextFollowTheFields) {
  GuiApplication();
  CStaticEx label(nullptr);
  label.resize(60, 24);
  // Setting the fields is enough here, because grab() paints the label anew each time.
  label.m_backColor = Qt::yellow;
  label.m_nFrame = CStaticEx::kSunken;
  const QImage sunken = label.grab().toImage();
  EXPECT_EQ(sunken.pixelColor(30, 12), QColor(Qt::yellow));
  // A sunken frame is dark along its top, light along its bottom.
  EXPECT_LT(sunken.pixelColor(30, 1).lightness(), sunken.pixelColor(30, 22).lightness());
  label.m_nFrame = CStaticEx::kRaised;
  const QImage raised = label.grab().toImage();
  EXPECT_GT(raised.pixelColor(30, 1).lightness(), raised.pixelColor(30, 22).lightness());

  // Disabled text is drawn twice, white one pixel down and right.
  label.m_nFrame = CStaticEx::kNoFrame;
  label.m_backColor = Qt::black;
  label.m_textColor = Qt::blue;
  // Tall bold letters have strokes wide enough for some pixels to reach the full colour that the
  // thresholds below ask for.
  label.m_nFontHeight = 20;
  label.m_bBold = true;
  label.setText(QStringLiteral("Ill"));
  label.setEnabled(false);
  const QImage disabled = label.grab().toImage();
  bool white = false, blue = false;
  for (int y = 0; y < disabled.height(); ++y) {
    for (int x = 0; x < disabled.width(); ++x) {
      const QColor pixel = disabled.pixelColor(x, y);
      white = white || (pixel.red() > 200 && pixel.blue() > 200);
      // The label's text colour is pure blue, with no red, so a single letter drawn in it would be
      // caught here. White has high red as well and does not count.
      blue = blue || (pixel.blue() > 100 && pixel.red() < 50);
    }
  }
  EXPECT_TRUE(white);
  EXPECT_FALSE(blue);
}

}  // namespace
