#include "platform/write_refusal.h"

#include <unistd.h>

#include <cerrno>

#include "core/paths.h"
#include "platform/file_system.h"
#include "platform/write_error_text.h"

std::string WriteRefusal(const std::string& path) {
  if (IsWriteProtected(path)) return "the file is write-protected and was left as it is";
  const std::string folder = PathDirectory(path);
  // A save writes a new file beside the old one and renames it over it, so
  // the folder must take new names even where the file itself may be
  // written.
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) return {};
  switch (errno) {
    case EROFS:
      return WriteErrorText(EROFS);
    case EACCES:
    case EPERM:
      return "you have no permission to write in its folder";
    default:
      return {};
  }
}
