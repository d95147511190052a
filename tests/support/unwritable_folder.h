#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

// Takes the write permission from a folder (mode 0500) for the life of the
// scope, so that its files may be read but no file made or renamed there.
// Root writes there all the same: Bites() says whether this process is
// kept out, found by trying to make a file there.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  ~UnwritableFolder() {
    std::error_code error;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  bool Bites() const {
    const std::string probe = folder_ + "/probe";
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (file == nullptr) return true;
    std::fclose(file);
    std::remove(probe.c_str());
    return false;
  }

 private:
  std::string folder_;
};
