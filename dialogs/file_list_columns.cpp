#include "dialogs/file_list_columns.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QObject>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace {

// Room the name column keeps beside the others when the dialog opens.
constexpr int kNameRoom = 240;
// Room a cell's text needs beyond its own width (margins, sort arrow).
constexpr int kCellPadding = 24;

// The widest text a column may get before its folder is read: the list
// fills in after the dialog shows, and should not then cut it.
int WidestSample(const QTreeView& tree, int column) {
  const QFontMetrics metrics = tree.fontMetrics();
  const QDateTime latest(QDate(2000, 12, 28), QTime(23, 58, 58));
  switch (column) {
    case 1:
      return metrics.horizontalAdvance(QStringLiteral("1023.99 KiB"));
    case 2:
      return metrics.horizontalAdvance(QStringLiteral("File Folder"));
    case 3:
      return metrics.horizontalAdvance(QLocale::system().toString(latest, QLocale::ShortFormat));
    default:
      return 0;
  }
}

// Widens the dialog, on its first showing, by what the list lacks.
class FirstShowFitter : public QObject {
 public:
  FirstShowFitter(QFileDialog& dialog, QTreeView& tree) : QObject(&dialog), dialog_(dialog), tree_(tree) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &dialog_ || event->type() != QEvent::Show) return false;
    dialog_.removeEventFilter(this);
    Fit();
    deleteLater();
    return false;
  }

 private:
  void Fit() {
    const QHeaderView& header = *tree_.header();
    int needed = kNameRoom + tree_.verticalScrollBar()->sizeHint().width();
    for (int column = 1; column < header.count(); ++column) {
      if (header.isSectionHidden(column)) continue;
      needed += std::max({header.sectionSizeHint(column), static_cast<const QAbstractItemView&>(tree_).sizeHintForColumn(column),
                          WidestSample(tree_, column) + kCellPadding});
    }
    const int lacking = needed - tree_.viewport()->width();
    if (lacking > 0) dialog_.resize(dialog_.width() + lacking, dialog_.height());
  }

  QFileDialog& dialog_;
  QTreeView& tree_;
};

}  // namespace

void ShowFileColumnsWhole(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return;
  QHeaderView& header = *tree->header();
  header.setStretchLastSection(false);
  header.setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header.count(); ++column) header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
  new FirstShowFitter(dialog, *tree);
}
