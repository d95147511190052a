#include "dialogs/hatch_pattern_sheet.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "commands/dialogs/hatch_dlg.h"
#include "dialogs/hatch_picture.h"

namespace {

constexpr int kPictureSize = 32;
// The sheet opens with this many whole cells across and down.
constexpr int kColumnsShown = 5;
constexpr int kRowsShown = 5;

// A cell wide enough for the longest name of any page under its picture,
// so that every page lays out alike and no name is cut.
QSize CellSize(const QFontMetrics& metrics, const CHatchPatDlg& data) {
  int widest = kPictureSize;
  for (int page = CHatchPatDlg::kAnsiPage; page <= CHatchPatDlg::kOtherPage; ++page)
    for (const std::string& name : data.NamesOn(page))
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
  return {widest + 12, kPictureSize + metrics.height() + 12};
}

// A page's list, which asks for room for whole rows of whole cells.
class PatternList : public QListWidget {
 public:
  PatternList(QWidget* parent, QSize cell) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setGridSize(cell);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
  }

  // The view lays a cell out only where the whole of it fits, spacing and
  // all, hence the room beyond the cells themselves.
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    const QSize cell = gridSize() + QSize(spacing(), spacing());
    return {kColumnsShown * cell.width() + spacing() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + frame + 1,
            kRowsShown * cell.height() + spacing() + frame + 1};
  }
};

}  // namespace

HatchPatternSheet::HatchPatternSheet(CHatchPatDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Hatch Pattern"));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  layout->addWidget(pages_);
  const char* const titles[] = {"Ansi", "ISO", "Other Predefined"};
  const QString wanted = QString::fromStdString(data_.m_strPattern);
  const QSize cell = CellSize(fontMetrics(), data_);
  for (int page = CHatchPatDlg::kAnsiPage; page <= CHatchPatDlg::kOtherPage; ++page) {
    auto* list = new PatternList(pages_, cell);
    list->setObjectName(QStringLiteral("page%1").arg(page));
    for (const std::string& name : data_.NamesOn(page)) {
      auto* item = new QListWidgetItem(QIcon(HatchPicture(name, kPictureSize)), QString::fromStdString(name), list);
      if (item->text().compare(wanted, Qt::CaseInsensitive) != 0) continue;
      list->setCurrentItem(item);
      list->scrollToItem(item);
    }
    lists_[page] = list;
    pages_->addTab(list, QString::fromLatin1(titles[page]));
  }
  data_.m_nActivePage = CHatchPatDlg::PageOf(data_.m_strPattern);
  pages_->setCurrentIndex(data_.m_nActivePage);
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { data_.m_nActivePage = page; });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &HatchPatternSheet::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The size the lists ask for, which a dialog left to size itself would
  // cut to a part of a small screen.
  resize(sizeHint());
}

void HatchPatternSheet::Accept() {
  const QList<QListWidgetItem*> chosen = lists_[data_.m_nActivePage]->selectedItems();
  data_.m_strPattern = chosen.isEmpty() ? std::string() : chosen.front()->text().toStdString();
  accept();
}
