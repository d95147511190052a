/*
 * Runs the export dialog as a view of a CExportDlg. User changes go to the data, which decides
 * what follows from them, and the Show methods then bring the widgets up to date. Before the data
 * reworks the name or the size, the typed text is taken into it, since showing the result would
 * otherwise overwrite what the user typed. Signal blockers keep these updates from being handled
 * as user choices. The dialog ends through done, which checks the input on OK, or through
 * PickWindow, which has its own result code.
 */
#include "dialogs/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "commands/dialogs/export_dlg.h"
#include "core/number_separators.h"
#include "core/value_parse.h"
#include "dialogs/file_dialog_ex.h"
#include "dialogs/number_box.h"

namespace {

// The position in this list is the type index handed to SelectType and kept in m_nType, so the
// order matters.
const char* const kTypeNames[] = {"HPGL(*.plt)", "Adobe PDF file(*.pdf)", "Scalable vector graphics(*.svg)",
                                  "Compressed scalable vector graphics(*.svgz)", "Encapsulated PostScript(*.eps)"};

// Radio buttons in the dialog's order and the area each one stands for.
const struct {
  const char* text;
  short area;
} kAreaButtons[] = {
    {"Current &display", CExportDlg::kAreaDisplay},
    {"Zoom &extent", CExportDlg::kAreaExtents},
    {"&Limits", CExportDlg::kAreaLimits},
    {"Wi&ndow", CExportDlg::kAreaWindow},
};

// Writes the shortest text that reads back as the same double, then puts in the decimal sign in
// use: with a comma as that sign, 0.5 is shown as "0,5". The shortest form of a double fits in 32
// characters; should the conversion fail, the text is empty.
QString ShowNumber(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  std::replace(text.begin(), text.end(), '.', GetNumberSeparators().decimal);
  return QString::fromStdString(text);
}

bool TakeNumber(const QLineEdit& box, double& value) { return ParseReal(box.text().toStdString(), value); }

}  // namespace

ExportDialog::ExportDialog(CExportDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Export"));
  // Comes before any widget is filled, so that the boxes show the data as this call leaves it.
  data_.OnInitDialog();
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("Export &file"), this);
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("file"));
  fileLabel->setBuddy(file_);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  browse->setObjectName(QStringLiteral("browse"));
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);
  layout->addLayout(fileRow);

  auto* typeRow = new QHBoxLayout;
  auto* typeLabel = new QLabel(QStringLiteral("Export file &type"), this);
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("type"));
  for (const char* name : kTypeNames) type_->addItem(QString::fromLatin1(name));
  typeLabel->setBuddy(type_);
  typeRow->addWidget(typeLabel);
  typeRow->addWidget(type_, 1);
  layout->addLayout(typeRow);

  auto* area = new QGroupBox(QStringLiteral("Export area"), this);
  auto* areaLayout = new QGridLayout(area);
  for (int i = 0; i < 4; ++i) {
    areas_[i] = new QRadioButton(QString::fromLatin1(kAreaButtons[i].text), area);
    // Two buttons to a row: index 2 goes to row 1, column 0. The pick button takes row 2, below
    // "Window".
    areaLayout->addWidget(areas_[i], i / 2, i % 2);
    const short code = kAreaButtons[i].area;
    // The clicked signal comes from the user only; setChecked in ShowMembers does not send it, so
    // showing the area does not select it again.
    connect(areas_[i], &QRadioButton::clicked, this, [this, code] { data_.SelectArea(code); });
  }
  auto* pick = new QPushButton(QStringLiteral("Pic&k Window <"), area);
  pick->setObjectName(QStringLiteral("pick"));
  areaLayout->addWidget(pick, 2, 1);
  layout->addWidget(area);

  auto* size = new QGroupBox(QStringLiteral("Graph size"), this);
  auto* sizeLayout = new QFormLayout(size);
  width_ = new QLineEdit(size);
  width_->setObjectName(QStringLiteral("width"));
  height_ = new QLineEdit(size);
  height_->setObjectName(QStringLiteral("height"));
  MarkNumberBox(width_);
  MarkNumberBox(height_);
  units_ = new QComboBox(size);
  units_->setObjectName(QStringLiteral("units"));
  units_->addItems({QStringLiteral("Pixel"), QStringLiteral("Inch"), QStringLiteral("mm")});
  sizeLayout->addRow(QStringLiteral("&Width"), width_);
  sizeLayout->addRow(QStringLiteral("&Height"), height_);
  unitsLabel_ = new QLabel(QStringLiteral("&Units"), size);
  unitsLabel_->setBuddy(units_);
  sizeLayout->addRow(unitsLabel_, units_);
  layout->addWidget(size);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);

  // Fills the widgets before the connections below exist, so that the first values do not run the
  // handlers.
  ShowMembers();
  connect(type_, &QComboBox::currentIndexChanged, this, [this](int index) {
    TakeFileName();
    data_.SelectType(index);
    ShowFileAndUnits();
  });
  // The list follows a typed name's extension as the save dialog's does, so
  // that the type written is the one shown before OK.
  connect(file_, &QLineEdit::textEdited, this, [this](const QString& text) {
    data_.TakeChosenFile(text.toStdString());
    // The file box itself is left alone, because setting its text would move the cursor to the end
    // while the user is typing.
    ShowTypeAndUnits();
  });
  connect(units_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The sizes are read while they still belong to the old unit. SelectUnits then works from the
    // typed numbers, and ShowSize shows what the data holds afterwards.
    TakeBoxes();
    data_.SelectUnits(index);
    ShowSize();
  });
  connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
  connect(pick, &QPushButton::clicked, this, &ExportDialog::PickWindow);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Both dialog buttons end up here, since accept and reject call done. Any result other than OK and
