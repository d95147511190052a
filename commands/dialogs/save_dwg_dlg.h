#pragma once

#include <functional>
#include <string>

#include "filers/file_kind.h"
#include "shell/modal_dialog.h"

// The save dialog of a drawing file: a DWG or DXF type, and for DXF a
// "Binary DXF" switch. A type chosen changes the name's extension; a name
// typed with the extension of a type chooses that type.
class CSaveDWGDlg : public CModalDialog {
 public:
  static constexpr int kDwgType = 1;
  static constexpr int kDxfType = 2;
  static constexpr const char* kFilter = "Drawing file 2000(*.dwg)|*.dwg|DXF file 2000(*.dxf)|*.dxf||";

  // In: the window title, the default extension and the proposed name.
  std::string m_strTitle = "Save drawing";
  std::string m_strDefExt;
  std::string m_strFileName;
  // In: the folder the dialog opens in, where a proposed name without a
  // folder lies; empty: the file dialog's own choice.
  std::string m_strFolder;
  // In: true for a name the writer refuses whatever the answer (an open
  // drawing's file): the dialog closes on it without asking whether to
  // replace it, and the writer says why. None: any name may be asked about.
  std::function<bool(const std::string&)> m_fnRefused;
  // In (the switch's first state, StartsBinary) and out.
  bool m_bBinaryDxf = false;
  // Out: the type chosen, 1-based.
  int m_nFilterIndex = kDwgType;
  // Out: the chosen path.
  std::string m_strPathName;

  bool BinaryEnabled() const { return m_nFilterIndex == kDxfType; }
  // The name (without its folder) with the extension of the type; a name
  // without extension gets one.
  static std::string NameForType(const std::string& name, int filterIndex);
  // The path with the extension of the type: kept when it has it, the
  // other drawing type's replaced, any other one kept with the type's
  // added. Empty for a path without a file name.
  static std::string PathForType(const std::string& path, int filterIndex);
  // The type the path's extension names (".dwg" or ".dxf", in any case);
  // the type given for any other extension or none.
  static int TypeOfPath(const std::string& path, int filterIndex);
  // The type a drawing of the kind is saved as when nothing else is chosen.
  static int TypeOfKind(FcFileKind kind);
  // Whether the "Binary DXF" switch starts on for a drawing of the kind.
  static bool StartsBinary(FcFileKind kind);
  // The kind of file the choice writes.
  FcFileKind ChosenKind() const;
};
