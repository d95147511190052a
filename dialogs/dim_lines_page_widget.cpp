/*
 * Builds the page for dimension lines, extension lines, arrows and centre marks over a
 * CDimLinesPage, whose values Apply carries to the style. The three arrow lists hold no choice of
 * their own: a selection goes through ChooseArrow into the page, and FillArrows then rebuilds all
 * three from what the page says.
 */
#include "dialogs/dim_lines_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "commands/dialogs/select_blk_dlg.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/dim_arrow_pictures.h"
#include "dialogs/dim_page_controls.h"

namespace {

QFormLayout* NewGroup(const char* title, QGridLayout* grid, int row, int column, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  grid->addWidget(group, row, column);
  return new QFormLayout(group);
}

}  // namespace

DimLinesPageWidget::DimLinesPageWidget(CDimLinesPage& page, FcDimVars& vars, QWidget* parent)
    : DimPageWidget(parent), page_(page), vars_(vars) {
  auto* grid = new QGridLayout(this);

  QFormLayout* dimLines = NewGroup("Dimension lines", grid, 0, 0, this);
  dimLines->addRow(QStringLiteral("&Color"), NewDimColorList("dimLineColor", page_.m_nDimLineColor, this));
  dimLines->addRow(QStringLiteral("Dimension line exte&nsion"),
                   NewDimLengthBox("dimLineExtension", page_.m_dDimLineExtension, this));
  dimLines->addRow(QStringLiteral("B&ase line increment"),
                   NewDimLengthBox("baselineIncrement", page_.m_dBaselineIncrement, this));
  dimLines->addRow(NewDimCheckBox("suppressDimLine1", "Dimension line 1", page_.m_bSuppressDimLine1, this));
  dimLines->addRow(NewDimCheckBox("suppressDimLine2", "Dimension line 2", page_.m_bSuppressDimLine2, this));

  QFormLayout* extLines = NewGroup("Extension lines", grid, 1, 0, this);
  extLines->addRow(QStringLiteral("Colo&r"), NewDimColorList("extLineColor", page_.m_nExtLineColor, this));
  extLines->addRow(QStringLiteral("E&xtension line extension"),
                   NewDimLengthBox("extLineExtension", page_.m_dExtLineExtension, this));
  extLines->addRow(QStringLiteral("Extension line o&ffset"),
                   NewDimLengthBox("extLineOffset", page_.m_dExtLineOffset, this));
  extLines->addRow(NewDimCheckBox("suppressExtLine1", "Extension line 1", page_.m_bSuppressExtLine1, this));
  extLines->addRow(NewDimCheckBox("suppressExtLine2", "Extension line 2", page_.m_bSuppressExtLine2, this));

  QFormLayout* arrows = NewGroup("Arrows", grid, 0, 1, this);
  const char* arrowNames[] = {"firstArrow", "secondArrow", "leaderArrow"};
  const char* arrowLabels[] = {"Firs&t", "Secon&d", "&Leader"};
  // The loop index doubles as CDimLinesPage::Arrow, so the names, the labels and arrows_ have to
  // keep the enum's order.
  for (int i = 0; i < 3; ++i) {
    arrows_[i] = new QComboBox(this);
    arrows_[i]->setObjectName(QString::fromLatin1(arrowNames[i]));
    arrows->addRow(QString::fromLatin1(arrowLabels[i]), arrows_[i]);
    // activated is sent for a user's choice, not for setCurrentIndex, so FillArrows can reset the
    // lists from within ChooseArrow without calling it again.
    connect(arrows_[i], &QComboBox::activated, this,
            [this, i](int index) { ChooseArrow(static_cast<CDimLinesPage::Arrow>(i), index); });
  }
  arrows->addRow(QStringLiteral("Arrow S&ize"), NewDimSizeBox("arrowSize", page_.m_dArrowSize, this));
  FillArrows();

  QFormLayout* center = NewGroup("Center Mark", grid, 1, 1, this);
  centerSize_ = NewDimLengthBox("centerSize", page_.m_dCenterSize, this);
  center->addRow(QStringLiteral("T&ype"),
                 NewDimList("centerType", {"Mark", "Line", "None"}, page_.m_nCenterType, this));
  center->addRow(QStringLiteral("Si&ze"), centerSize_);
  EnableCenterSize();
}

void DimLinesPageWidget::Apply() {
  page_.ApplyToStyle(vars_);
  // Asks the page again, since the change just applied may have been the centre mark's type.
  EnableCenterSize();
}

void DimLinesPageWidget::EnableCenterSize() { centerSize_->setEnabled(page_.CenterSizeEnabled()); }

void DimLinesPageWidget::FillArrows() {
  const std::vector<CDimLinesPage::ArrowEntry> entries = page_.ArrowEntries();
  for (int i = 0; i < 3; ++i) {
    QComboBox* list = arrows_[i];
    list->clear();
    // entry.data serves twice, as the position of the picture and as the item's data, which
    // ChooseArrow reads back. A value outside 0 to 19 gives an entry with text only.
    for (const CDimLinesPage::ArrowEntry& entry : entries)
      list->addItem(DimArrowPicture(entry.data), QString::fromStdString(entry.text), entry.data);
    const QString text = QString::fromStdString(page_.ArrowText(static_cast<CDimLinesPage::Arrow>(i)));
    // The full text is tried first, ignoring case, and a mere beginning after it: with the items
    // Dot small and Dot, a prefix search alone would select Dot small for Dot. If neither search
    // succeeds, -1 leaves the list with nothing selected.
    int selected = list->findText(text, Qt::MatchFixedString);
    if (selected < 0) selected = list->findText(text, Qt::MatchStartsWith);
    list->setCurrentIndex(selected);
  }
}

void DimLinesPageWidget::ChooseArrow(CDimLinesPage::Arrow arrow, int index) {
  QComboBox* list = arrows_[arrow];
  // An ordinary item names the arrow itself, while the kUserArrow item stands for a block still to
  // be chosen in a second dialog.
  if (list->itemData(index).toInt() != CDimLinesPage::kUserArrow) {
    page_.OnArrowChosen(arrow, ArrowBlockName(list->itemText(index).toStdString()));
  } else {
    CSelectBlkDlg select;
    select.m_pGraph = page_.m_pGraph;
    select.m_strName = ArrowBlockName(page_.ArrowText(arrow));
    // On Cancel the page keeps its arrow. The combo box already shows the user item by now, so the
    // FillArrows call below is also what puts the old choice back.
    if (ShowModalDialog(select, this) == CModalDialog::kOk) page_.OnArrowChosen(arrow, select.m_strName);
  }
  // A first arrow may have taken the second along, and a user block now in
  // use leads the lists.
  FillArrows();
  Changed();
}
