/*
 * Edits the drawing's text styles on private copies, so that nothing reaches the drawing before
 * Commit. Load makes the copies, ShowStyleAt moves one copy's values into the boxes, Apply writes
 * the boxes back into that copy, and Commit carries the copies into the table. CollectFonts has to
 * run before a style is shown, because ShowStyleAt looks for the style's big font in m_bigFonts
 * and shows none if it is not listed there. m_bModified and m_bTableChanged gather what has
 * changed for the caller.
 */
#include "commands/dialogs/text_style_dlg.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/real_box.h"
#include "commands/dialogs/table_lists.h"
#include "core/paths.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "fonts/fontconfig_faces.h"
#include "fonts/shape_info.h"
#include "fonts/truetype_registry.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"

namespace {

constexpr const char* kSameStyle = "There is the same style!\nPlease input other style name!";

// The kind ProbeFontFile gives the font file found along the search path;
// 0 when it is not found or is no shape font.
int ShxKind(const std::string& fileName, std::string& found) {
  // The probe runs after the search, so found can hold a path even when the result is 0; callers
  // look at the kind first.
  int kind = 0;
  if (fileName.empty() || !FindFileInPathList(ReadProgramSetting(&ProgramSettings::search_path), &found, fileName))
    return 0;
  return CShapeInfo::ProbeFontFile(found, nullptr, &kind) ? kind : 0;
}

bool ContainsNoCase(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::any_of(names, [name](const std::string& entry) { return EqualsNoCase(entry, name); });
}

// Commit later finds the drawing's record by the handle of the copy, so the copy has to keep it.
std::unique_ptr<FcTextStyle> CopyStyle(const FcTextStyle& style) {
  auto copy = std::make_unique<FcTextStyle>();
  copy->CopyFrom(style);
  return copy;
}

// Sets or clears a generation flag; true when it changed.
bool SetFlag(FcTextStyle& style, std::int16_t flag, bool on) {
  const bool was = (style.GetGenerationFlags() & flag) != 0;
  if (was == on) return false;
  // The bit operators work on int, hence the cast back. Other bits stay as they are: flags 6 with
  // flag 4 cleared give 2.
  style.SetGenerationFlags(static_cast<std::int16_t>(on ? style.GetGenerationFlags() | flag
                                                         : style.GetGenerationFlags() & ~flag));
  return true;
}

}  // namespace

std::string FindRegularShxFont(const std::string& fileName) {
  std::string found;
  return ShxKind(fileName, found) == CShapeInfo::kProbePrimary ? found : std::string();
}

std::string FindBigShxFont(const std::string& fileName) {
  std::string found;
  const int kind = ShxKind(fileName, found);
  // Any found kind but the primary one counts as a big font, so a given file answers to this
  // function or to FindRegularShxFont, not to both.
  return kind != 0 && kind != CShapeInfo::kProbePrimary ? found : std::string();
}

CTextStyleDlg::CTextStyleDlg() = default;
CTextStyleDlg::~CTextStyleDlg() = default;

void CTextStyleDlg::Load() {
  m_styles.clear();
  m_nCurrent = -1;
  m_bModified = false;
  m_bTableChanged = false;
  if (m_pGraph == nullptr) return;
  const FcTextStyleList& table = m_pGraph->GetTextStyleList();
  for (FcTextStyle* style : NamedTextStyles(table)) {
    // The index is taken before the copy is added, so it is the place the copy is about to get. If
    // the current style is a nameless shape file, it is not in this list and m_nCurrent stays -1.
    if (style == m_pGraph->GetCurrentTextStyle()) m_nCurrent = static_cast<int>(m_styles.size());
    m_styles.push_back(CopyStyle(*style));
  }
  // Without a current style the first one is shown. With no styles at all, index 0 lies past the
  // end and ShownStyle gives null.
  ShowStyleAt(m_nCurrent >= 0 ? m_nCurrent : 0);
}

void CTextStyleDlg::CollectFonts() {
  m_shxFonts.clear();
  m_bigFonts.clear();
  m_ttFaces.clear();
  {
    // The lock is held while the face list is walked and released at the end of this block, before
    // the slower search through the folders. Each face is listed by its first family name.
    std::lock_guard lock(FontEngineLock());
    for (const FaceLocation& face : InstalledFaces())
      if (!face.families.empty() && !ContainsNoCase(m_ttFaces, face.families.front()))
        m_ttFaces.push_back(face.families.front());
  }
  std::string folders = ReadProgramSetting(&ProgramSettings::search_path);
  std::replace(folders.begin(), folders.end(), ',', ';');
  // Commas and semicolons both separate folders. For "a,b" (size 3) the first round takes "a" and
  // sets start to 2, the second takes "b" and sets start to 4, which ends the loop. Two separators
  // in a row give an empty folder, which is skipped.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(';', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    std::vector<std::string> paths;
    FindFilesRecursive(folder, "*.shx", false, &paths);
    for (const std::string& path : paths) {
      int kind = 0;
      if (!CShapeInfo::ProbeFontFile(path, nullptr, &kind)) continue;
      std::vector<std::string>& list = kind == CShapeInfo::kProbePrimary ? m_shxFonts : m_bigFonts;
      // The lists hold file names without folders, so a font present in several folders appears
      // once.
      if (!ContainsNoCase(list, PathFileName(path))) list.push_back(PathFileName(path));
    }
  }
}

