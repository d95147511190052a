#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Points the user's home folder (HOME) at the folder for the life of the
// scope; the variable is as it was afterwards.
class HomeFolderScope {
 public:
  explicit HomeFolderScope(const std::string& folder) {
    if (const char* home = std::getenv("HOME")) saved_ = home;
    setenv("HOME", folder.c_str(), 1);
  }
  ~HomeFolderScope() {
    if (saved_) setenv("HOME", saved_->c_str(), 1);
    else unsetenv("HOME");
  }
  HomeFolderScope(const HomeFolderScope&) = delete;
  HomeFolderScope& operator=(const HomeFolderScope&) = delete;

 private:
  std::optional<std::string> saved_;
};
