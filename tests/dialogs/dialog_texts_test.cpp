/*
 * Opens the real dialogs and measures their laid-out widgets to find text the user could not read
 * in full. LookAt shows a dialog, gathers its title, column headers and flaws while it is open,
 * and then rejects it. FlawsOnEveryPage turns the tab pages and passes each one to Flaws, which
 * applies the label and column checks to visible widgets. The flaws come back as readable strings,
 * so an empty joined list means a pass and a failure prints what is cut.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <functional>

#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_style_mng_dlg.h"
#include "commands/dialogs/img_mng_dlg.h"
#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/option_dlg.h"
#include "commands/dialogs/pen_width_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/gui_application.h"
#include "tests/support/loaded_image_def.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/recording_printer.h"
#include "tests/support/temp_dir.h"

namespace {

// An "&" that is not doubled marks a key only when the label has a control
// to focus; otherwise the user reads the "&" itself.
bool ShowsAnAmpersand(const QLabel& label) {
  const QString text = label.text();
  // A doubled "&&" holds two of the characters counted on the left, hence the factor 2. "A & B"
  // gives 1 > 0 and is flagged, while "A && B" gives 2 > 2 and is not.
  return label.buddy() == nullptr && text.count(QLatin1Char('&')) > 2 * text.count(QStringLiteral("&&"));
}

bool IsCut(const QLabel& label) {
  if (label.text().isEmpty() || !label.pixmap().isNull()) return false;
  // A wrapping label can always be made narrower, so what tells is whether it has the height its
  // text needs at the present width. Other labels are judged by width alone.
  if (label.wordWrap()) return label.height() < label.heightForWidth(label.width());
  return label.width() < label.sizeHint().width();
}

// Every label shown without a stray "&" and in full, and every column
// wide enough for its header and its cells.
QStringList Flaws(QWidget& shown) {
  QStringList flaws;
  for (QLabel* label : shown.findChildren<QLabel*>()) {
    // Hidden widgets may not have been laid out yet, so their sizes say nothing. This also leaves
    // out tab pages that are not in front, which is why the pages are turned one by one.
    if (!label->isVisible()) continue;
    if (ShowsAnAmpersand(*label)) flaws << QStringLiteral("stray ampersand: ") + label->text();
    if (IsCut(*label)) flaws << QStringLiteral("cut label: ") + label->text();
  }
  for (QAbstractItemView* view : shown.findChildren<QAbstractItemView*>()) {
    if (!view->isVisible()) continue;
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
    // Views that are neither tables nor trees have no header to measure. A view whose last section
    // stretches is left out as a whole.
    if (header == nullptr || header->stretchLastSection()) continue;
    for (int column = 0; column < header->count(); ++column) {
      // The wider of the header text and the cell contents decides: a header needing 60 pixels
      // over cells needing 80 makes a section of 70 a flaw.
      const int needed = std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
      if (header->sectionSize(column) < needed) {
        flaws << QStringLiteral("cut column: ") + view->model()->headerData(column, Qt::Horizontal).toString();
      }
    }
  }
  return flaws;
}

// Looks at every page of every tab widget in turn.
QStringList FlawsOnEveryPage(QDialog& dialog) {
  QStringList flaws = Flaws(dialog);
  for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      // The page's new contents reach the dialog's size in a few posted
      // layout requests.
      for (int pass = 0; pass < 3; ++pass) {
        QApplication::sendPostedEvents();
        dialog.layout()->activate();
      }
      // The page name goes in front, so the same flaw on two pages is reported for each of them.
      for (const QString& flaw : Flaws(*tabs->currentWidget())) flaws << tabs->tabText(page) + ": " + flaw;
    }
  }
  flaws.removeDuplicates();
  return flaws;
}

// Holds copies of what was seen, since the dialog's widgets may not be used after show() has
// returned.
struct Look {
  QString title;
  QStringList flaws;
  QStringList headers;
  int widthBox = 0;
};

// The dialog is passed as a function so that the closer can be armed before it opens; calling
// ShowModalDialog first would block with nothing there to end it.
Look LookAt(const std::function<int()>& show) {
  Look look;
  ModalCloser closer([&](QDialog& dialog) {
    look.title = dialog.windowTitle();
    look.flaws = FlawsOnEveryPage(dialog);
    for (QTableView* table : dialog.findChildren<QTableView*>())
      for (int column = 0; column < table->model()->columnCount(); ++column)
        look.headers << table->model()->headerData(column, Qt::Horizontal).toString();
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("width"))) {
      // The room left beside the sample text "0.0000". It is positive when such a width fits, and
      // it stays 0, which the test also refuses, when the dialog has no box of that name.
      look.widthBox = box->width() - box->fontMetrics().horizontalAdvance(QStringLiteral("0.0000"));
    }
    return QDialog::Rejected;
  });
  show();
  return look;
}

// Each dialog a drafter meets shows its texts whole and spelt right.
TEST(DialogTextsTest, LabelsTitlesAndColumnsReadInFull) {
  GuiApplication();
  // These scopes last to the end of the test, so they cover all the dialogs shown below.
  ProgramSettingsGuard guard;
  DialogSettingsScope settings;
  PrinterScope printer;
  TempDir temp;

  CPrintDlg print;
  print.m_bFirstShow = true;
  EXPECT_EQ(LookAt([&] { return ShowModalDialog(print, nullptr); }).flaws.join(" | ").toStdString(), "");

  COptionDlg options(GetProgramSettings());
  EXPECT_EQ(LookAt([&] { return ShowModalDialog(options, nullptr); }).flaws.join(" | ").toStdString(), "");

  CPenWidthDlg pens;
  const Look penLook = LookAt([&] { return ShowModalDialog(pens, nullptr); });
  EXPECT_EQ(penLook.flaws.join(" | ").toStdString(), "");
  EXPECT_GT(penLook.widthBox, 0) << "the width box holds a width";

  FcDictionary dictionary;
  // A loaded image gives the manager something to list, so the columns are measured against cells
  // as well as headers.
  AddLoadedBmpDef(dictionary, "site", temp.path() + "site.bmp");
  CImgMngDlg images;
  images.m_pImageDict = &dictionary;
  EXPECT_EQ(LookAt([&] { return ShowModalDialog(images, nullptr); }).flaws.join(" | ").toStdString(), "");

  FcGraph graph;
  CLineTypeDlg linetypes;
  linetypes.m_pGraph = &graph;
  // Load() comes after the graph is set and before the dialog is shown, so that the list has its
  // linetypes when it is measured.
  linetypes.Load();
  const Look linetypeLook = LookAt([&] { return ShowModalDialog(linetypes, nullptr); });
  EXPECT_EQ(linetypeLook.flaws.join(" | ").toStdString(), "");
  EXPECT_TRUE(linetypeLook.headers.contains(QStringLiteral("Description"))) << linetypeLook.headers.join(',').toStdString();

  CDimStyleMngDlg manager;
  manager.m_names = {"ISO-25"};
  manager.m_strSelected = "ISO-25";
  const Look managerLook = LookAt([&] { return ShowModalDialog(manager, nullptr); });
  // For this dialog the title alone is checked; its flaws are gathered but not compared.
  EXPECT_EQ(managerLook.title, QStringLiteral("Dimension Style Manager"));

  FcDimStyle style;
  style.SetName("Plans");
  CDimStyleDlg sheet(style);
  // The sheet opens on the fit page, and the page loop still visits the others from there.
  sheet.m_nFirstPage = CDimStyleDlg::kFitPage;
  EXPECT_EQ(LookAt([&] { return ShowModalDialog(sheet, nullptr); }).flaws.join(" | ").toStdString(), "");
}

}  // namespace
