/*
 * Answers questions about files and folders through std::filesystem and POSIX calls, and finds
 * files by name without regard to case. A path-list search splits the list into folders, walks the
 * file name one component at a time and asks FindEntry for each; the recursive listing filters
 * names by mask instead. Trouble in the file system comes back as false, an empty answer or a
 * shorter listing, because the error_code forms are used. The only state kept between calls is a
 * per-thread count of FindEntry calls.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/code_pages.h"
#include "core/paths.h"
#include "platform/folder_search_count.h"

namespace fs = std::filesystem;

namespace {

// The part of a search path that is looked at, as long as it always was.
constexpr std::size_t kMaxPathListLength = 4095;

// Folds A to Z alone, so the bytes of a multi-byte UTF-8 character pass unchanged and the locale
// has no say; accented letters match only in the same case.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The four-iterator form also compares lengths, so a name does not match a longer one that begins
// with it.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Names that differ only in case count as equivalent here, so std::sort may leave them in either
// order.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// Grows by one per FindEntry call, so looking for "sub/a.txt" adds up to two for one folder of the
// list.
thread_local std::size_t foldersLookedIn = 0;

// Follows symbolic links, so a link to a file counts as a file; a missing or unreachable path
// gives false.
bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The entry of the directory named like the component (exactly, or else
// without regard to case) that is of the wanted kind. Of several that differ
// only in case the smallest name wins, so the answer does not depend on the
// order the file system lists them in.
std::optional<fs::path> FindEntry(const fs::path& directory, const std::string& component, bool want_directory) {
  ++foldersLookedIn;
  auto is_wanted = [want_directory](const fs::path& p) { return want_directory ? IsDirectory(p) : IsRegularFile(p); };
  // The exact spelling goes first: a hit spares listing the folder and wins over names that differ
  // in case.
  fs::path exact = directory / component;
  if (is_wanted(exact)) return exact;
  std::optional<std::string> best;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    // The kind is checked here too, so a folder spelled almost like the wanted file cannot be
    // taken for it.
    if (!EqualIgnoringCase(name, component) || !is_wanted(it->path())) continue;
    // Compares bytes, where capitals come before small letters: of "FONT.txt" and "Font.txt" the
    // first wins.
    if (!best || name < *best) best = name;
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

// Resolves a relative file name, which may have several components, below
// the directory without regard to case.
std::optional<fs::path> ResolveIgnoringCase(const fs::path& directory, const std::string& file_name) {
  fs::path current = directory;
  fs::path relative(file_name);
  for (auto it = relative.begin(); it != relative.end(); ++it) {
    std::string component = it->string();
    if (component.empty()) continue;
    bool last = std::next(it) == relative.end();
    std::optional<fs::path> found = FindEntry(current, component, !last);
    if (!found) return std::nullopt;
    current = *found;
  }
  // Needed for a name such as "fonts/": the slash yields an empty last component, so "fonts" was
  // looked up as a folder and must not be returned as a file.
  if (!IsRegularFile(current)) return std::nullopt;
  return current;
}

// Matches greedily and goes back only to the latest star. For "a*b" and "acbb" the star first
// takes nothing, then "c", then "cb", after which the last "b" fits and both strings are used up.
bool WildcardMatches(const std::string& mask, const std::string& name) {
  std::size_t m = 0;
  std::size_t n = 0;
  std::size_t star = std::string::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_name = n;
    } else if (star != std::string::npos) {
      // Lets the star take one more character and resumes the mask just after it.
      m = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // With the name used up only stars may remain: "a*" takes "a", "a?" does not.
  return m == mask.size();
}

// Masks keep their old meaning: "*.*" is every file, and "name.*" takes
// "name" without an extension too.
bool MaskMatches(const std::string& mask, const std::string& name) {
  if (WildcardMatches(mask, name)) return true;
  return mask.size() >= 2 && mask.ends_with(".*") && WildcardMatches(mask.substr(0, mask.size() - 2), name);
}

}  // namespace

std::size_t FoldersLookedInOnThisThread() { return foldersLookedIn; }

bool FileExists(const std::string& path) { return !path.empty() && IsRegularFile(path); }

bool IsWriteProtected(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Looked at before access, which for root grants writing whatever the permission bits say.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // A read-only disk refuses every file on it; that is the disk's doing,
  // not the file's.
  return ::access(path.c_str(), W_OK) != 0 && errno != EROFS;
}

std::string ReplacedFile(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the link itself; plain status would describe the file it leads to.
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  // Follows the whole chain of links and fails when it ends nowhere or runs in a circle.
  const fs::path resolved = fs::canonical(path, error);
  return error ? path : resolved.string();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  // Without an error the "no" stands; only a failed comparison falls back to comparing paths.
  if (!error) return false;
  // A second code, since a successful call clears the one it is given and would hide a failure of
  // the first.
  std::error_code otherError;
  // Resolves the part that exists and tidies the rest: with neither "x" nor "a" present,
  // "/tmp/x/../a" equals "/tmp/a".
  const fs::path first = fs::weakly_canonical(a, error);
  const fs::path second = fs::weakly_canonical(b, otherError);
  return !error && !otherError && first == second;
}

bool DirectoryExists(const std::string& path) {
  std::string trimmed = path;
  // Drops one slash at most, and leaves the root folder "/" whole.
  if (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return !trimmed.empty() && IsDirectory(trimmed);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) : std::string("/");
}

std::string TypedPathInFolder(std::string_view typed, std::string_view folder) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  typed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  // The slash after "~" is kept as the separator. A name like "~old" is not expanded and goes to
  // PathInFolder.
  if (typed == "~" || typed.starts_with("~/")) return HomeFolder() + std::string(typed.substr(1));
  return PathInFolder(typed, folder);
}

// Both outputs are written only on success.
bool GetFileTimeAndSize(const std::string& path, std::chrono::system_clock::time_point* creation_time,
                        std::uint64_t* size) {
  struct statx info {};
  if (path.empty() || statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &info) != 0)
    return false;
  if (!S_ISREG(info.stx_mode)) return false;
  // The mask tells which fields were really filled in, so the birth time is used only where it was
  // reported.
  const struct statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  *creation_time =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
  *size = info.stx_size;
  return true;
}

bool FindFileInPathList(const std::string& path_list, std::string* full_path, const std::string& file_name) {
  if (path_list.empty() || file_name.empty()) return false;
  const std::string list(WholeCharactersWithin(path_list, kMaxPathListLength, kUtf8CodePage));
  std::size_t position = 0;
  while (position < list.size()) {
    std::size_t end = list.find_first_of(",;", position);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(position, end - position);
    // In "a;;b" the second entry is empty, so "b" is not searched. A separator at the very end
    // ends the loop instead.
    if (entry.empty()) return false;
    if (std::optional<fs::path> found = ResolveIgnoringCase(entry, file_name)) {
      *full_path = found->string();
      return true;
    }
    position = end + 1;
  }
  return false;
}

void FindFilesRecursive(const std::string& directory, const std::string& mask, bool recurse,
                        std::vector<std::string>* paths) {
  std::string prefix = directory;
  // An empty directory becomes "/", the root folder.
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<std::string> files;
  std::vector<std::string> subdirectories;
  std::error_code error;
  for (fs::directory_iterator it(prefix, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (IsRegularFile(it->path())) {
      if (MaskMatches(mask, name)) files.push_back(name);
      continue;
    }
    // A linked directory may lead back up the tree; it is not followed.
    std::error_code link_error;
    if (IsDirectory(it->path()) && !it->is_symlink(link_error)) subdirectories.push_back(name);
  }
  // Directory listings come in no set order, so sorting makes the result repeatable; a folder's
  // own files precede those of its subdirectories.
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  for (const std::string& name : files) paths->push_back(prefix + name);
  if (!recurse) return;
  std::sort(subdirectories.begin(), subdirectories.end(), LessIgnoringCase);
  // The mask applies to files alone; a subdirectory is entered whatever its name.
  for (const std::string& name : subdirectories) FindFilesRecursive(prefix + name, mask, true, paths);
}

// Of "a\r\nb" the first call takes "a" and the carriage return; the next skips the line feed and
// returns "b".
std::string ReadTextLine(std::FILE* file) {
  auto ends_line = [](int c) { return c == 0 || c == '\n' || c == '\r'; };
  // Kept as an int so that the byte 0xFF stays distinct from EOF.
  int c = std::getc(file);
  while (c != EOF && ends_line(c)) c = std::getc(file);
  std::string line;
  while (c != EOF && !ends_line(c)) {
    line += static_cast<char>(c);
    c = std::getc(file);
  }
  return line;
}
