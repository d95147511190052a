#pragma once

#include <string>

#include "core/paths.h"
#include "platform/file_system.h"
#include "shell/modal_dialog.h"

// "Attribute Extraction": the form of the file, the template and output
// files, and how many objects the extraction reads. Select Object closes
// it so that the command can select; the command then runs it again.
class CAttExtDlg : public CModalDialog {
 public:
  static constexpr int kSelectObject = 1414;
  static constexpr int kCommaDelimited = 0;
  static constexpr int kSpaceDelimited = 1;

  std::string m_strOutputFile;
  std::string m_strTemplateFile;
  // The folder the dialog shows, of the proposed output and then of the
  // output chosen by browsing: a name typed in either box without a folder
  // lies there.
  std::string m_strFolder;
  int m_nFound = 0;
  int m_nFormat = kCommaDelimited;

  // The output chosen by browsing; its folder is then the one shown.
  void TakeBrowsedOutput(const std::string& path) {
    m_strOutputFile = path;
    if (const std::string folder = PathDirectory(path); !folder.empty()) m_strFolder = folder;
  }

  std::string CountText() const { return "Number found: " + std::to_string(m_nFound); }
  // After OK: the names typed without a folder become the paths in it.
  void PlaceTypedNames() {
    m_strOutputFile = TypedPathInFolder(m_strOutputFile, m_strFolder);
    m_strTemplateFile = TypedPathInFolder(m_strTemplateFile, m_strFolder);
  }
};
