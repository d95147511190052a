#pragma once

#include <QFileDialog>
#include <functional>
#include <string>

// Where a file dialog opened beside a name box starts: at the typed name in
// the folder the box's dialog shows, or in that folder for an empty box.
QString BrowseStart(const QString& typed, const std::string& folder);

// A plain open or save dialog that lets its owner adjust the typed name
// whenever the user picks another file type: the owner's function gets the
// type chosen and the name as the name box holds it, and the box then shows
// the name as the function left it.
class FileDialogEx : public QFileDialog {
 public:
  // The type (1-based filter entry) and the name to change.
  using TypeChange = std::function<void(int filterIndex, std::string& name)>;

  // The filter text has the form "Name(*.a)|*.a|...||"; the entry given
  // (1-based) is selected first.
  FileDialogEx(QWidget* parent, const std::string& filter, int filterIndex);

  // Opens at the name typed in the owner's box, in the folder the owner
  // shows (BrowseStart).
  void StartAt(const QString& typed, const std::string& folder);

  // The filter entry selected last, 1-based.
  int m_nFilterIndex;
  // Empty by default: the name stays as typed.
  TypeChange m_pfnTypeChange;

 private:
  void TypeChanged(const QString& filter);
};
