/*
 * Keeps the attach box's name list, found path, saved path and path type consistent as the user
 * picks a name, a path type or a file. The list shows an optional new file followed by the
 * dictionary's image definitions, so list positions and definition positions differ by one while a
 * new file is present. InitDialog sets the starting state, the change handlers update it, and
 * Accept checks the scale and remembers the on-screen choices for the next box.
 */
#include "commands/dialogs/img_attach_dlg.h"

#include <atomic>

#include "commands/dialogs/dialog_text.h"
#include "core/paths.h"
#include "database/dictionary.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "entities/blocks/image_paths.h"
#include "entities/blocks/raster_image.h"

namespace {

// The on-screen choices of the last box that closed with OK, for the next
// one; the box is made on a command thread and closed on the window thread.
std::atomic<int> s_bLastImagePointOnScreen{1};
std::atomic<int> s_bLastImageScaleOnScreen{1};
std::atomic<int> s_bLastImageRotationOnScreen{0};

}  // namespace

int PathTypeOf(const std::string& savedPath) {
  // Only a leading "./" or "../", with either slash, counts as relative. "a.bmp" has no path,
  // while "pics/a.bmp" and "C:a.bmp" contain a separator or colon and count as full.
  if (savedPath.starts_with("./") || savedPath.starts_with(".\\") || savedPath.starts_with("../") ||
      savedPath.starts_with("..\\")) {
    return CImgAttachDlg::kRelativePath;
  }
  if (savedPath.find_first_of("/\\:") == std::string::npos) return CImgAttachDlg::kNoPath;
  return CImgAttachDlg::kFullPath;
}

CImgAttachDlg::CImgAttachDlg()
    : m_bPointOnScreen(s_bLastImagePointOnScreen.load()),
      m_bScaleOnScreen(s_bLastImageScaleOnScreen.load()),
      m_bRotationOnScreen(s_bLastImageRotationOnScreen.load()) {}

// Entries of other classes are skipped by the same test as in BuildNames, in the same order.
// ChosenDefinition relies on this to go from a list position to a definition.
std::vector<FcRasterImageDef*> CImgAttachDlg::Definitions() const {
  std::vector<FcRasterImageDef*> definitions;
  if (m_pImageDict == nullptr) return definitions;
  for (int i = 0; i < m_pImageDict->GetEntryCount(); ++i) {
    if (auto* definition = dynamic_cast<FcRasterImageDef*>(m_pImageDict->GetEntry(i).object)) {
      definitions.push_back(definition);
    }
  }
  return definitions;
}

void CImgAttachDlg::BuildNames() {
  names_.clear();
  if (!m_strNewFile.empty()) names_.push_back(PathFileTitle(m_strNewFile));
  if (m_pImageDict == nullptr) return;
  for (int i = 0; i < m_pImageDict->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = m_pImageDict->GetEntry(i);
    if (dynamic_cast<FcRasterImageDef*>(entry.object) != nullptr) names_.push_back(DialogText(m_pGraph, entry.name));
  }
}

FcRasterImageDef* CImgAttachDlg::ChosenDefinition() const {
  // A new file takes list position 0 and shifts the definitions by one. With a new file, entry 2
  // is definition 1, and entry 0 becomes -1 and gives null.
  const int index = m_nNameIndex - (m_strNewFile.empty() ? 0 : 1);
  const std::vector<FcRasterImageDef*> definitions = Definitions();
  if (index < 0 || index >= static_cast<int>(definitions.size())) return nullptr;
  return definitions[static_cast<std::size_t>(index)];
}

// The result counts definitions only, so it serves as a list index just when there is no new file.
// Both callers that store it in m_nNameIndex make sure of that first.
int CImgAttachDlg::IndexOfFoundPath(const std::string& path) const {
  const std::vector<FcRasterImageDef*> definitions = Definitions();
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    if (EqualsNoCase(definitions[i]->GetResolvedPath(), path)) return static_cast<int>(i);
  }
  return -1;
}

