#include "files/autosave_files.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/paths.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "platform/processes.h"
#include "platform/replacing_file.h"
#include "platform/program_settings.h"

namespace {

// In bytes, as the file systems here take them.
constexpr std::size_t kLongestFileName = 255;

// The files a program owns in the autosave folder are named
// "<title>-<pid>-<number><extension>".
struct OwnedName {
  std::string title;
  std::string extension;
};

constexpr const char* kNoteExtension = ".named";

OwnedName UntitledAutosaveName() {
  const std::string& name = GetProgramSettings().autosave_file_name;
  return {PathFileTitle(name), PathExtension(name)};
}

OwnedName AutosaveNoteName() { return {UntitledAutosaveName().title, kNoteExtension}; }

std::string OwnFileName(const OwnedName& name, int number) {
  return GetProgramSettings().autosave_directory + name.title + "-" + std::to_string(CurrentProcessId()) + "-" +
         std::to_string(number) + name.extension;
}

bool ParseNumber(std::string_view text, long& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The process id in a file name of the pattern; 0 for any other name.
long OwnerOf(const std::string& fileName, const OwnedName& pattern) {
  const std::string prefix = pattern.title + "-";
  if (fileName.size() <= prefix.size() + pattern.extension.size()) return 0;
  if (!fileName.starts_with(prefix) || !fileName.ends_with(pattern.extension)) return 0;
  const std::string_view middle = std::string_view(fileName).substr(
      prefix.size(), fileName.size() - prefix.size() - pattern.extension.size());
  const std::size_t dash = middle.find('-');
  long pid = 0;
  long number = 0;
  if (dash == std::string_view::npos || !ParseNumber(middle.substr(0, dash), pid) ||
      !ParseNumber(middle.substr(dash + 1), number)) {
    return 0;
  }
  return pid;
}

// The files of the pattern in the autosave folder whose program has ended,
// oldest first.
std::vector<std::string> OrphanedFiles(const OwnedName& pattern) {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(GetProgramSettings().autosave_directory, error);
  if (error) return {};
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    const long owner = OwnerOf(entry.path().filename().string(), pattern);
    if (owner == 0 || owner == CurrentProcessId() || ProcessIsRunning(owner)) continue;
    const auto written = entry.last_write_time(error);
    if (!error) found.emplace_back(written, entry.path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [written, path] : found) paths.push_back(std::move(path));
  return paths;
}

// The program writes its DXF copies whole, each ending with its EOF group:
// one without it was cut short, and a drawing recovered from part of it
// would stand for the whole drawing and lose the rest when saved.
bool DxfCopyCutShort(const std::string& autosave) {
  if (DetectDrawingFileKind(autosave) == FcFileKind::kDwg) return false;
  constexpr std::streamoff kTail = 16;
  std::ifstream in(autosave, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size <= 0) return true;
  std::string tail(static_cast<std::size_t>(std::min(size, kTail)), '\0');
  in.seekg(size - static_cast<std::streamoff>(tail.size()));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return !in || tail.find("EOF") == std::string::npos;
}

}  // namespace

std::string NamedAutosavePath(const std::string& drawingPath) {
  const std::string extension = PathExtension(drawingPath);
  const std::string title = PathFileTitle(drawingPath);
  std::string name = (extension == ".dwg" ? title : title + extension) + ".sv$";
  // A name the file system refuses would leave the drawing without a copy.
  if (name.size() > kLongestFileName) name = title + ".sv$";
  return PathDirectory(drawingPath) + name;
}

int NextUntitledAutosaveNumber() {
  static std::atomic<int> next{1};
  return next++;
}

std::string UntitledAutosavePath(int number) { return OwnFileName(UntitledAutosaveName(), number); }

std::string AutosaveNotePath(int number) { return OwnFileName(AutosaveNoteName(), number); }

std::vector<std::string> OrphanedUntitledAutosaves() { return OrphanedFiles(UntitledAutosaveName()); }

bool WriteAutosaveNote(const std::string& notePath, const std::string& drawingPath,
                       const std::string& autosavePath) {
  if (drawingPath.find('\n') != std::string::npos || autosavePath.find('\n') != std::string::npos) return false;
  // A note cut short by a full disk, or lost to a crash, would name a copy
  // that is not there; the note before it, whole, stays instead.
  FcReplacingFile note(FcReplacingFile::Durability::kSynced);
  if (!note.Open(notePath)) return false;
  note.Write(drawingPath + '\n' + autosavePath + '\n');
  return note.Commit();
}

std::vector<LeftAutosave> OrphanedNamedAutosaves() {
  std::vector<LeftAutosave> left;
  for (const std::string& notePath : OrphanedFiles(AutosaveNoteName())) {
    LeftAutosave entry{{}, {}, notePath};
    std::ifstream note(notePath, std::ios::binary);
    std::getline(note, entry.drawing);
    std::getline(note, entry.autosave);
    if (!note || entry.drawing.empty() || entry.autosave.empty()) {
      std::error_code error;
      std::filesystem::remove(notePath, error);
      continue;
    }
    left.push_back(std::move(entry));
  }
  return left;
}

bool AutosaveIsNewer(const std::string& autosave, const std::string& drawingPath) {
  std::error_code error;
  const auto copyWritten = std::filesystem::last_write_time(autosave, error);
  if (error || !std::filesystem::is_regular_file(autosave, error)) return false;
  const auto drawingWritten = std::filesystem::last_write_time(drawingPath, error);
  return error || copyWritten > drawingWritten;
}

FcOpenResult RecoverAutosave(FcGraph& graph, const std::string& autosave, const std::string& drawingPath) {
  if (DxfCopyCutShort(autosave)) return FcOpenResult::kReadError;
  FcSystemVar& vars = graph.GetSysVars();
  const std::string name = drawingPath.empty() ? vars.dwgname.str() : PathFileName(drawingPath);
  const std::string prefix = drawingPath.empty() ? vars.dwgprefix.str() : PathDirectory(drawingPath);
  const short titled = drawingPath.empty() ? vars.dwgtitled : short{1};
  const FcFileKind kind = drawingPath.empty() ? graph.GetFileKind() : DetectDrawingFileKind(drawingPath);
  const FcOpenResult result = OpenDrawing(graph, autosave, false, nullptr);
  if (result != FcOpenResult::kDone) return result;
  vars.SetDwgName(name);
  vars.SetDwgPrefix(prefix);
  vars.dwgtitled = titled;
  graph.SetFileKind(kind);
  vars.Modified = 1;
  if (GetProgramSettings().save_time > 0) vars.AutosaveState = 1;
  return result;
}
