#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <fstream>
#include <string>

#include "commands/dialogs/open_dwg_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/file_dialog_ex.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

// The columns of the dialog's detail list that a user cannot read whole,
// once its folder is read: a size, type or date column narrower than its
// texts, a name column squeezed to nothing, or columns running past the
// list's edge.
QStringList CutColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return {QStringLiteral("no detail list")};
  if (!QTest::qWaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 30000))
    return {QStringLiteral("the folder was never read")};
  const QHeaderView& header = *tree->header();
  const auto total = [&header] {
    int sum = 0;
    for (int column = 0; column < header.count(); ++column)
      if (!header.isSectionHidden(column)) sum += header.sectionSize(column);
    return sum;
  };
  // The header lays its stretched column out on a timer of its own after
  // the list is resized: wait for it, not for a time.
  const bool fits = QTest::qWaitFor([&] { return total() <= tree->viewport()->width(); }, 30000);
  QStringList cut;
  for (int column = 1; column < header.count(); ++column) {
    const int needed = std::max(header.sectionSizeHint(column),
                                static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column));
    if (!header.isSectionHidden(column) && header.sectionSize(column) < needed)
      cut << header.model()->headerData(column, Qt::Horizontal).toString();
  }
  if (header.sectionSize(0) < 150) cut << QStringLiteral("name squeezed");
  if (!fits) cut << QStringLiteral("past the edge");
  return cut;
}

// The open and save dialogs open showing every column of their list whole,
// the open dialog's preview beside it.
TEST(FileListColumnsTest, OpenAndSaveDialogsShowSizeTypeAndDateWhole) {
  GuiApplication();
  TempDir dir;
  dir.MakeDirectory("older plans");
  for (const char* name : {"a drawing with a rather long name.dxf", "a drawing with a rather long name.dwg"})
    std::ofstream(dir.path() + name) << "0\nEOF\n";

  FileDialogEx saving(nullptr, CSaveDWGDlg::kFilter, CSaveDWGDlg::kDxfType);
  saving.setDirectory(QString::fromStdString(dir.path()));
  saving.show();
  EXPECT_EQ(CutColumns(saving).join(", ").toStdString(), "");

  COpenDwgDlg open;
  open.m_strFilter = COpenDwgDlg::kDrawingFilter;
  open.m_strFolder = dir.path();
  QStringList cut;
  ModalCloser closer([&](QDialog& dialog) {
    cut = CutColumns(static_cast<QFileDialog&>(dialog));
    return QDialog::Rejected;
  });
  ShowModalDialog(open, nullptr);
  EXPECT_EQ(cut.join(", ").toStdString(), "");
}

}  // namespace
