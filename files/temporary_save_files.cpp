#include "files/temporary_save_files.h"

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/paths.h"

namespace {

constexpr std::string_view kMark = ".kovra-";

// Of the target's name, the temporary name keeps only its start: the marks
// around it would push a name as long as the folder allows past that
// length, and no save to it could succeed.
constexpr std::size_t kKeptNameBytes = 64;

// The name's first bytes, not cutting a character of several bytes apart.
std::string StartOfName(const std::string& name) {
  if (name.size() <= kKeptNameBytes) return name;
  std::size_t end = kKeptNameBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// The process number in a name of the form ".<name>.kovra-<process>-<number>",
// or 0 for any other name.
pid_t ProcessOfTemporaryName(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return 0;
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + kMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  const std::string_view process = rest.substr(0, dash);
  const std::string_view number = rest.substr(dash + 1);
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(process.data(), process.data() + process.size(), pid);
  if (error != std::errc() || end != process.data() + process.size() || pid <= 0) return 0;
  return pid;
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string TemporaryPathBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return PathDirectory(path) + "." + StartOfName(PathFileName(path)) + std::string(kMark) + std::to_string(::getpid()) +
         "-" + std::to_string(counter++);
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(std::filesystem::path(folder.empty() ? "." : folder), error);
  int removed = 0;
  while (!error && entries != std::filesystem::directory_iterator()) {
    const std::filesystem::directory_entry& entry = *entries;
    const pid_t pid = ProcessOfTemporaryName(entry.path().filename().native());
    std::error_code ignored;
    if (pid != 0 && pid != ::getpid() && entry.is_regular_file(ignored) && ProcessIsGone(pid) &&
        std::filesystem::remove(entry.path(), ignored)) {
      ++removed;
    }
    entries.increment(error);
  }
  return removed;
}
