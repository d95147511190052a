#pragma once

#include <filesystem>
#include <string>

// The program's working folder for as long as this lives, the one before
// after it.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : started_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(started_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path started_;
};
