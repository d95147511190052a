#include "dialogs/save_drawing_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLineEdit>

#include "commands/dialogs/save_dwg_dlg.h"

SaveDrawingDialog::SaveDrawingDialog(CSaveDWGDlg& data, QWidget* parent)
    : FileDialogEx(parent, CSaveDWGDlg::kFilter, data.m_nFilterIndex), data_(data) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setWindowTitle(QString::fromStdString(data_.m_strTitle));
  setDefaultSuffix(QString::fromStdString(data_.m_strDefExt));
  StartAt(QString::fromStdString(data_.m_strFileName), data_.m_strFolder);
  binary_ = new QCheckBox(QStringLiteral("Binary DXF"), this);
  binary_->setObjectName(QStringLiteral("binaryDxf"));
  binary_->setChecked(data_.m_bBinaryDxf);
  binary_->setEnabled(data_.BinaryEnabled());
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(binary_, grid->rowCount(), 0, 1, -1);
  m_pfnTypeChange = [this](int filterIndex, std::string& name) { TypeChanged(filterIndex, name); };
  if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) { NameTyped(*box, text); });
}

void SaveDrawingDialog::ShowType(int filterIndex) {
  data_.m_nFilterIndex = filterIndex == CSaveDWGDlg::kDxfType ? CSaveDWGDlg::kDxfType : CSaveDWGDlg::kDwgType;
  m_nFilterIndex = data_.m_nFilterIndex;
  binary_->setEnabled(data_.BinaryEnabled());
  setDefaultSuffix(data_.m_nFilterIndex == CSaveDWGDlg::kDwgType ? QStringLiteral("dwg") : QStringLiteral("dxf"));
}

void SaveDrawingDialog::TypeChanged(int filterIndex, std::string& name) {
  ShowType(filterIndex);
  name = CSaveDWGDlg::NameForType(name, data_.m_nFilterIndex);
}

void SaveDrawingDialog::NameTyped(QLineEdit& box, const QString& text) {
  // Waiting for OK to read the extension would leave the user no say in
  // the form of a DXF typed while the type still showed DWG.
  const int typed = CSaveDWGDlg::TypeOfPath(text.toStdString(), data_.m_nFilterIndex);
  if (typed == data_.m_nFilterIndex) return;
  ShowType(typed);
  const int cursor = box.cursorPosition();
  // Choosing the type's filter writes its extension over the name's, in
  // its own case; the name stays as typed.
  selectNameFilter(nameFilters().value(typed - 1));
  if (box.text() == text) return;
  box.setText(text);
  box.setCursorPosition(cursor);
}

void SaveDrawingDialog::accept() {
  // A name typed with a drawing type's extension says what the user wants
  // written, whichever type the list still shows; any other name gets the
  // type's extension. The name is put right before the dialog asks whether
  // to replace a file, so that the question is about the file written.
  if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); box != nullptr && !box->text().isEmpty()) {
    const std::string typed = box->text().toStdString();
    data_.m_nFilterIndex = CSaveDWGDlg::TypeOfPath(typed, data_.m_nFilterIndex);
    // The name typed picked out a file of that name in the list; unless
    // the box has the focus, as it has not after a click on Save, a new
    // text does not put it back, and the file picked out would be the one
    // asked about and written: a drawing in "notes.txt" for the
    // "notes.txt.dwg" shown.
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")))
      list->selectionModel()->clearSelection();
    box->setText(QString::fromStdString(CSaveDWGDlg::PathForType(typed, data_.m_nFilterIndex)));
  }
  const QStringList files = selectedFiles();
  data_.m_strPathName = files.isEmpty() ? std::string() : files.front().toStdString();
  data_.m_bBinaryDxf = binary_->isChecked();
  // A Yes the writer then refused would promise what does not happen.
  setOption(QFileDialog::DontConfirmOverwrite,
            !data_.m_strPathName.empty() && data_.m_fnRefused && data_.m_fnRefused(data_.m_strPathName));
  QFileDialog::accept();
}
