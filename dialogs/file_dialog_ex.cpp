/*
 * Extends Qt's file dialog with a callback on type changes. The filter text becomes Qt name
 * filters, StartAt sets the folder and the name, and TypeChanged passes the name box's text
 * through the owner's function and back.
 */
#include "dialogs/file_dialog_ex.h"

#include <QLineEdit>

#include "dialogs/file_filters.h"
#include "dialogs/file_list_columns.h"
#include "platform/file_system.h"

QString BrowseStart(const QString& typed, const std::string& folder) {
  if (typed.isEmpty()) return QString::fromStdString(folder);
  return QString::fromStdString(TypedPathInFolder(typed.toStdString(), folder));
}

FileDialogEx::FileDialogEx(QWidget* parent, const std::string& filter, int filterIndex)
    : QFileDialog(parent), m_nFilterIndex(filterIndex) {
  // The name box is reached only in the dialog of our own drawing.
  setOption(QFileDialog::DontUseNativeDialog);
  setSizeGripEnabled(true);
  setNameFilters(NameFilters(filter));
  // The 1-based entry is turned into a list index; value() gives an empty string instead of
  // failing when it is out of range.
  selectNameFilter(nameFilters().value(filterIndex - 1));
  connect(this, &QFileDialog::filterSelected, this, &FileDialogEx::TypeChanged);
  ShowFileColumnsWhole(*this);
}

void FileDialogEx::StartAt(const QString& typed, const std::string& folder) {
  if (!folder.empty()) setDirectory(QString::fromStdString(folder));
  if (!typed.isEmpty()) selectFile(BrowseStart(typed, folder));
}

void FileDialogEx::TypeChanged(const QString& filter) {
  m_nFilterIndex = static_cast<int>(nameFilters().indexOf(filter)) + 1;
  if (!m_pfnTypeChange) return;
  // Looked up by the object name inside Qt's own dialog. If it is not found, the callback still
  // runs, with an empty name.
  auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  std::string name = box != nullptr ? box->text().toStdString() : std::string();
  m_pfnTypeChange(m_nFilterIndex, name);
  if (box != nullptr) box->setText(QString::fromStdString(name));
}
