/*
 * Keeps a drawing's file name, the type chosen in the dialog and the file kind to be written in
 * agreement. The functions work on strings and numbers alone and touch no file.
 */
#include "commands/dialogs/save_dwg_dlg.h"

#include <filesystem>

#include "commands/dialogs/typed_extension.h"
#include "core/paths.h"
#include "database/object.h"

namespace {

// In the order of the types, from the first.
constexpr std::string_view kDrawingExtensions[] = {".dwg", ".dxf"};

}  // namespace

// Any extension is replaced here: "plan.v2" becomes "plan.dwg", where PathForType gives
// "plan.v2.dwg".
std::string CSaveDWGDlg::NameForType(const std::string& name, int filterIndex) {
  std::filesystem::path file = std::filesystem::path(name).filename();
  if (file.empty()) return {};
  file.replace_extension(filterIndex == kDwgType ? ".dwg" : ".dxf");
  return file.string();
}

std::string CSaveDWGDlg::PathForType(const std::string& path, int filterIndex) {
  if (PathFileName(path).empty()) return {};
  const std::string_view wanted = filterIndex == kDwgType ? ".dwg" : ".dxf";
  const std::string_view other = filterIndex == kDwgType ? ".dxf" : ".dwg";
  const std::string extension = PathExtension(path);
  if (EqualsNoCase(extension, wanted)) return path;
  // A name ending in a bare dot counts as having no extension, so "plan." becomes "plan.dwg" and
  // not "plan..dwg".
  if (EqualsNoCase(extension, other) || extension == ".") return PathWithoutExtension(path, wanted);
  return path + std::string(wanted);
}

int CSaveDWGDlg::TypeOfPath(const std::string& path, int filterIndex) {
  const std::optional<int> typed = TypedExtensionType(path, kDrawingExtensions);
  // The position in kDrawingExtensions is added to the first type, so the table's order must match
  // the type numbers.
  return typed ? kDwgType + *typed : filterIndex;
}

int CSaveDWGDlg::TypeOfKind(FcFileKind kind) {
  return kind == FcFileKind::kAsciiDxf || kind == FcFileKind::kBinaryDxf ? kDxfType : kDwgType;
}

// Text DXF is what other programs write and read first; binary only
// follows a drawing that came as binary DXF.
bool CSaveDWGDlg::StartsBinary(FcFileKind kind) { return kind == FcFileKind::kBinaryDxf; }

// The binary switch counts only for DXF; left on, it does not affect a DWG.
FcFileKind CSaveDWGDlg::ChosenKind() const {
  if (m_nFilterIndex == kDwgType) return FcFileKind::kDwg;
  return m_bBinaryDxf ? FcFileKind::kBinaryDxf : FcFileKind::kAsciiDxf;
}