// Null when nothing can be shown; the members that use the style test for it before touching the
// boxes or the copy.
FcTextStyle* CTextStyleDlg::ShownStyle() const {
  return m_nStyle >= 0 && m_nStyle < static_cast<int>(m_styles.size()) ? m_styles[static_cast<std::size_t>(m_nStyle)].get()
                                                                         : nullptr;
}

std::string CTextStyleDlg::ShownName(const FcTextStyle& style) const { return DialogText(m_pGraph, style.GetName()); }

int CTextStyleDlg::FindStyle(std::string_view name) const {
  // Searches the working copies, not the drawing's table, so styles added or renamed in this
  // dialog count at once.
  for (std::size_t i = 0; i < m_styles.size(); ++i)
    if (SameTableName(m_pGraph, m_styles[i]->GetName(), name)) return static_cast<int>(i);
  return -1;
}

void CTextStyleDlg::ShowStyle(std::string_view name) {
  const int found = FindStyle(name.empty() ? std::string_view("standard") : name);
  // m_nCurrent stays a valid index while the dialog runs, since styles are added at the end and
  // none is taken out. When it is -1, the first style is shown.
  ShowStyleAt(found >= 0 ? found : std::max(m_nCurrent, 0));
}

void CTextStyleDlg::ShowStyleAt(int index) {
  m_nStyle = index;
  const FcTextStyle* style = ShownStyle();
  if (style == nullptr) return;
  const std::string fontFile = DiskPath(m_pGraph, style->GetFontFile());
  const std::string bigFontFile = DiskPath(m_pGraph, style->GetBigFontFile());
  // The big font box follows what is found on this machine, not what the style says: a regular SHX
  // font that is not found disables it too.
  m_bBigFontEnabled = !FindRegularShxFont(fontFile).empty();
  if (m_bBigFontEnabled) {
    m_strFont = fontFile;
    m_strBigFont = ContainsNoCase(m_bigFonts, bigFontFile) ? bigFontFile : std::string();
    // A tick set earlier stays on when moving between styles with regular SHX fonts, even if the
    // new style has no big font. Apply ignores the tick while no big font is named.
    m_bUseBigFont = m_bUseBigFont || !m_strBigFont.empty();
  } else {
    // A shape font this machine lacks is still the style's font: shown by
    // its name, it stays unless the user picks another.
    m_strFont = style->IsTrueType() ? style->GetFaceName() : fontFile;
    m_strBigFont.clear();
    m_bUseBigFont = false;
  }
  m_dHeight = style->GetFixedHeight();
  m_dWidthFactor = style->GetWidthFactor();
  m_dOblique = ShownDegrees(style->GetObliqueAngle());
  m_bUpsideDown = (style->GetGenerationFlags() & FcTextStyle::kUpsideDown) != 0;
  m_bBackward = (style->GetGenerationFlags() & FcTextStyle::kBackward) != 0;
}

std::string CTextStyleDlg::ProposedName() const {
  std::string name;
  // The empty name makes the first round run without a search. With "Style1" and "Style2" taken,
  // the rounds try 1 and 2, find both, and end with "Style3".
  for (int n = 1; name.empty() || FindStyle(name) >= 0; ++n) name = "Style" + std::to_string(n);
  return name;
}

std::string CTextStyleDlg::NewStyle(std::string_view shown) {
  if (shown.empty()) return "It is faiult to create new style!";
  // The duplicate test is on what the style keeps of the name.
  const std::string name = DrawingName(m_pGraph, shown);
  if (FindStyle(name) >= 0) return kSameStyle;
  // The new style starts from the defaults of FcTextStyle, not from the style shown. It gets its
  // record and handle in Commit.
  auto style = std::make_unique<FcTextStyle>();
  style->SetName(name);
  m_styles.push_back(std::move(style));
  m_bTableChanged = true;
  ShowStyleAt(static_cast<int>(m_styles.size()) - 1);
  return {};
}

std::string CTextStyleDlg::Rename(std::string_view shown) {
  FcTextStyle* style = ShownStyle();
  if (style == nullptr) return {};
  // Tested before the typed name is looked at, so this style is refused whatever was entered.
  if (EqualsNoCase(style->GetName(), "standard")) return "Can't rename \"standard\" style!";
  if (shown.empty()) return "The style name can't be empty!";
  // A name left as it was shown keeps its bytes.
  if (shown == ShownName(*style)) return {};
  const std::string name = DrawingName(m_pGraph, shown);
  // The search includes the style being renamed, which is why an unchanged name has to return
  // before this point.
  if (FindStyle(name) >= 0) return kSameStyle;
  style->SetName(name);
  m_bTableChanged = true;
  return {};
}

