/*
 * Shows a CAttExtDlg as a format choice and two file paths, and copies them back when the dialog
 * ends with OK or for an object selection. Both of those ways go through TakeBoxes, while Cancel
 * skips it and drops typed paths and the format choice. The browse buttons mainly change the line
 * edits, so a browsed path and a typed one reach the data the same way. A browsed output path is
 * also reported to the data at once.
 */
#include "dialogs/att_ext_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/dialogs/att_ext_dlg.h"
#include "dialogs/file_dialog_ex.h"

namespace {

const QString kTextFiles = QStringLiteral("Text file (*.txt)");

}  // namespace

AttExtDialog::AttExtDialog(CAttExtDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Attribute Extraction"));
  auto* layout = new QVBoxLayout(this);
  auto* format = new QGroupBox(QStringLiteral("File Format"), this);
  auto* formatLayout = new QVBoxLayout(format);
  // Radio buttons with the same parent exclude each other, so sdf_ alone tells the format later
  // and this button needs no member.
  auto* cdf = new QRadioButton(QStringLiteral("Comma Delimited File (CDF)"), format);
  sdf_ = new QRadioButton(QStringLiteral("Space Delimited File (SDF)"), format);
  sdf_->setObjectName(QStringLiteral("sdf"));
  formatLayout->addWidget(cdf);
  formatLayout->addWidget(sdf_);
  (data_.m_nFormat == CAttExtDlg::kSpaceDelimited ? sdf_ : cdf)->setChecked(true);
  layout->addWidget(format);

  auto* files = new QGridLayout;
  auto* select = new QPushButton(QStringLiteral("Select Object <"), this);
  auto* count = new QLabel(QString::fromStdString(data_.CountText()), this);
  count->setObjectName(QStringLiteral("count"));
  files->addWidget(select, 0, 0);
  files->addWidget(count, 0, 1);
  auto* templateButton = new QPushButton(QStringLiteral("Template File..."), this);
  template_ = new QLineEdit(QString::fromStdString(data_.m_strTemplateFile), this);
  template_->setObjectName(QStringLiteral("template"));
  files->addWidget(templateButton, 1, 0);
  files->addWidget(template_, 1, 1);
  auto* outputButton = new QPushButton(QStringLiteral("Output File..."), this);
  output_ = new QLineEdit(QString::fromStdString(data_.m_strOutputFile), this);
  output_->setObjectName(QStringLiteral("output"));
  files->addWidget(outputButton, 2, 0);
  files->addWidget(output_, 2, 1);
  layout->addLayout(files);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &AttExtDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(select, &QPushButton::clicked, this, [this] {
    // The boxes are stored before the dialog closes, since done does not pass through accept. A
    // dialog built again on the same data then shows what was typed. The separate code lets the
    // caller tell this ending from OK and Cancel.
    TakeBoxes();
    done(CAttExtDlg::kSelectObject);
  });
  connect(templateButton, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Template File"),
                                                      BrowseStart(template_->text(), data_.m_strFolder), kTextFiles);
    // An empty path means the browse was cancelled; the text in the box stays.
    if (!path.isEmpty()) template_->setText(path);
  });
  connect(outputButton, &QPushButton::clicked, this, [this] {
    // The command asks once, after OK, whether to replace the file it writes.
    const QString start = BrowseStart(output_->text(), data_.m_strFolder);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Output File"), start, kTextFiles, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    // The data is told of the browsed path apart from the box, because TakeBoxes cannot tell a
    // browsed path from a typed one.
    data_.TakeBrowsedOutput(path.toStdString());
    output_->setText(path);
  });
}

// Format has two outcomes here: anything but a checked sdf_ is stored as comma delimited.
void AttExtDialog::TakeBoxes() {
  data_.m_strTemplateFile = template_->text().toStdString();
  data_.m_strOutputFile = output_->text().toStdString();
  data_.m_nFormat = sdf_->isChecked() ? CAttExtDlg::kSpaceDelimited : CAttExtDlg::kCommaDelimited;
}

void AttExtDialog::accept() {
  TakeBoxes();
  QDialog::accept();
}
