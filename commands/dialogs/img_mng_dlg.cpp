/*
 * Lists, reloads, unloads, repaths and detaches the raster image definitions of a working image
 * dictionary, and describes one image file in detail. Rows builds the list; a row's entry number
 * goes to SelectRow, which fills the selection and the found path, and the buttons act on that
 * selection, so a row must be selected first. Use counts come from the drawing, not from the
 * working dictionary. The details box stands apart: Fill derives its texts and preview from the
 * found path it holds at that moment.
 */
#include "commands/dialogs/img_mng_dlg.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "commands/dialogs/dialog_text.h"
#include "core/code_pages.h"
#include "core/paths.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "entities/blocks/raster_image.h"
#include "platform/file_system.h"

namespace {

bool IsBmpPath(const std::string& path) { return EqualsNoCase(PathExtension(path), ".bmp"); }

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The file's time as the file system keeps it, not turned to local time.
std::string FormatFileDate(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  // Only month and day are padded, so a time of nine hours, five minutes and seven seconds reads
  // "9:5:7". The tm fields count years from 1900 and months from 0, hence the two additions.
  std::snprintf(text, sizeof text, "%d-%02d-%02d %d:%d:%d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// Size and date of the file; blanks when it is missing.
void FileSizeAndDate(const std::string& path, bool details, std::string& size, std::string& date) {
  std::chrono::system_clock::time_point time;
  std::uint64_t bytes = 0;
  if (path.empty() || !GetFileTimeAndSize(path, &time, &bytes)) {
    size.clear();
    date.clear();
    return;
  }
  size = FormatImageFileSize(bytes, details);
  date = FormatFileDate(time);
}

// Loads the definition to learn where its file is, keeping an unloaded
// one unloaded.
void LoadForListing(FcRasterImageDef& definition, const FcGraph* graph) {
  if (definition.IsImageLoaded()) return;
  definition.Load(graph);
  // A flag of 0 means the user wants the picture out of memory, so it was needed only for this
  // look-up.
  if (definition.GetLoaded() == 0) definition.UnloadImage();
}

}  // namespace

std::string FormatImageFileSize(std::uint64_t size, bool details) {
  // Both limits belong to the smaller unit: 1024 gives "1024bytes", 1025 gives "1.0K" or "1.00Kb",
  // and 1048576 still gives "1024.0K".
  if (size <= 1024) return std::to_string(size) + "bytes";
  const double bytes = static_cast<double>(size);
  if (size <= 1048576) return Format(details ? "%-.2fKb" : "%-.1fK", bytes / 1024.0);
  return Format(details ? "%-.2fMb" : "%-.1fM", bytes / 1048576.0);
}

int CImgMngDlg::ReferenceCount(const FcRasterImageDef& definition) const {
  if (m_pGraph == nullptr) return 0;
  // The definition is looked up by handle because the working dictionary may hold another object
  // than the drawing does. One the drawing lacks counts as unused and can be detached.
  const FcRasterImageDef* inDrawing = FindImageDef(*m_pGraph, definition.GetHandle());
  return inDrawing != nullptr ? inDrawing->GetReactors().GetCount() : 0;
}

std::vector<ImageRow> CImgMngDlg::Rows() {
  std::vector<ImageRow> rows;
  if (m_pImageDict == nullptr) return rows;
  for (int i = 0; i < m_pImageDict->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = m_pImageDict->GetEntry(i);
    auto* definition = dynamic_cast<FcRasterImageDef*>(entry.object);
    if (definition == nullptr) continue;
    LoadForListing(*definition, m_pGraph);
    ImageRow row;
    // The entry index is kept because entries that are no image definitions are skipped: if entry
    // 0 is such a one, the first row carries entry 1.
    row.entry = i;
    row.name = DialogText(m_pGraph, entry.name);
    if (ReferenceCount(*definition) == 0) {
      row.status = "Unreferenced";
    } else {
      row.status = definition->GetLoaded() != 0 && definition->IsImageLoaded() ? "Loaded" : "Unloaded";
    }
    const std::string& found = definition->GetResolvedPath();
    FileSizeAndDate(found, false, row.size, row.date);
    row.type = IsBmpPath(found) ? "BMP" : "JPG";
    row.savedPath = DiskPath(m_pGraph, definition->GetFilePath());
    rows.push_back(row);
  }
  return rows;
}

FcRasterImageDef* CImgMngDlg::SelectedDefinition() const {
  // The selection is a dictionary index, not a position in the list. It is checked on each call,
  // and an entry of another type also answers null.
  if (m_pImageDict == nullptr || m_nSelectedRow < 0 || m_nSelectedRow >= m_pImageDict->GetEntryCount()) {
    return nullptr;
  }
  return dynamic_cast<FcRasterImageDef*>(m_pImageDict->GetEntry(m_nSelectedRow).object);
}

void CImgMngDlg::SelectRow(int entry) {
  m_nSelectedRow = entry;
  const FcRasterImageDef* definition = SelectedDefinition();
  if (definition == nullptr) m_nSelectedRow = -1;
  m_strFoundPath = definition != nullptr && definition->IsImageLoaded() ? definition->GetResolvedPath() : "";
  m_bModified = true;
}

bool CImgMngDlg::CanDetach() const {
  const FcRasterImageDef* definition = SelectedDefinition();
  return definition != nullptr && ReferenceCount(*definition) == 0;
}

void CImgMngDlg::Detach() {
  if (!CanDetach()) return;
  // Later entries move down by one, so entry numbers in rows built earlier no longer fit, and the
  // selection is dropped.
  m_pImageDict->RemoveAt(m_nSelectedRow);
  m_nSelectedRow = -1;
  m_strFoundPath.clear();
  m_bModified = true;
}

void CImgMngDlg::Reload() {
  FcRasterImageDef* definition = SelectedDefinition();
  if (definition == nullptr) return;
  // With the flag up, the next Rows call keeps the picture instead of letting it go. A definition
  // without a path does not get the flag.
  definition->SetLoaded(!definition->GetFilePath().empty());
  definition->Load(m_pGraph);
  m_bModified = true;
}

void CImgMngDlg::Unload() {
  FcRasterImageDef* definition = SelectedDefinition();
  if (definition == nullptr) return;
  definition->UnloadImage();
  // Without clearing the flag, the next Rows call would load the picture again and keep it.
  definition->SetLoaded(false);
  m_bModified = true;
}

std::string CImgMngDlg::SavePath() {
  FcRasterImageDef* definition = SelectedDefinition();
  if (definition == nullptr || EqualsNoCase(m_strFoundPath, DiskPath(m_pGraph, definition->GetFilePath()))) return {};
  // A path the definition cannot hold whole would name another file.
  const std::string stored = StoredPath(m_pGraph, m_strFoundPath);
  if (stored.size() > FcRasterImageDef::kMaxPath) return kCannotLoad;
  const int codePage = m_pGraph != nullptr ? m_pGraph->GetNamesCodePage() : kUtf8CodePage;
  // Copied before the path is replaced, so that a failed load can put it back.
  const std::string old = definition->GetFilePath();
  definition->SetFilePath(stored, codePage);
  const bool loaded = definition->Load(m_pGraph);
  if (!loaded) {
    definition->SetFilePath(old, codePage);
    definition->Load(m_pGraph);
  }
  // Loading was needed to test the path, on success and after going back alike; a definition kept
  // unloaded gives its picture up again.
  if (definition->GetLoaded() == 0) definition->UnloadImage();
  if (!loaded) return kCannotLoad;
  m_bModified = true;
  return {};
}

void CImgDetailDlg::Fill() {
  CDib& picture = m_dibPicture;
  picture.Free();
  m_strFileType = IsBmpPath(m_strFoundPath) ? "Bitmap file" : "JPEG file";
  if (!ReadImagePicture(m_strFoundPath, picture).read) picture.Free();
  // Taken before the conversion below, which may empty the picture; the size texts then still
  // describe the file.
  const int width = picture.GetWidth();
  const int height = picture.GetHeight();
  m_strPixelWidth = std::to_string(width);
  m_strPixelHeight = std::to_string(height);
  FileSizeAndDate(m_strFoundPath, true, m_strFileSize, m_strFileDate);
  if (!picture.IsEmpty() && !picture.ConvertBitCount(24)) picture.Free();
  if (width <= 0 || height <= 0) {
    m_strDefaultSize.clear();
    return;
  }
  // The longer side becomes one drawing unit: 800 by 400 pixels gives "1.00 x 0.50 drawing units",
  // 400 by 800 gives "0.50 x 1.00 drawing units".
  const double w = width >= height ? 1.0 : static_cast<double>(width) / height;
  const double h = width >= height ? static_cast<double>(height) / width : 1.0;
  m_strDefaultSize = Format("%-.2f", w) + " x " + Format("%-.2f", h) + " drawing units";
}
