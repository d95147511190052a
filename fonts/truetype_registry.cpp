#include "fonts/truetype_registry.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/paths.h"
#include "fonts/fontconfig_faces.h"

namespace {

int FaceNumberOf(const FaceLocation& face) { return face.index == 0 ? 1 : 2; }

thread_local std::size_t facesLookedAt = 0;

// A font file name as FontNameEquals compares it: ASCII letters in either
// case are the same.
std::string FoldedFileName(const std::string& path) {
  std::string name = PathFileName(path);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The installed faces by their file's folded name, each file's faces in
// face order. Every text style of every drawing opened asks for its file:
// comparing the name with each installed face's path, split anew each
// time, cost more than the rest of reading the styles.
const std::unordered_map<std::string, std::vector<const FaceLocation*>>& FacesByFileName() {
  static const auto index = [] {
    std::unordered_map<std::string, std::vector<const FaceLocation*>> faces;
    for (const FaceLocation& face : InstalledFaces()) faces[FoldedFileName(face.path)].push_back(&face);
    return faces;
  }();
  return index;
}

// The faces of the file (by name without directory), in face order.
std::vector<const FaceLocation*> FacesOfFile(const std::string& fileName) {
  const auto& index = FacesByFileName();
  const auto found = index.find(FoldedFileName(fileName));
  if (found == index.end()) return {};
  facesLookedAt += found->second.size();
  return found->second;
}

// Font files that drawings name most often, by title, and the family each
// holds; fontconfig leads the family to a face with the same widths.
struct KnownFontFile {
  const char* title;
  const char* family;
};

constexpr KnownFontFile kKnownFontFiles[] = {
    {"arial", "Arial"},           {"arialbd", "Arial"},           {"ariali", "Arial"},
    {"arialbi", "Arial"},         {"times", "Times New Roman"},   {"timesbd", "Times New Roman"},
    {"timesi", "Times New Roman"}, {"timesbi", "Times New Roman"}, {"cour", "Courier New"},
    {"courbd", "Courier New"},    {"couri", "Courier New"},       {"courbi", "Courier New"},
};

// The family a missing font file stands for: a known file's family, else
// its title taken as a face name.
std::string FamilyOfFileTitle(const std::string& title) {
  for (const KnownFontFile& known : kKnownFontFiles) {
    if (FontNameEquals(title, known.title)) return known.family;
  }
  return title;
}

// Text whose font is missing keeps a face of plain, even widths.
constexpr const char* kFallbackFamily = "DejaVu Sans";

}  // namespace

int FindTrueTypeFontFile(const std::string& faceName, std::string* file) {
  std::lock_guard<std::mutex> lock(FontEngineLock());
  FaceLocation face;
  if (faceName.empty() || !MatchFace(faceName, false, false, &face) || !MatchesFamilyOrAlias(faceName, face)) return 0;
  if (file != nullptr) *file = PathFileName(face.path);
  return FaceNumberOf(face);
}

int FindTrueTypeFaceByFile(const std::string& fileName, std::string* face, int faceNumber) {
  if (fileName.empty()) return 0;
  std::vector<const FaceLocation*> faces;
  {
    std::lock_guard<std::mutex> lock(FontEngineLock());
    faces = FacesOfFile(fileName);
    if (faces.empty()) faces = FacesOfFile(PathWithoutExtension(fileName, ".ttc"));
  }
  if (faces.empty()) {
    std::string file;
    const std::string title = PathFileTitle(fileName);
    if (title.empty() || FindTrueTypeFontFile(FamilyOfFileTitle(title), &file) == 0) return 0;
    std::lock_guard<std::mutex> lock(FontEngineLock());
    faces = FacesOfFile(file);
    if (faces.empty()) return 0;
  }
  const FaceLocation* chosen = faceNumber > 1 && faces.size() > 1 ? faces[1] : faces[0];
  if (chosen->families.empty()) return 0;
  if (face != nullptr) *face = chosen->families.front();
  return 1;
}

std::string DefaultTrueTypeFamily() {
  std::lock_guard<std::mutex> lock(FontEngineLock());
  FaceLocation face;
  if (MatchFace(kFallbackFamily, false, false, &face) && MatchesFamilyOrAlias(kFallbackFamily, face))
    return face.families.front();
  if (!MatchFace("sans-serif", false, false, &face) || face.families.empty()) return {};
  return face.families.front();
}

bool IsTrueTypeFileName(const std::string& fileName) {
  const std::string extension = PathExtension(fileName);
  return FontNameEquals(extension, ".ttf") || FontNameEquals(extension, ".ttc") || FontNameEquals(extension, ".otf");
}

std::string FirstTrueTypeFontFile() {
  std::vector<std::string> families;
  {
    std::lock_guard<std::mutex> lock(FontEngineLock());
    for (const FaceLocation& face : InstalledFaces())
      if (face.hasLatin && !face.families.empty() && IsTrueTypeFileName(face.path) &&
          (families.empty() || families.back() != face.families.front()))
        families.push_back(face.families.front());
  }
  for (const std::string& family : families) {
    std::string file;
    if (FindTrueTypeFontFile(family, &file) == 0 || !IsTrueTypeFileName(file)) continue;
    std::lock_guard<std::mutex> lock(FontEngineLock());
    std::vector<const FaceLocation*> faces = FacesOfFile(file);
    if (!faces.empty()) return faces.front()->path;
  }
  return {};
}

std::size_t InstalledFacesLookedAtOnThisThread() { return facesLookedAt; }
