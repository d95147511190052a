#include "platform/temp_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

std::string CreateTempFile(const std::string& prefix, const std::string& folder) {
  std::string directory = folder;
  if (directory.empty()) {
    std::error_code error;
    directory = std::filesystem::temp_directory_path(error).string();
    if (error) return {};
  }
  if (directory.back() != '/') directory += '/';
  std::string pattern = directory + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  return name.data();
}

bool RemoveTempFile(const std::string& path) { return !path.empty() && std::remove(path.c_str()) == 0; }

unsigned NewDocumentMode() {
  constexpr unsigned kReadWriteAll = 0666;
  // Read where the system shows it: setting the mask to learn it would
  // change it for a moment under every other thread.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    unsigned mask = 0;
    if (std::sscanf(line.c_str() + 6, "%o", &mask) == 1) return kReadWriteAll & ~mask;
  }
  // The usual mask.
  return 0644;
}
