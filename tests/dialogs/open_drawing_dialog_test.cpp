/*
 * Drives the file chooser for opening drawings and pictures: its preview, its filters and its
 * refusal of several names. Both tests write their files to a temporary folder, fill a COpenDwgDlg
 * and show it through ShowModalDialog with a ModalCloser acting as the user. The first raises the
 * chooser's signals by hand and grabs the preview after each one, then checks the pictures once
 * the dialog has closed. The second types two names and nests another closer for the warning that
 * follows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QItemSelectionModel>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include "commands/dialogs/open_dwg_dlg.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/bmp_file.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

// Choosing a picture paints it centred on the button face; choosing a
// folder, or clearing the selection, paints the face alone; OK hands back
// the chosen file.
TEST(OpenDrawingDialogTest, SelectingAFilePaintsItsPreviewAndOkHandsBackThePath) {
  GuiApplication();
  TempDir dir;
  const std::string picture = WriteBlankBmp(dir.path() + "black.bmp", 20, 10);
  COpenDwgDlg data;
  data.m_strFilter = COpenDwgDlg::kImageFilter;
  data.m_strFileName = picture;
  QStringList filters;
  QImage withPicture, withFolder;
  QColor face;
  bool shownBeforeClearing = false, clearedBySelection = false;
  QSize box;
  ModalCloser closer([&](QDialog& dialog) {
    auto& chooser = static_cast<QFileDialog&>(dialog);
    filters = chooser.nameFilters();
    auto* preview = Child<QWidget>(dialog, "preview");
    box = preview->size();
    face = preview->palette().button().color();
    // Emitting the signal stands in for a click on a file, so the preview can be tested without
    // waiting for the folder to be listed.
    emit chooser.currentChanged(QString::fromStdString(picture));
    withPicture = preview->grab().toImage();
    emit chooser.currentChanged(QString::fromStdString(dir.path()));
    withFolder = preview->grab().toImage();
    emit chooser.currentChanged(QString::fromStdString(picture));
    // The picture is shown again first and the flag read here, so that its going off below can
    // only come from clearing the selection.
    shownBeforeClearing = data.m_bPreview;
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
      // A view without a model has no selection model.
      if (view->selectionModel() != nullptr) view->selectionModel()->clearSelection();
    }
    clearedBySelection = !data.m_bPreview;
    // The selection was just cleared, so the file is chosen again before accept().
    chooser.selectFile(QString::fromStdString(picture));
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(data.m_strPathName, picture);
  EXPECT_EQ(filters, QStringList({QStringLiteral("All image files (*.bmp *.jpg *.jpeg)"),
                                  QStringLiteral("BMP files (*.bmp)"), QStringLiteral("JPG files (*.jpg *.jpeg)")}));
  ASSERT_FALSE(withPicture.isNull());
  ASSERT_FALSE(withFolder.isNull());
  const QPoint centre(box.width() / 2, box.height() / 2);
  // The picture is 20 wide and centred, so it reaches 10 pixels to either side of the middle. A
  // point 15 to the left is outside it and shows the button face.
  const QPoint outside(box.width() / 2 - 15, box.height() / 2);
  EXPECT_EQ(withPicture.pixelColor(centre), QColor(Qt::black));
  EXPECT_EQ(withPicture.pixelColor(outside), face);
  EXPECT_EQ(withFolder.pixelColor(centre), face);
  EXPECT_TRUE(shownBeforeClearing);
  EXPECT_TRUE(clearedBySelection);
}

// Where one file is asked for, two names typed are refused even when the
// list shows only one of them: the rows it selects are not the choice.
TEST(OpenDrawingDialogTest, TwoNamesTypedForOneFileAreRefusedWhicheverTypeTheListShows) {
  GuiApplication();
  TempDir dir;
  WriteBlankBmp(dir.path() + "a.bmp", 20, 10);
  dir.Write("b.jpg");
  COpenDwgDlg data;
  // Pairs of description and pattern split by bars, with two bars at the end. The BMP type comes
  // first, so the list shows a.bmp and leaves b.jpg out, although both files exist.
  data.m_strFilter = "BMP files(*.bmp)|*.bmp|JPG files(*.jpg)|*.jpg||";
  data.m_strFolder = dir.path();
  QString warning;
  ModalCloser closer([&](QDialog& dialog) {
    // The folder is read apart from the dialog; a user sees its files
    // listed before typing.
    auto* list = Child<QAbstractItemView>(dialog, "listView");
    while (list->model()->rowCount(list->rootIndex()) == 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto* name = Child<QLineEdit>(dialog, "fileNameEdit");
    // A widget gets the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(&dialog);
    name->setFocus();
    // Quotes around each name are how the file dialog's name box takes several files.
    name->setText(QStringLiteral("\"a.bmp\" \"b.jpg\""));
    // Installed inside the outer handler and before accept(), because the warning opens while
    // accept() is still running.
    ModalCloser refusal([&](QDialog& box) {
      warning = static_cast<QMessageBox&>(box).text();
      return static_cast<int>(QMessageBox::Ok);
    });
    dialog.accept();
    // The refused accept() leaves the chooser open, so it is cancelled here, which gives kCancel
    // and an empty path below.
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  EXPECT_EQ(warning, QStringLiteral("Choose one file only."));
  EXPECT_TRUE(data.m_strPathName.empty()) << data.m_strPathName;
}

}  // namespace
