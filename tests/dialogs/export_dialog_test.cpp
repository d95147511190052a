#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <string>

#include "commands/dialogs/export_dlg.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

QRadioButton* Radio(QDialog& dialog, const QString& text) {
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// The boxes show the data, a change of list goes through the data's
// handlers, and OK hands the size back in device units.
TEST(ExportDialogTest, ShowsTheDataAndWritesTheChoicesBackOnOk) {
  GuiApplication();
  DialogSettingsScope settings;
  CExportDlg data;
  data.m_strFileName = "/out/plan.dwg";
  data.m_bFirstShow = true;
  QString shownFile, shownWidth, convertedWidth, pdfFile;
  ModalCloser closer([&](QDialog& dialog) {
    shownFile = EditBox(dialog, "file").text();
    shownWidth = EditBox(dialog, "width").text();
    ListBox(dialog, "type").setCurrentIndex(CExportDlg::kTypePdf);
    pdfFile = EditBox(dialog, "file").text();
    ListBox(dialog, "units").setCurrentIndex(CExportDlg::kUnitsInch);
    convertedWidth = EditBox(dialog, "width").text();
    EditBox(dialog, "width").setText(QStringLiteral("10"));
    Radio(dialog, QStringLiteral("Wi&ndow"))->click();
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(shownFile, QStringLiteral("/out/plan.plt"));
  EXPECT_EQ(shownWidth, QStringLiteral("800"));
  EXPECT_EQ(pdfFile, QStringLiteral("/out/plan.pdf"));
  EXPECT_EQ(convertedWidth, QStringLiteral("11.1111"));
  EXPECT_EQ(data.m_nType, CExportDlg::kTypePdf);
  EXPECT_EQ(data.m_nArea, CExportDlg::kAreaWindow);
  EXPECT_DOUBLE_EQ(data.m_dWidth, 720.0);
}

// SVG switches the units list off; "Pick Window <" ends the dialog with the
// typed file name taken.
TEST(ExportDialogTest, SvgDisablesTheUnitsAndPickTakesTheTypedName) {
  GuiApplication();
  DialogSettingsScope settings;
  CExportDlg data;
  data.m_bFirstShow = true;
  bool unitsEnabled = true;
  ModalCloser closer([&](QDialog& dialog) {
    ListBox(dialog, "type").setCurrentIndex(CExportDlg::kTypeSvg);
    unitsEnabled = ListBox(dialog, "units").isEnabled();
    EditBox(dialog, "file").setText(QStringLiteral("/out/typed.svg"));
    dialog.findChild<QPushButton*>(QStringLiteral("pick"))->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CExportDlg::kPickWindow);
  EXPECT_FALSE(unitsEnabled);
  EXPECT_EQ(data.m_strFileName, "/out/typed.svg");
}

// The name the user typed is the one a new type or a cancelled browse
// works on, not the one the dialog opened with.
TEST(ExportDialogTest, ATypedFileNameSurvivesATypeChangeAndACancelledBrowse) {
  GuiApplication();
  DialogSettingsScope settings;
  QString afterType, afterBrowse;
  CExportDlg data;
  data.m_bFirstShow = true;
  data.m_strFileName = "/out/plan.dwg";
  ModalCloser closer([&](QDialog& dialog) {
    EditBox(dialog, "file").setText(QStringLiteral("/out/typed"));
    ListBox(dialog, "type").setCurrentIndex(CExportDlg::kTypePdf);
    afterType = EditBox(dialog, "file").text();
    EditBox(dialog, "file").setText(QStringLiteral("/out/other.pdf"));
    ModalCloser cancelBrowse([](QDialog&) { return QDialog::Rejected; });
    dialog.findChild<QPushButton*>(QStringLiteral("browse"))->click();
    afterBrowse = EditBox(dialog, "file").text();
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(afterType, QStringLiteral("/out/typed.pdf"));
  EXPECT_EQ(afterBrowse, QStringLiteral("/out/other.pdf"));
  EXPECT_EQ(data.m_strFileName, "/out/other.pdf");
  EXPECT_EQ(data.m_nType, CExportDlg::kTypePdf);
}

// The browse dialog asks nothing when the file chosen is there: the export
// asks once, on OK, about the file it then writes.
TEST(ExportDialogTest, BrowsingToAFileThatIsThereAsksNothing) {
  GuiApplication();
  DialogSettingsScope settings;
  TempDir dir;
  const std::string there = dir.path() + "there.pdf";
  std::ofstream(there) << "an older file\n";
  CExportDlg data;
  data.m_bFirstShow = true;
  data.m_strFileName = dir.path() + "plan.pdf";
  int asked = -1;
  QString chosen;
  ModalCloser closer([&](QDialog& dialog) {
    ModalCloser browse([&](QDialog& chooser) {
      static_cast<QFileDialog&>(chooser).selectFile(QString::fromStdString(there));
      MessageCloser question;
      chooser.accept();
      asked = question.Closed();
      return chooser.result();
    });
    dialog.findChild<QPushButton*>(QStringLiteral("browse"))->click();
    chosen = EditBox(dialog, "file").text();
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(chosen.toStdString(), there);
}

// A name typed over the proposed one turns the type list to the type its
// extension names as the keys go in, and OK writes that type; a name
// whose extension names no type leaves the list as it was, and OK on it
// is refused with a message, the dialog staying open with the name as
// typed.
TEST(ExportDialogTest, ATypedNameTurnsTheTypeListToItsExtension) {
  GuiApplication();
  const struct {
    const char* typed;
    int type;
    bool unitsEnabled;
    const char* refusal;
  } cases[] = {
      {"/out/day.pdf", CExportDlg::kTypePdf, true, ""},
      {"/out/day.Svg", CExportDlg::kTypeSvg, false, ""},
      {"/out/day.txt", CExportDlg::kTypeHpgl, true, "Export cannot write a .txt file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogSettingsScope settings;
    CExportDlg data;
    data.m_strFileName = "/out/day.dwg";
    data.m_bFirstShow = true;
    int listed = -1;
    bool unitsEnabled = false;
    QString told, kept;
    ModalCloser closer([&](QDialog& dialog) {
      QLineEdit& file = EditBox(dialog, "file");
      file.selectAll();
      QTest::keyClicks(&file, QString::fromLatin1(c.typed));
      listed = ListBox(dialog, "type").currentIndex();
      unitsEnabled = ListBox(dialog, "units").isEnabled();
      if (c.refusal[0] == '\0') return int(QDialog::Accepted);
      MessageCloser message;
      dialog.accept();
      told = message.Text();
      kept = file.text();
      return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    });
    const bool refused = c.refusal[0] != '\0';
    EXPECT_EQ(ShowModalDialog(data, nullptr), refused ? CModalDialog::kCancel : CModalDialog::kOk);
    EXPECT_EQ(listed, c.type);
    EXPECT_EQ(unitsEnabled, c.unitsEnabled);
    EXPECT_EQ(data.m_nType, c.type);
    EXPECT_EQ(data.m_strFileName, c.typed);
    EXPECT_TRUE(told.toStdString().starts_with(c.refusal)) << told.toStdString();
    if (refused) EXPECT_EQ(kept, QString::fromLatin1(c.typed));
  }
}

}  // namespace