void CImgAttachDlg::InitDialog() {
  m_nNameIndex = 0;
  BuildNames();
  if (m_strNewFile.empty()) {
    const int index = IndexOfFoundPath(m_strFoundPath);
    if (index >= 0) {
      m_nNameIndex = index;
      m_strSavedPath = DiskPath(m_pGraph, Definitions()[static_cast<std::size_t>(index)]->GetFilePath());
    }
  }
  // A new file starts with its full path; a definition shows the type its saved path already has.
  m_nPathType = m_strNewFile.empty() ? PathTypeOf(m_strSavedPath) : kFullPath;
}

void CImgAttachDlg::ChangeName(int index) {
  m_nNameIndex = index;
  if (ChoosesNewFile()) {
    m_strFoundPath = m_strNewFile;
    m_strSavedPath = m_strNewFile;
    m_nPathType = kFullPath;
    return;
  }
  const FcRasterImageDef* definition = ChosenDefinition();
  // An index outside the list leaves the paths and the path type as they were.
  if (definition == nullptr) return;
  m_strFoundPath = definition->GetResolvedPath();
  m_strSavedPath = DiskPath(m_pGraph, definition->GetFilePath());
  m_nPathType = PathTypeOf(m_strSavedPath);
}

std::string CImgAttachDlg::ChangePathType(int type) {
  const int previous = m_nPathType;
  m_nPathType = type;
  switch (type) {
    case kFullPath:
      m_strSavedPath = m_strFoundPath;
      return {};
    case kRelativePath: {
      // The list shows the type the saved path still has.
      if (m_strDrawingFolder.empty()) {
        // Without a drawing folder nothing can be made relative, so the earlier choice is put back
        // and the saved path stays. When there is a folder but no relative path results, the
        // choice falls back to the full path instead.
        m_nPathType = previous;
        return kNoRelativePath;
      }
      const std::string relative = RelativeImagePath(m_strDrawingFolder, m_strFoundPath);
      if (relative.empty()) {
        m_nPathType = kFullPath;
        m_strSavedPath = m_strFoundPath;
        return kNoRelativePath;
      }
      m_strSavedPath = relative;
      return {};
    }
    case kNoPath:
      // Derived from the found path, not the saved one, so switching between types loses nothing.
      m_strSavedPath = PathFileName(m_strFoundPath);
      return {};
    default:
      return {};
  }
}

std::string CImgAttachDlg::TakeBrowsedFile(const std::string& path) {
  const std::vector<FcRasterImageDef*> definitions = Definitions();
  const std::string title = PathFileTitle(path);
  const FcRasterImageDef* same = nullptr;
  // Searched from the end, so of several definitions whose saved files share the title, the last
  // one is compared.
  for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
    if (EqualsNoCase(PathFileTitle(DiskPath(m_pGraph, (*it)->GetFilePath())), title)) {
      same = *it;
      break;
    }
  }
  // The same title with a different found path means another file. This returns before any member
  // is changed, so the box stays as it was.
  if (same != nullptr && !EqualsNoCase(same->GetResolvedPath(), path)) return kSameName;
  // Browsing to a file the drawing already has selects its definition and drops any new file,
  // which also removes the shift in the list.
  m_strNewFile = same != nullptr ? std::string() : path;
  m_strFoundPath = path;
  m_strSavedPath = same != nullptr ? DiskPath(m_pGraph, same->GetFilePath()) : path;
  m_nNameIndex = 0;
  // Rebuilt after m_strNewFile is set, because that decides whether the list starts with a new
  // file. The index found next is then valid in this list.
  BuildNames();
  if (same != nullptr) m_nNameIndex = IndexOfFoundPath(path);
  m_nPathType = m_strNewFile.empty() ? PathTypeOf(m_strSavedPath) : kFullPath;
  return {};
}

std::string CImgAttachDlg::Accept() {
  // Written as a negation so that NaN is refused along with zero and negative scales. The refusal
  // comes before the stores, so only an accepted box changes the defaults the constructor reads.
  if (!(m_dScale > 0.0)) return kScaleNotPositive;
  s_bLastImagePointOnScreen = m_bPointOnScreen;
  s_bLastImageScaleOnScreen = m_bScaleOnScreen;
  s_bLastImageRotationOnScreen = m_bRotationOnScreen;
  return {};
}
