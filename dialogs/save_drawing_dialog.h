#pragma once

#include "dialogs/file_dialog_ex.h"

class CSaveDWGDlg;
class QCheckBox;
class QLineEdit;

// The save dialog of a drawing file, showing and filling a CSaveDWGDlg:
// DWG or DXF, with a "Binary DXF" switch that only DXF enables; changing
// the type changes the typed name's extension, and a name typed with the
// extension of a type shows that type at once. On OK a name typed with the
// extension of a type takes that type, any other the type's extension.
class SaveDrawingDialog : public FileDialogEx {
 public:
  SaveDrawingDialog(CSaveDWGDlg& data, QWidget* parent);

  void accept() override;

 private:
  void ShowType(int filterIndex);
  void TypeChanged(int filterIndex, std::string& name);
  void NameTyped(QLineEdit& box, const QString& text);

  CSaveDWGDlg& data_;
  QCheckBox* binary_;
};