// the window pick is turned into kCancel. OK closes the dialog only when both size boxes hold
// numbers and Accept returns no refusal; otherwise the dialog stays open with its entries.
void ExportDialog::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result == CExportDlg::kPickWindow ? result : CModalDialog::kCancel);
    return;
  }
  if (!TakeBoxes()) return;
  const std::string refusal = data_.Accept();
  if (!refusal.empty()) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(refusal));
    return;
  }
  QDialog::done(CModalDialog::kOk);
}

void ExportDialog::ShowMembers() {
  for (int i = 0; i < 4; ++i) areas_[i]->setChecked(kAreaButtons[i].area == data_.m_nArea);
  const QSignalBlocker blockType(type_);
  type_->setCurrentIndex(data_.m_nType);
  file_->setText(QString::fromStdString(data_.m_strFileName));
  ShowSize();
}

void ExportDialog::ShowFileAndUnits() {
  file_->setText(QString::fromStdString(data_.m_strFileName));
  ShowTypeAndUnits();
}

void ExportDialog::ShowTypeAndUnits() {
  // Without the blockers, setCurrentIndex would call the type and units handlers, which would
  // select again in the data. They hold until the end of the method.
  const QSignalBlocker blockType(type_);
  type_->setCurrentIndex(data_.m_nType);
  const QSignalBlocker blockUnits(units_);
  units_->setCurrentIndex(data_.m_nUnits);
  unitsLabel_->setEnabled(data_.UnitsEnabled());
  units_->setEnabled(data_.UnitsEnabled());
}

void ExportDialog::ShowSize() {
  width_->setText(ShowNumber(data_.m_dWidth));
  height_->setText(ShowNumber(data_.m_dHeight));
  const QSignalBlocker blockUnits(units_);
  units_->setCurrentIndex(data_.m_nUnits);
}

void ExportDialog::TakeFileName() { data_.m_strFileName = file_->text().toStdString(); }

bool ExportDialog::TakeBoxes() {
  TakeFileName();
  // Both boxes are read before the message, so that one bad box does not keep the other from being
  // read. The focus goes to the first bad one: with "12" and "abc" it is the height, with two bad
  // entries the width.
  const bool widthRead = TakeNumber(*width_, data_.m_dWidth);
  const bool heightRead = TakeNumber(*height_, data_.m_dHeight);
  if (widthRead && heightRead) return true;
  QMessageBox::warning(this, windowTitle(), QStringLiteral("Please enter a number."));
  (widthRead ? height_ : width_)->setFocus();
  return false;
}

void ExportDialog::Browse() {
  // A cancelled choice leaves the box as the user typed it.
  TakeFileName();
  // The combo box counts from 0 and the file dialog's filters from 1, so the PDF entry, index 1,
  // is filter 2. The type callback below subtracts 1 again.
  FileDialogEx chooser(this, CExportDlg::kBrowseFilter, type_->currentIndex() + 1);
  chooser.setObjectName(QStringLiteral("browseFile"));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  // The export asks once, on OK, about the file it then writes: the name
  // may still change here, and its extension chooses the type.
  chooser.setOption(QFileDialog::DontConfirmOverwrite);
  chooser.StartAt(file_->text(), data_.m_strFolder);
  chooser.m_pfnTypeChange = [](int filterIndex, std::string& name) {
    name = CExportDlg::BrowseName(name, filterIndex - 1);
  };
  if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
    data_.TakeBrowsedFile(chooser.selectedFiles().first().toStdString());
  ShowFileAndUnits();
}

void ExportDialog::PickWindow() {
  // A box without a number is said but does not hold the pick up.
  TakeBoxes();
  // Closes without the data's Accept check, which belongs to OK alone.
  QDialog::done(CExportDlg::kPickWindow);
}
