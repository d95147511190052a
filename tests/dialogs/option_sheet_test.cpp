/*
 * Checks the options sheet page by page, its font chooser and the colour list it uses. Sheet()
 * builds the data from known settings, ShowModalDialog shows it, and a ModalCloser finds the
 * widgets by name, reads their first state and then changes them. The checks that follow compare
 * the data with what was changed, after OK and after Cancel. Where a button opens a further
 * dialog, its closer is installed before the click, as the click does not return until that dialog
 * is answered. The last test uses a ColorComboBox on its own, without the sheet.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>
#include <algorithm>

#include "commands/dialogs/color_sel_dlg.h"
#include "commands/dialogs/option_dlg.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/option_sheet.h"
#include "dialogs/property_list.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

// Finds a child by type and name. The check is an EXPECT because the ASSERT macros work only in
// functions that return void; it puts the name in the log, and callers must ask for a child that
// exists.
template <typename Widget>
Widget& Find(QDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return *widget;
}

QStringList Tabs(QDialog& dialog) {
  QStringList tabs;
  auto& pages = Find<QTabWidget>(dialog, "pages");
  for (int i = 0; i < pages.count(); ++i) tabs << pages.tabText(i);
  return tabs;
}

// The settings are chosen to be recognisable on the pages: three search paths in one string, a
// save time of 0, which leaves automatic saving off, and a colour and thickness that the tests
// look for. With toolbars, "Modify" starts hidden so that a test can show it.
COptionDlg Sheet(bool withToolbars) {
  ProgramSettings settings;
  settings.search_path = "/a;/b;/c";
  settings.save_time = 0;
  settings.cursor_thickness = 3;
  settings.osnap_color = 30;
  COptionDlg data(settings);
  data.m_bToolBarPage = withToolbars;
  if (withToolbars) data.m_toolbars = {{"Draw", true}, {"Modify", false}};
  return data;
}

// The pages show the copies they were given, and OK hands back what the
// user changed on each page.
TEST(OptionSheetTest, PagesFillFromTheDataAndOkWritesThemBack) {
  GuiApplication();
  COptionDlg data = Sheet(true);
  QStringList tabs, paths;
  bool minutesEnabledAtStart = true, deleteEnabledAtStart = true;
  QString thickness, snapColor;
  int sampleSide = 0;
  ModalCloser closer([&](QDialog& dialog) {
    // The first state of the pages is read before anything is changed.
    tabs = Tabs(dialog);
    auto& list = Find<QListWidget>(dialog, "supportPaths");
    for (int i = 0; i < list.count(); ++i) paths << list.item(i)->text();
    minutesEnabledAtStart = Find<QSpinBox>(dialog, "saveMinutes").isEnabled();
    deleteEnabledAtStart = Find<QPushButton>(dialog, "deletePath").isEnabled();
    thickness = Find<QComboBox>(dialog, "cursorThickness").currentText();
    snapColor = Find<QComboBox>(dialog, "snapColor").currentText();

    // The delete button is disabled until a path is selected, and click() does nothing on a
    // disabled button. Row 1 is "/b", so "/a" and "/c" remain.
    list.item(1)->setSelected(true);
    Find<QPushButton>(dialog, "deletePath").click();
    Find<QCheckBox>(dialog, "autoSave").setChecked(true);
    Find<QSpinBox>(dialog, "saveMinutes").setValue(10);
    Find<QSlider>(dialog, "markerSize").setValue(20);
    // Read straight after the slider moves, to show that the sample follows it without waiting for
    // OK.
    sampleSide = Find<MarkerSample>(dialog, "markerSizeSample").HalfSide();
    Find<QSpinBox>(dialog, "commandLines").setValue(7);
    auto& toolbars = Find<CPropertyList>(dialog, "toolbars");
    // The choice box serves the current row, so "Modify" is made current first; entry 0 then turns
    // it to shown.
    toolbars.setCurrentRow(1);
    toolbars.findChild<QComboBox*>(QStringLiteral("propertyChoice"))->setCurrentIndex(0);
    Find<QCheckBox>(dialog, "bigIcons").setChecked(true);
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);

  EXPECT_EQ(tabs, (QStringList{"System", "Display", "Draft", "Grip points", "Tool bars"}));
  EXPECT_EQ(paths, (QStringList{"/a", "/b", "/c"}));
  EXPECT_FALSE(minutesEnabledAtStart);
  EXPECT_FALSE(deleteEnabledAtStart);
  EXPECT_EQ(thickness, QStringLiteral("3"));
  EXPECT_EQ(snapColor, QStringLiteral("Color 30"));
  EXPECT_EQ(sampleSide, 20);

  EXPECT_EQ(data.m_supportPaths, (std::vector<std::string>{"/a", "/c"}));
  EXPECT_TRUE(data.m_bAutoSave);
  EXPECT_EQ(data.m_nSaveMinutes, 10);
  EXPECT_EQ(data.m_nSnapMarkerSize, 20);
  // The data holds the place in the list, not the thickness: 3 is entry 1. The test did not touch
  // this list.
  EXPECT_EQ(data.m_nThicknessChoice, 1);
  EXPECT_EQ(data.m_nCmdLines, 7);
  EXPECT_EQ(data.m_nSnapColor, 30);
  EXPECT_TRUE(data.m_toolbars[1].shown);
  EXPECT_TRUE(data.m_bBigIcons);
}

// Without a drawing window there is no toolbar page; Cancel hands nothing
// back.
TEST(OptionSheetTest, CancelLeavesTheDataAndNoToolbarPageWithoutDrawings) {
  GuiApplication();
  COptionDlg data = Sheet(false);
  QStringList tabs;
  ModalCloser closer([&](QDialog& dialog) {
    tabs = Tabs(dialog);
    Find<QCheckBox>(dialog, "autoSave").setChecked(true);
    Find<QSlider>(dialog, "gripSize").setValue(20);
    return QDialog::Rejected;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  EXPECT_EQ(tabs, (QStringList{"System", "Display", "Draft", "Grip points"}));
  EXPECT_FALSE(data.m_bAutoSave);
  // The slider was moved to 20, but the data keeps the 4 it was made with.
  EXPECT_EQ(data.m_nGripSize, 4);
}

// A font chosen with "Fonts..." reaches the data with OK only: Cancel on the
// sheet leaves the command bar's font as the sheet opened with it.
TEST(OptionSheetTest, AChosenFontReachesTheDataOnlyWithOk) {
  GuiApplication();
  const QStringList families = QFontDatabase::families();
  // An iterator into the list above, which therefore has to stay alive and unchanged for the whole
  // test. The family only has to differ from the one in use, which is checked again inside the
  // loop.
  const auto other = std::find_if(families.begin(), families.end(),
                                  [](const QString& family) { return family != QStringLiteral("Courier"); });
  ASSERT_NE(other, families.end());
  for (const int end : {QDialog::Rejected, QDialog::Accepted}) {
    SCOPED_TRACE(end == QDialog::Accepted ? "OK" : "Cancel");
    COptionDlg data = Sheet(false);
    const CommandLineWindowSettings before = data.m_cmdWindow;
    QString chosen;
    ModalCloser closer([&](QDialog& sheet) {
      ModalCloser fontCloser([&](QDialog& fonts) {
        auto* dialog = qobject_cast<QFontDialog*>(&fonts);
        // For a dialog of another kind the name stays empty, and the test stops at the check after
        // the sheet closes.
        if (dialog == nullptr) return int{QDialog::Rejected};
        dialog->setCurrentFont(QFont(*other));
        // Read back from the dialog, so the comparison uses the family it reports and not the one
        // it was asked for.
        chosen = dialog->currentFont().family();
        return int{QDialog::Accepted};
      });
      Find<QPushButton>(sheet, "fonts").click();
      return end;
    });
    ShowModalDialog(data, nullptr);
    ASSERT_FALSE(chosen.isEmpty());
    // If both names were the same, neither the OK nor the Cancel case would prove anything.
    ASSERT_NE(chosen.toStdString(), before.font_name);
    if (end == QDialog::Accepted) {
      EXPECT_EQ(data.m_cmdWindow.font_name, chosen.toStdString());
      // The checks after this are for Cancel, where name, height and weight must all be as before.
      continue;
    }
    EXPECT_EQ(data.m_cmdWindow.font_name, before.font_name);
    EXPECT_EQ(data.m_cmdWindow.font_height, before.font_height);
    EXPECT_EQ(data.m_cmdWindow.font_weight, before.font_weight);
  }
}

// "Others..." on an options list starts from the list's own colour with
// ByLayer and ByBlock out of reach; colour 30 gets its own entry, chosen.
TEST(OptionSheetTest, OthersAddsTheChosenColourToTheList) {
  GuiApplication();
  ColorComboBox colors(5, false, nullptr);
  QString startedFrom;
  bool byLayerEnabled = true;
  ModalCloser closer([&](QDialog& select) {
    startedFrom = select.findChild<QLineEdit*>(QStringLiteral("selectedColor"))->text();
    byLayerEnabled = select.findChild<QPushButton*>(QStringLiteral("byLayer"))->isEnabled();
    // Searches the upper palette for the cell of colour 30 and clicks two pixels inside its top
    // left corner, so the test does not depend on where the cell is.
    for (int row = 0; row < kPaletteRows; ++row) {
      for (int column = 0; column < kPaletteColumns; ++column) {
        if (PaletteCellColor(PaletteArea::kUpper, row, column) != 30) continue;
        QWidget* upper = select.findChild<QWidget*>(QStringLiteral("upperPalette"));
        QTest::mouseClick(upper, Qt::LeftButton, Qt::NoModifier,
                          QPoint(PaletteCellLeft(column) + 2, PaletteCellTop(PaletteArea::kUpper, row) + 2));
      }
    }
    return QDialog::Accepted;
  });
  // The last entry is the one that opens the chooser. Its index is worked out before the call,
  // while the list has no entry for colour 30 yet.
  colors.Choose(colors.count() - 1);
  EXPECT_EQ(startedFrom, QStringLiteral("Blue"));
  EXPECT_FALSE(byLayerEnabled);
  EXPECT_EQ(colors.Color(), 30);
  EXPECT_EQ(colors.currentText(), QStringLiteral("Color 30"));
  // findText gives -1 for a text that is not in the list.
  EXPECT_EQ(colors.findText(QStringLiteral("ByLayer")), -1);
}

}  // namespace
