#include "entities/blocks/image_paths.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "entities/blocks/raster_image.h"

namespace {

// The non-empty folder names of a path, split at "/", "\" and ":".
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::string name;
  for (const char c : folder) {
    if (c == '/' || c == '\\' || c == ':') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

// True for a saved path that the loader looks for from the drawing's
// folder: one with a folder in it that neither starts at the root nor
// names a drive. A bare file name is looked for along the search path.
bool IsRelativeImagePath(const std::string& savedPath) {
  const std::string path = WithSlashSeparators(savedPath);
  return path.find('/') != std::string::npos && !path.starts_with('/') && path.find(':') == std::string::npos;
}

// The folder as a full path with its trailing slash; an empty one is the
// working folder, as a drawing opened by a bare name has it.
std::string FullFolder(const std::string& folder) {
  std::error_code error;
  std::string full =
      (folder.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(folder, error)).string();
  if (error) return folder;
  if (!full.ends_with('/')) full += '/';
  return full;
}

bool SameFolder(const std::string& first, const std::string& second) {
  if (first == second) return true;
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

// True when the saved path, taken from the folder, leads to the file.
bool NamesFile(const std::string& folder, const std::string& savedPath, const std::string& file) {
  std::error_code error;
  return std::filesystem::equivalent(folder + WithSlashSeparators(savedPath), file, error) && !error;
}

// The path the found file is saved under in the folder: relative when
// that leads to it (folder names compare without regard to case, which
// this file system may not), else full; empty when neither fits.
std::string RebasedPath(const std::string& folder, const std::string& found) {
  const std::string relative = RelativeImagePath(folder, found);
  if (!relative.empty() && relative.size() <= FcRasterImageDef::kMaxPath && NamesFile(folder, relative, found)) {
    return relative;
  }
  return found.size() <= FcRasterImageDef::kMaxPath ? found : std::string();
}

}  // namespace

std::string RelativeImagePath(const std::string& folder, const std::string& file) {
  const std::vector<std::string> from = FolderNames(folder);
  const std::vector<std::string> to = FolderNames(PathDirectory(file));
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && EqualsNoCase(from[common], to[common])) ++common;
  if (common == 0) return {};
  std::string relative;
  for (std::size_t i = common; i < from.size(); ++i) relative += "../";
  if (relative.empty()) relative = "./";
  for (std::size_t i = common; i < to.size(); ++i) relative += to[i] + "/";
  return relative + PathFileName(file);
}

std::vector<FcImagePathChange> RebaseImagePaths(FcGraph& graph, const std::string& folder) {
  std::vector<FcImagePathChange> changes;
  const auto* dictionary = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
  if (dictionary == nullptr) return changes;
  const std::string target = FullFolder(folder);
  // An untitled drawing's relative paths came with definitions from other
  // drawings, and start from no folder of its own.
  const FcSystemVar& vars = graph.GetSysVars();
  if (vars.dwgtitled != 0 && SameFolder(FullFolder(vars.dwgprefix.str()), target)) return changes;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    auto* definition = dynamic_cast<FcRasterImageDef*>(dictionary->GetEntry(i).object);
    if (definition == nullptr || definition->GetResolvedPath().empty()) continue;
    const std::string saved = DiskPath(&graph, definition->GetFilePath());
    if (!IsRelativeImagePath(saved)) continue;
    std::error_code error;
    const std::string found = std::filesystem::absolute(definition->GetResolvedPath(), error).string();
    if (error || NamesFile(target, saved, found)) continue;
    const std::string rebased = RebasedPath(target, found);
    if (rebased.empty()) continue;
    const int codePage = graph.GetNamesCodePage();
    changes.push_back({definition, definition->GetFilePath(), codePage});
    definition->SetFilePath(StoredPath(&graph, rebased), codePage);
  }
  return changes;
}

void RestoreImagePaths(const std::vector<FcImagePathChange>& changes) {
  for (const FcImagePathChange& change : changes) change.definition->SetFilePath(change.savedPath, change.codePage);
}
