/*
 * Drives the hatch dialog and its pattern palette through their Qt widgets and checks what reaches
 * the data behind them. In the tests that go through ShowModalDialog, a ModalCloser is set up
 * first, because the call returns only once the dialog has ended; its function works the widgets
 * by object name and gives the code to end with. What it reads is kept in locals and compared
 * afterwards, together with the data. The later tests build pictures and the palette sheet
 * directly and measure them. The fixture points the global program settings at a known pattern
 * file and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <set>

#include "commands/dialogs/hatch_dlg.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/hatch_pattern_sheet.h"
#include "dialogs/hatch_picture.h"
#include "platform/program_settings.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/kept_picture.h"
#include "tests/support/modal_closer.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

namespace {

// The program's own pattern file.
class HatchDialogTest : public testing::Test {
 protected:
  // The copy is taken before the body changes the search path, so saved_ holds the settings as
  // they were.
  HatchDialogTest() : saved_(GetProgramSettings()) {
    GuiApplication();
    GetProgramSettings().search_path = KovraSourceDir() + "/Support";
  }
  // The whole settings object is assigned back, so a test that sets the search path once more for
  // itself is undone as well.
  ~HatchDialogTest() override { GetProgramSettings() = saved_; }

  ProgramSettings saved_;
};

// A pattern the file lacks is listed and selected without a memo; the
// pattern type switches the boxes; a boundary request takes the boxes.
TEST_F(HatchDialogTest, ShowsItsMembersEnablesByTypeAndBoundaryAndTakesTheBoxesOnARequest) {
  CHatchDlg data;
  data.m_strPattern = "MYOWN";
  data.m_dScale = 2;
  QString title, memo, chosen;
  // Each flag starts as the opposite of what is expected below, so a closer whose function did not
  // run makes the checks fail.
  bool applyEnabled = true, removeEnabled = true, pickEnabled = false, scaleAfter = true, spacingAfter = false;
  ModalCloser closer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    memo = Child<QLabel>(dialog, "memo")->text();
    chosen = Child<QComboBox>(dialog, "pattern")->currentText();
    applyEnabled = Child<QPushButton>(dialog, "apply")->isEnabled();
    removeEnabled = Child<QPushButton>(dialog, "removeBoundary")->isEnabled();
    pickEnabled = Child<QPushButton>(dialog, "pickPoint")->isEnabled();
    // The type is changed before the boxes are used: it turns the scale box off and the spacing
    // box on, and the next two reads record that.
    Child<QComboBox>(dialog, "type")->setCurrentIndex(CHatchDlg::kUserDefined);
    scaleAfter = Child<QLineEdit>(dialog, "scale")->isEnabled();
    spacingAfter = Child<QLineEdit>(dialog, "spacing")->isEnabled();
    Child<QLineEdit>(dialog, "spacing")->setText(QStringLiteral("3"));
    Child<QCheckBox>(dialog, "double")->setChecked(true);
    // The click ends the dialog with a code of its own; returning dialog.result() passes that code
    // on instead of replacing it with Accepted or Rejected.
    Child<QPushButton>(dialog, "pickPoint")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CHatchDlg::kPickPoint);
  EXPECT_EQ(title, QStringLiteral("Hatch"));
  EXPECT_EQ(memo, QStringLiteral("No memo"));
  EXPECT_EQ(chosen, QStringLiteral("MYOWN"));
  EXPECT_FALSE(applyEnabled);
  EXPECT_FALSE(removeEnabled);
  EXPECT_TRUE(pickEnabled);
  EXPECT_FALSE(scaleAfter);
  EXPECT_TRUE(spacingAfter);
  EXPECT_EQ(data.m_nPatternType, CHatchDlg::kUserDefined);
  // The spacing typed just before the click arrives although the dialog ended on a boundary
  // request and not on OK. The scale keeps its 2 even though its box was disabled by then.
  EXPECT_DOUBLE_EQ(data.m_dSpacing, 3.0);
  EXPECT_EQ(data.m_bDouble, 1);
  EXPECT_DOUBLE_EQ(data.m_dScale, 2.0);
  EXPECT_EQ(data.m_strPattern, "MYOWN");
}

// The sheet opens on the page of the selected pattern with it selected,
// the first of its page too, and its choice comes back into the list.
TEST_F(HatchDialogTest, ThePatternSheetOpensOnThePatternsPageAndItsChoiceIsSelected) {
  CHatchDlg data;
  data.m_strPattern = "KOVRA_ISO02W100";
  // With this mode the apply button is enabled below, while the first test leaves the mode alone
  // and finds the button disabled.
  data.m_nEditMode = 1;
  int page = -1;
  QString selectedOnPage, chosen, memo;
  bool applyEnabled = false;
  ModalCloser closer([&](QDialog& dialog) {
    // The sheet opens inside the dialog's own closer, so a second closer is nested here. It must
    // exist before "browse" is clicked, as that click returns only when the sheet is closed.
    ModalCloser sheetCloser([&](QDialog& sheet) {
      page = sheet.findChild<QTabWidget*>()->currentIndex();
      auto* list = Child<QListWidget>(sheet, "page1");
      const QList<QListWidgetItem*> selected = list->selectedItems();
      // With nothing selected the text stays empty and the comparison below fails, instead of
      // front() being called on an empty list.
      selectedOnPage = selected.isEmpty() ? QString() : selected.front()->text();
      const QList<QListWidgetItem*> next = list->findItems(QStringLiteral("KOVRA_ISO05W100"), Qt::MatchExactly);
      if (!next.isEmpty()) list->setCurrentItem(next.front());
      sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      return sheet.result();
    });
    Child<QPushButton>(dialog, "browse")->click();
    chosen = Child<QComboBox>(dialog, "pattern")->currentText();
    memo = Child<QLabel>(dialog, "memo")->text();
    applyEnabled = Child<QPushButton>(dialog, "apply")->isEnabled();
    Child<QPushButton>(dialog, "apply")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CHatchDlg::kApply);
  // Tab indexes count from 0, so this is the second tab, the one whose list is named "page1".
  EXPECT_EQ(page, 1);
  EXPECT_EQ(selectedOnPage, QStringLiteral("KOVRA_ISO02W100"));
  EXPECT_EQ(chosen, QStringLiteral("KOVRA_ISO05W100"));
  EXPECT_TRUE(memo.startsWith(QStringLiteral("Memo: ")));
  EXPECT_TRUE(applyEnabled);
  EXPECT_EQ(data.m_strPattern, "KOVRA_ISO05W100");
}

// A pattern file in a single-byte code page names patterns in bytes that
// are no UTF-8: the one chosen comes back in the file's own bytes, which
// the pattern is loaded by.
TEST_F(HatchDialogTest, AChosenNameKeepsTheBytesOfThePatternFile) {
  TempDir folder;
  // 0xDC opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF after it, but "L" is
  // 0x4C, so the name is not valid UTF-8. The escape ends before "L" because that is no hex digit.
  const std::string name = "M\xDCLL";
  folder.Write("kovra.pat", "*PLAIN, first\n0, 0,0, 0,1\n*" + name + ", code page name\n0, 0,0, 0,1\n");
  GetProgramSettings().search_path = folder.path();
  CHatchDlg data;
  data.m_nEditMode = 1;
  ModalCloser closer([](QDialog& dialog) {
    // The entry is picked by position, which needs no decoding of its name: PLAIN is 0 and the
    // code page name is 1.
    Child<QComboBox>(dialog, "pattern")->setCurrentIndex(1);
    Child<QPushButton>(dialog, "apply")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CHatchDlg::kApply);
  // Compared byte for byte: a name decoded as UTF-8 on its way through the list would come back
  // with a replacement character in place of 0xDC.
  EXPECT_EQ(data.m_strPattern, name);
}

// Counts the pure black pixels, leaving out the outermost pixel on each side so that a frame does
// not count as pattern. A 32-pixel picture has 30 * 30 = 900 pixels examined.
int InkInside(const QImage& picture) {
  int ink = 0;
  for (int y = 1; y < picture.height() - 1; ++y)
    for (int x = 1; x < picture.width() - 1; ++x) ink += picture.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
  return ink;
}

// Every pattern of the file shows its own lines: some ink, but not a
// blot, and the ANSI families, which differ only in spacing and dashes,
// each look different. A name the file lacks gets the default picture.
TEST_F(HatchDialogTest, EverySwatchIsDrawnFromThePatternsOwnLines) {
  constexpr int kSize = 32;
  CHatchDlg data;
  ASSERT_EQ(data.LoadPatterns(), "");
  // An assertion that stops the test, since the loop below would pass without checking anything on
  // an empty list.
  ASSERT_GT(data.m_names.size(), 50u);
  const QImage fallback = HatchPicture("", kSize).toImage();
  EXPECT_EQ(HatchPicture("MYOWN", kSize).toImage(), fallback);
  for (const std::string& name : data.m_names) {
    SCOPED_TRACE(name);
    const QImage picture = HatchPicture(name, kSize).toImage();
    EXPECT_NE(picture, fallback);
    const int ink = InkInside(picture);
    EXPECT_GE(ink, 12);
    if (name != "SOLID") {
      // The limit is 30 * 30 * 3 / 4 = 675 of the 900 inner pixels. SOLID is exempt because it is
      // meant to fill the picture.
      EXPECT_LT(ink, (kSize - 2) * (kSize - 2) * 3 / 4);
    }
  }
  std::vector<QImage> ansi;
  for (int n = 31; n <= 38; ++n) ansi.push_back(HatchPicture("ANSI" + std::to_string(n), kSize).toImage());
  // Each pair is compared once, 8 * 7 / 2 = 28 pairs; index i stands for pattern 31 + i in the
  // message.
  for (std::size_t i = 0; i < ansi.size(); ++i)
    for (std::size_t j = i + 1; j < ansi.size(); ++j) EXPECT_NE(ansi[i], ansi[j]) << "ANSI" << 31 + i << " ANSI" << 31 + j;

  CHatchPatDlg palette;
  // The palette holds only a pointer to the names, so data has to outlive it and the sheet.
  palette.m_pNames = &data.m_names;
  palette.m_strPattern = "ANSI31";
  HatchPatternSheet sheet(palette, nullptr);
  sheet.resize(640, 520);
  sheet.show();
  if (!PicturesKept()) return;
  auto* pages = sheet.findChild<QTabWidget*>();
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    KeepPicture(sheet, QStringLiteral("hatch_palette_%1.png").arg(page));
  }
}

// The palette opens showing several whole rows of pictures on every page,
// each with its whole name under it.
TEST_F(HatchDialogTest, ThePaletteOpensWithWholeRowsAndWholeNames) {
  CHatchDlg data;
  ASSERT_EQ(data.LoadPatterns(), "");
  CHatchPatDlg palette;
  palette.m_pNames = &data.m_names;
  palette.m_strPattern = "ANSI31";
  HatchPatternSheet sheet(palette, nullptr);
  sheet.show();
  auto* pages = sheet.findChild<QTabWidget*>();
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    // Changing the page may leave layout work queued; delivering it now lets the rectangles below
    // be measured on the settled layout.
    QApplication::sendPostedEvents();
    auto* list = static_cast<QListWidget*>(pages->currentWidget());
    SCOPED_TRACE(list->objectName().toStdString());
    const QSize cell = list->gridSize();
    const int top = list->visualItemRect(list->item(0)).top();
    int columns = 0;
    std::set<int> wholeRows;
    for (int row = 0; row < list->count(); ++row) {
      const QRect shown = list->visualItemRect(list->item(row));
      // Items level with the first one make up the top row, so their number is the number of
      // columns.
      columns += shown.top() == top ? 1 : 0;
      // A row is recorded by its top edge, and the set keeps it once however many of its items are
      // wholly in view.
      if (list->viewport()->rect().contains(shown)) wholeRows.insert(shown.top());
    }
    EXPECT_GE(columns, std::min(list->count(), 5));
    // The division rounds up: 12 patterns in 5 columns give (12 + 4) / 5 = 3 rows, and all 3 must
    // show; 40 patterns give 8 rows, of which 5 are enough.
    EXPECT_GE(static_cast<int>(wholeRows.size()), std::min((list->count() + columns - 1) / columns, 5));
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < list->count(); ++row) {
      const QString name = list->item(row)->text();
      // The name must leave 4 pixels of the cell's width free, or neighbouring names would run
      // together.
      EXPECT_LE(metrics.horizontalAdvance(name), cell.width() - 4) << name.toStdString();
      EXPECT_GE(list->visualItemRect(list->item(row)).width(), metrics.horizontalAdvance(name)) << name.toStdString();
    }
    EXPECT_GE(cell.height(), list->iconSize().height() + metrics.height());
  }
  KeepPicture(sheet, QStringLiteral("hatch_palette_opened.png"));
}

}  // namespace