std::string CTextStyleDlg::CheckOblique() const {
  // The limit itself is allowed: 85 and -85 pass, 85.1 goes on to the next test.
  if (std::fabs(m_dOblique) <= kMaxOblique) return {};
  // An angle the style already had, from a file, is no choice of the
  // user's.
  const FcTextStyle* style = ShownStyle();
  // The exact comparison works because ShowStyleAt filled the box with the result of the same
  // ShownDegrees call.
  if (style != nullptr && m_dOblique == ShownDegrees(style->GetObliqueAngle())) return {};
  return "The oblique angle must lie between -85 and 85 degrees!";
}

void CTextStyleDlg::Apply() {
  FcTextStyle* style = ShownStyle();
  if (style == nullptr) return;
  const std::string font = m_strFont.empty() ? std::string(kDefaultFont) : m_strFont;
  // A shape font this machine lacks, left as shown, is no TrueType face:
  // the style keeps it.
  const std::string fontFile = DiskPath(m_pGraph, style->GetFontFile());
  const bool keepsMissingFont = !style->IsTrueType() && EqualsNoCase(font, fontFile);
  // The font name is tried as a regular SHX file first. A name not found so is taken as a TrueType
  // face, unless it is the style's own shape font.
  if (!FindRegularShxFont(font).empty()) {
    if (!EqualsNoCase(font, fontFile)) {
      style->SetFontFile(StoredPath(m_pGraph, font));
      m_bModified = true;
    }
    // A big font counts if the box is ticked, a name is given and its file is found. If one of
    // these fails, the big font the style had is removed.
    if (m_bUseBigFont && !m_strBigFont.empty() && !FindBigShxFont(m_strBigFont).empty()) {
      if (!EqualsNoCase(m_strBigFont, DiskPath(m_pGraph, style->GetBigFontFile()))) {
        style->SetBigFontFile(StoredPath(m_pGraph, m_strBigFont));
        m_bModified = true;
      }
    } else if (!style->GetBigFontFile().empty()) {
      // Dropping the big font changes how the style's text looks.
      style->SetBigFontFile("");
      m_bModified = true;
    }
  } else if (!keepsMissingFont && !EqualsNoCase(font, style->GetFaceName())) {
    style->SetTrueTypeFace(font);
    m_bModified = true;
  }
  // Zero is a valid height; a negative one leaves the style as it was. A typed -0 passes the test,
  // and fabs takes off its sign.
  if (m_dHeight >= 0.0 && m_dHeight != style->GetFixedHeight()) {
    style->SetFixedHeight(std::fabs(m_dHeight));
    m_bModified = true;
  }
  // Unlike the height, the width factor must be above zero; otherwise the old one stays.
  if (m_dWidthFactor > 0.0 && m_dWidthFactor != style->GetWidthFactor()) {
    style->SetWidthFactor(std::fabs(m_dWidthFactor));
    m_bModified = true;
  }
  // Compared in degrees as shown, so that an unchanged angle stays exact.
  if (CheckOblique().empty() && m_dOblique != ShownDegrees(style->GetObliqueAngle())) {
    // The style keeps radians: 15 degrees in the box become about 0.2618.
    style->SetObliqueAngle(m_dOblique * kRadiansPerDegree);
    m_bModified = true;
  }
  if (SetFlag(*style, FcTextStyle::kUpsideDown, m_bUpsideDown)) m_bModified = true;
  if (SetFlag(*style, FcTextStyle::kBackward, m_bBackward)) m_bModified = true;
}

std::string CTextStyleDlg::Commit() {
  if (m_pGraph == nullptr) return {};
  FcTextStyleList& table = m_pGraph->GetTextStyleList();
  for (const auto& copy : m_styles) {
    // A copy whose handle is 0, or whose record is no longer in the table, gets a new record. If
    // none can be made, that copy is skipped and the rest go on. Records without a copy, such as
    // shape files, are not touched.
    FcTextStyle* record = copy->GetHandle() != 0 ? table.FindByHandle(copy->GetHandle()) : nullptr;
    if (record == nullptr && (record = m_pGraph->NewTextStyle()) == nullptr) continue;
    const FcHandle handle = record->GetHandle();
    record->CopyFrom(*copy);
    // The handle is read before CopyFrom and put back after it, so the record keeps its own and
    // does not take on the copy's. Giving it to the copy as well lets a second Commit find this
    // record instead of adding another.
    record->SetHandle(handle);
    copy->SetHandle(handle);
  }
  const FcTextStyle* shown = ShownStyle();
  // This is the stored name, in the drawing's code page, not the text the dialog shows.
  return shown != nullptr ? shown->GetName() : std::string();
}
