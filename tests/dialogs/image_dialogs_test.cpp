/*
 * Runs the image attach, adjust, manager and details dialogs on prepared data and checks both what
 * they show and what they write back. Each test sets up a ModalCloser before calling
 * ShowModalDialog; its function works the widgets while the dialog is open and returns the code to
 * end with. Some checks sit inside that function because they concern a passing state, the rest
 * follow once the dialog has closed. Pictures are checked by sampling single pixels of the
 * rendered preview.
 */
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include "commands/dialogs/img_adjust_dlg.h"
#include "commands/dialogs/img_attach_dlg.h"
#include "commands/dialogs/img_mng_dlg.h"
#include "database/dictionary.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/real_number_box.h"
#include "entities/blocks/raster_image.h"
#include "tests/support/bmp_file.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_attach_data.h"
#include "tests/support/loaded_image_def.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

// Whether the box's own painting covers the point.
bool Painted(QWidget& box, QPoint at) {
  // The sample is compared with the palette's window colour, so a picture pixel of exactly that
  // colour would count as unpainted.
  return box.grab().toImage().pixelColor(at) != box.palette().color(QPalette::Window);
}

TEST(ImageDialogsTest, TheAttachBoxShowsTheDataAndWritesBackWhatTheUserSet) {
  GuiApplication();
  CImgAttachDlg data = NewImageTyped();
  // Starting with the point taken on screen makes the x box open disabled, so that clearing the
  // check box has something to change.
  data.m_bPointOnScreen = 1;
  data.m_dScale = 2.0;
  QString name;
  bool xEnabledOnScreen = true;
  ModalCloser closer([&](QDialog& dialog) {
    name = Child<QComboBox>(dialog, "name")->currentText();
    auto* x = dynamic_cast<RealNumberBox*>(Child<QAbstractSpinBox>(dialog, "x"));
    xEnabledOnScreen = x->isEnabled();
    Child<QCheckBox>(dialog, "pointOnScreen")->setChecked(false);
    EXPECT_TRUE(x->isEnabled());
    x->SetValue(5.0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand with the wanted type as its argument.
    emit Child<QComboBox>(dialog, "pathType")->activated(CImgAttachDlg::kNoPath);
    EXPECT_EQ(Child<QLabel>(dialog, "savedPath")->text(), QStringLiteral("site.bmp"));
    dialog.accept();
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(name, QStringLiteral("site"));
  EXPECT_FALSE(xEnabledOnScreen);
  EXPECT_EQ(data.m_bPointOnScreen, 0);
  EXPECT_EQ(data.m_dX, 5.0);
  // The scale was not touched, so it has to survive the trip through its box unchanged.
  EXPECT_EQ(data.m_dScale, 2.0);
  EXPECT_EQ(data.m_nPathType, CImgAttachDlg::kNoPath);
  EXPECT_EQ(data.m_strSavedPath, "site.bmp");
}

TEST(ImageDialogsTest, TheAdjustBoxMovesSlidersAndNumbersTogetherAndEnterInANumberDoesNotClose) {
  GuiApplication();
  CImgAdjustDlg data;
  data.m_nBrightness = 30;
  // The preview check further down needs a picture to draw, so the test stops here if none can be
  // made.
  ASSERT_TRUE(data.m_dibOriginal.CreateBlank(24, 4, 2));
  bool stayedOpen = false;
  bool preview = false;
  ModalCloser closer([&](QDialog& dialog) {
    EXPECT_EQ(Child<QSpinBox>(dialog, "brightness")->value(), 30);
    EXPECT_EQ(Child<QSlider>(dialog, "brightnessSlider")->value(), 30);
    // Reset moves brightness from 30 to 50, which tells it apart from the value the dialog opened
    // with.
    Child<QPushButton>(dialog, "reset")->click();
    EXPECT_EQ(Child<QSlider>(dialog, "brightnessSlider")->value(), 50);
    Child<QSlider>(dialog, "fadeSlider")->setValue(40);
    EXPECT_EQ(Child<QSpinBox>(dialog, "fade")->value(), 40);
    auto* contrast = Child<QSpinBox>(dialog, "contrast");
    contrast->setValue(70);
    contrast->setFocus();
    // With the focus in a number box, accept() must leave the dialog open. The code returned at
    // the end of this function is what closes it.
    dialog.accept();
    stayedOpen = dialog.isVisible() && Child<QSlider>(dialog, "contrastSlider")->value() == 70;
    preview = Painted(*Child<QWidget>(dialog, "preview"), {80, 80});
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(preview);
  EXPECT_EQ(data.m_nBrightness, 50);
  EXPECT_EQ(data.m_nContrast, 70);
  EXPECT_EQ(data.m_nFade, 40);
}

TEST(ImageDialogsTest, TheManagerListsTheDefinitionsAndDetachesTheSelectedOne) {
  GuiApplication();
  TempDir temp;
  FcDictionary dictionary;
  AddLoadedBmpDef(dictionary, "site", temp.path() + "site.bmp");
  CImgMngDlg data;
  data.m_pImageDict = &dictionary;
  QString status;
  bool detachWithoutSelection = true;
  QString foundAt;
  int rowsAfter = -1;
  ModalCloser closer([&](QDialog& dialog) {
    auto* list = Child<QTableWidget>(dialog, "images");
    status = list->item(0, 1)->text();
    auto* detach = Child<QPushButton>(dialog, "detach");
    // Read before a row is selected; once one is, the button may be used.
    detachWithoutSelection = detach->isEnabled();
    list->selectRow(0);
    // The path is read before the detach, which takes the row out of the list.
    foundAt = Child<QLineEdit>(dialog, "foundAt")->text();
    detach->click();
    rowsAfter = list->rowCount();
    return CImgMngDlg::kAttach;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CImgMngDlg::kAttach);
  EXPECT_EQ(status, QStringLiteral("Unreferenced"));
  EXPECT_FALSE(detachWithoutSelection);
  EXPECT_EQ(foundAt.toStdString(), temp.path() + "site.bmp");
  EXPECT_EQ(rowsAfter, 0);
  // The definition has left the dictionary itself, although the dialog ended with the attach code
  // and not with OK.
  EXPECT_EQ(dictionary.GetEntryCount(), 0);
  EXPECT_TRUE(data.m_bModified);
  // The row that was selected no longer exists, so the selection falls back to -1.
  EXPECT_EQ(data.m_nSelectedRow, -1);
}

TEST(ImageDialogsTest, TheDetailsBoxReadsTheFileAndShowsItsPicture) {
  GuiApplication();
  TempDir temp;
  CImgDetailDlg data;
  data.m_strName = "site";
  data.m_strFoundPath = WriteBlankBmp(temp.path() + "site.bmp", 400, 200);
  QStringList texts;
  bool preview = false;
  ModalCloser closer([&](QDialog& dialog) {
    // The texts are gathered from every label, so the checks below hold wherever in the box a text
    // is placed.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    // 400 by 200 fits the box as 160 by 80, centred: blank above and below.
    auto* picture = Child<QWidget>(dialog, "preview");
    // The picture starts 40 pixels down, (160 - 80) / 2, and ends at 120. Rows 39 and 121 lie just
    // outside it, and x = 0 on row 41 shows that it reaches the left edge.
    preview = Painted(*picture, {80, 80}) && Painted(*picture, {0, 41}) && !Painted(*picture, {80, 39}) &&
              !Painted(*picture, {80, 121});
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_TRUE(texts.contains(QStringLiteral("Bitmap file")));
  EXPECT_TRUE(texts.contains(QStringLiteral("400")));
  // The width counts as 1 unit and the height follows from the proportions: 200 / 400 = 0.50.
  EXPECT_TRUE(texts.contains(QStringLiteral("1.00 x 0.50 drawing units")));
  EXPECT_TRUE(preview);
}

}  // namespace
