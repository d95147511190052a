#include <atomic>

#include "core/code_pages.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/extended_data.h"
#include "database/font_lookups.h"
#include "database/graph.h"
#include "database/name_cut.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "fonts/truetype_outline.h"
#include "fonts/truetype_registry.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"

namespace {

// The character set of a style outside any drawing.
constexpr int kDefaultCharset = 1;
// The height at which "A" is measured for the TrueType scale.
constexpr double kMeasureHeight = 100.0;
constexpr int kMeasuredLetter = 65;

// A font name as the font search tries it: ".shx" stands in for a missing
// extension, and a path written on Windows gets slashes.
std::string WithShxDefault(std::string_view fileName) {
  std::string path = WithSlashSeparators(fileName);
  if (PathExtension(path).empty()) path += ".shx";
  return path;
}

FcGraph* GraphOf(const FcTextStyle& style) {
  const auto* list = dynamic_cast<const FcTextStyleList*>(style.GetOwner());
  return list != nullptr ? list->GetGraph() : nullptr;
}

// The file as named, found along the folders (";" or "," between them),
// or its name alone found along the search path. Empty when not found.
std::string FindFont(const std::string& path, const std::string& folders) {
  std::string found;
  if (!folders.empty() && FindFileInPathList(folders, &found, path)) return found;
  if (FileExists(path)) return path;
  if (FindFileInPathList(ReadProgramSetting(&ProgramSettings::search_path), &found, PathFileName(path))) return found;
  return {};
}

// Which face of a font collection a style uses is kept in its extended
// data of this application.
constexpr std::string_view kFaceApplication = "ACAD";
constexpr int kFaceGroup = 1000;
constexpr int kFaceFlagsGroup = 1071;

bool IsCollection(const std::string& fileName) { return EqualsNoCase(PathExtension(fileName), ".ttc"); }

// The face named in the style's extended data, or empty.
std::string StoredFace(const FcTextStyle& style) {
  const FcExtendData* block = style.GetXdata().FindByAppName(kFaceApplication);
  for (const FcResBuf* item = block != nullptr ? block->head : nullptr; item != nullptr; item = item->next) {
    if (item->type == kFaceGroup) return item->text != nullptr ? item->text : "";
  }
  return {};
}

// The searches every style of every drawing has made.
std::atomic<std::uint64_t> searches{0};

// The program's default text font (a shape font or a TrueType file) in
// place of a missing font; without one the style draws the system's face.
void UseDefaultTextFont(const std::string& file, FoundFont& found) {
  if (file.empty()) return;
  int kind = 0;
  if (CShapeInfo::ProbeFontFile(file, nullptr, &kind) && kind != CShapeInfo::kProbeBigFont) {
    found.font.Load(file, nullptr);
    return;
  }
  // The big font stays: it is the drawing's, and serves again once the
  // style gets a shape font.
  FindTrueTypeFaceByFile(file, &found.face, 1);
}

// The primary font the key names, looked for on the disk and through
// fontconfig: a shape font loads; a TrueType file gives its face. A font
// that cannot be found keeps its name, so that the drawing is saved as it
// came, and draws with a font that is there.
FoundFont SearchFont(const FcGraph* graph, const FontLookupKey& key) {
  const std::string& named = key.named;
  const std::string onDisk = DiskPath(graph, named);
  const std::string path = WithShxDefault(onDisk);
  const std::string found = named.empty() ? std::string() : FindFont(path, key.folders);
  FoundFont result;
  int kind = 0;
  if (!found.empty() && CShapeInfo::ProbeFontFile(found, nullptr, &kind) && kind != CShapeInfo::kProbeBigFont) {
    result.fileName = CutName(StoredPath(graph, PathFileName(found)), FcTextStyle::kMaxName, key.codePage);
    result.font.Load(found, nullptr);
    return result;
  }
  if (!named.empty() && FindTrueTypeFaceByFile(onDisk, &result.face, 1) != 0) {
    const std::string stored = DiskPath(graph, key.storedFace);
    std::string second;
    if (IsCollection(onDisk) && !stored.empty() && !EqualsNoCase(stored, result.face) &&
        FindTrueTypeFaceByFile(onDisk, &second, 2) != 0 && EqualsNoCase(second, stored))
      result.face = second;
    result.fileName = CutName(named, FcTextStyle::kMaxName, key.codePage);
    result.trueTypeFile = true;
    return result;
  }
  result.fileName = CutName(named.empty() ? std::string(kDefaultShxFontName) : StoredPath(graph, PathFileName(path)),
                            FcTextStyle::kMaxName, key.codePage);
  if (IsTrueTypeFileName(named)) {
    result.face = DefaultTrueTypeFamily();
    result.trueTypeFile = true;
    return result;
  }
  const std::string fallback = FindFont(std::string(kDefaultShxFontName), key.folders);
  if (!fallback.empty()) {
    result.font.Load(fallback, nullptr);
    return result;
  }
  UseDefaultTextFont(key.defaultFont, result);
  return result;
}

// The big font the key names, found as named or along the search path. A
// name not found is kept, like a missing primary font, so that the drawing
// keeps it; a file that is no big font is no name at all.
FoundFont SearchBigFont(const FcGraph* graph, const FontLookupKey& key) {
  const std::string path = WithShxDefault(DiskPath(graph, key.named));
  std::string found;
  FoundFont result;
  if (FileExists(path)) {
    found = path;
  } else if (!FindFileInPathList(key.folders, &found, PathFileName(path))) {
    result.fileName = CutName(StoredPath(graph, PathFileName(path)), FcTextStyle::kMaxName, key.codePage);
    return result;
  }
  int kind = 0;
  if (!CShapeInfo::ProbeFontFile(found, nullptr, &kind) || kind == CShapeInfo::kProbePrimary) return result;
  result.fileName = CutName(StoredPath(graph, PathFileName(found)), FcTextStyle::kMaxName, key.codePage);
  result.font.Load(found, nullptr);
  return result;
}

}  // namespace

