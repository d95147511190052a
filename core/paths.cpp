/*
 * Takes file paths apart and puts them together purely as text, without looking at the disk. The
 * functions that return or replace a part share Split, which settles the separators first and then
 * cuts after the last slash.
 */
#include "core/paths.h"

#include <algorithm>
#include <filesystem>

namespace {

struct SplitPath {
  std::string directory;
  std::string title;
  std::string extension;
};

// Only the name after the last slash goes through std::filesystem, whose stem and extension split
// at the last dot: "a/b.tar.gz" gives "a/", "b.tar" and ".gz". Joining the three gives the slashed
// path again.
SplitPath Split(std::string_view path) {
  const std::string slashed = WithSlashSeparators(path);
  const std::size_t slash = slashed.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::filesystem::path name(slashed.substr(nameStart));
  return {slashed.substr(0, nameStart), name.stem().string(), name.extension().string()};
}

}  // namespace

std::string WithSlashSeparators(std::string_view path) {
  std::string slashed(path);
  if (slashed.find('/') == std::string::npos) std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}

std::string PathDirectory(std::string_view path) { return Split(path).directory; }

std::string PathFileName(std::string_view path) {
  SplitPath parts = Split(path);
  return parts.title + parts.extension;
}

std::string PathFileTitle(std::string_view path) { return Split(path).title; }

std::string PathExtension(std::string_view path) { return Split(path).extension; }

std::string PathWithoutExtension(std::string_view path, std::string_view suffix) {
  SplitPath parts = Split(path);
  return parts.directory + parts.title + std::string(suffix);
}

std::string PathInFolder(std::string_view typed, std::string_view folder) {
  if (typed.empty() || typed.front() == '/' || folder.empty()) return std::string(typed);
  std::string path(folder);
  // back() needs a non-empty string, which the return above for an empty folder ensures.
  if (path.back() != '/') path += '/';
  return path + std::string(typed);
}
