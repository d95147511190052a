/*
 * Turns an errno value into a phrase for the user, grouping codes with the same meaning and
 * leaving the rest to strerror.
 */
#include "platform/write_error_text.h"

#include <cerrno>
#include <cstring>

std::string WriteErrorText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "there is no space left on the disk";
    case EACCES:
    case EPERM:
      return "you have no permission to write there";
    case EROFS:
      return "the disk is read-only";
    case EFBIG:
      return "the file would be larger than the system allows";
    case ENOENT:
    case ENOTDIR:
      return "the folder does not exist";
    case EISDIR:
      return "a folder has that name";
    case ENAMETOOLONG:
      return "the name is too long";
    // Zero means no error number was recorded, and strerror would describe it as success.
    case 0:
      return "the file could not be written";
    default:
      return std::strerror(error);
  }
}