int FcTextStyle::Charset() const {
  const FcGraph* graph = GraphOf(*this);
  return graph != nullptr ? CodePageToCharset(graph->GetSysVars().dwgcodepage) : kDefaultCharset;
}

void FcTextStyle::MeasureTrueTypeScale() {
  TrueTypeGlyphMetrics metrics;
  GetTrueTypeOutline(false, kMeasuredLetter, faceName_, kMeasureHeight, false, false, false, Charset(), &metrics, nullptr);
  // A face without an "A" keeps the scale it had.
  if (metrics.glyphOrigin.y > 0.0) trueTypeScale_ = kMeasureHeight / metrics.glyphOrigin.y;
}

void FcTextStyle::BecomeTrueType(std::string_view faceName) {
  faceName_ = CutName(faceName, kMaxFaceName, kUtf8CodePage);
  bigFontFile_.clear();
  font_.Clear(CShapeInfo::kPrimaryPart);
  bigFont_.Clear(CShapeInfo::kBigFontPart);
  MeasureTrueTypeScale();
}

void FcTextStyle::SetFontFile(std::string_view fileName) { TakeFontFile(fileName, Lookups::kForget); }

void FcTextStyle::TakeFontFile(std::string_view fileName, Lookups lookups) {
  // No file has a longer name than the style keeps, and the font folders
  // and the font registry searched with megabytes of one took minutes.
  fileName = WholeCharactersWithin(fileName, kMaxName, RecordNamesCodePage(*this));
  if (!fontFile_.empty() && EqualsNoCase(fileName, fontFile_)) return;
  const FoundFont found = LookUp(CShapeInfo::kPrimaryPart, fileName, lookups);
  fontFile_ = found.fileName;
  font_ = found.font;
  if (found.trueTypeFile) {
    BecomeTrueType(found.face);
    return;
  }
  faceName_ = CutName(found.face, kMaxFaceName, kUtf8CodePage);
  if (!faceName_.empty()) MeasureTrueTypeScale();
}

void FcTextStyle::SetBigFontFile(std::string_view fileName) { TakeBigFontFile(fileName, Lookups::kForget); }

void FcTextStyle::TakeBigFontFile(std::string_view fileName, Lookups lookups) {
  fileName = WholeCharactersWithin(fileName, kMaxName, RecordNamesCodePage(*this));
  bigFont_.Clear(CShapeInfo::kBigFontPart);
  if (fileName.empty()) {
    bigFontFile_.clear();
    return;
  }
  const FoundFont found = LookUp(CShapeInfo::kBigFontPart, fileName, lookups);
  bigFontFile_ = found.fileName;
  bigFont_ = found.font;
}

FoundFont FcTextStyle::LookUp(int part, std::string_view fileName, Lookups lookups) const {
  const FcGraph* graph = GraphOf(*this);
  FontLookupKey key;
  key.part = part;
  key.named = std::string(fileName);
  key.codePage = RecordNamesCodePage(*this);
  key.folders = ReadProgramSetting(&ProgramSettings::search_path);
  if (part == CShapeInfo::kPrimaryPart) {
    if (graph != nullptr && !graph->GetSysVars().dwgprefix.str().empty())
      key.folders = graph->GetSysVars().dwgprefix.str() + ";" + key.folders;
    key.storedFace = StoredFace(*this);
    key.defaultFont = ReadProgramSetting(&ProgramSettings::default_text_font_file);
  }
  const auto search = [&] {
    searches.fetch_add(1, std::memory_order_relaxed);
    return part == CShapeInfo::kPrimaryPart ? SearchFont(graph, key) : SearchBigFont(graph, key);
  };
  const auto* table = dynamic_cast<const FcTextStyleList*>(GetOwner());
  if (table == nullptr) return search();
  // A style of the drawing that takes another font may take one just put
  // where fonts are looked for, and the drawing's texts then look again
  // too; the switches of a text's work copy keep what the drawing found.
  if (lookups == Lookups::kForget && !workCopy_) table->GetFontLookups().Forget();
  return table->GetFontLookups().Find(key, search);
}

std::uint64_t FontSearchCount() { return searches.load(std::memory_order_relaxed); }

void FcTextStyle::SetTrueTypeFace(std::string_view faceName) {
  const std::string face(faceName);
  std::string file;
  if (EqualsNoCase(face, faceName_) || FindTrueTypeFontFile(face, &file) == 0) return;
  FcGraph* graph = GraphOf(*this);
  if (graph != nullptr && IsCollection(file)) {
    FcAppID* application = graph->GetAppIdList().FindByName(kFaceApplication);
    if (application == nullptr) application = graph->AddAppId(kFaceApplication);
    if (FcExtendData* block = GetXdata().GetForApp(application))
      block->SetChain(BuildResBufList(kFaceGroup, StoredPath(graph, face).c_str(), kFaceFlagsGroup, 0, 0));
  }
  fontFile_ = CutName(StoredPath(graph, file), kMaxName, RecordNamesCodePage(*this));
  BecomeTrueType(face);
}

void FcTextStyle::UseTrueTypeFace(std::string_view faceName) {
  if (faceName == faceName_) return;
  // The font file no longer names what the style draws with: naming it
  // again must load it, not find it already there.
  fontFile_.clear();
  BecomeTrueType(faceName);
}
