#include "platform/replacing_file.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "platform/file_system.h"
#include "platform/temp_files.h"
#include "platform/write_error_text.h"
#include "platform/write_refusal.h"

namespace {

namespace fs = std::filesystem;

// The stream's own buffer, given to it: the C library sizes one it makes
// itself by the file system's block, and a large export then went to the
// system in hundreds of thousands of 4 KB writes.
constexpr std::size_t kStreamBuffer = std::size_t{1} << 16;

// A replaced file keeps the permissions of the one it replaces; a new one
// gets those of any other new document, which the temporary file, private
// to its owner, does not have.
void SetPermissionsFor(const std::string& target, const std::string& replacement) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  const fs::perms perms =
      !error && fs::is_regular_file(status) ? status.permissions() : static_cast<fs::perms>(NewDocumentMode());
  fs::permissions(replacement, perms, error);
}

}  // namespace

FcReplacingFile::~FcReplacingFile() { Abandon(); }

bool FcReplacingFile::Open(const std::string& path) {
  Abandon();
  failed_ = false;
  failure_.clear();
  if (path.empty()) {
    Fail("no file was named");
    return false;
  }
  std::error_code error;
  target_ = ReplacedFile(path);
  const fs::file_status status = fs::status(target_, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    file_ = std::fopen(target_.c_str(), "wb");
  } else {
    // A file the user protected against writing is not replaced: renaming
    // over it would change it behind their back, as a save would not. A
    // read-only disk or a folder that takes no new file is named as such.
    const std::string refusal = WriteRefusal(target_);
    if (!refusal.empty()) {
      Fail(refusal);
      return false;
    }
    const std::string folder = PathDirectory(target_);
    // A hidden name, so that folder listings do not show a half-written file.
    std::string prefix = PathFileName(target_);
    prefix.insert(prefix.begin(), '.');
    prefix += '.';
    temporary_ = CreateTempFile(prefix, folder.empty() ? "." : folder);
    if (temporary_.empty()) {
      Fail(errno);
      return false;
    }
    file_ = std::fopen(temporary_.c_str(), "wb");
  }
  if (file_ == nullptr) {
    Fail(errno);
    Abandon();
    return false;
  }
  if (buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kStreamBuffer);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kStreamBuffer);
  return true;
}

void FcReplacingFile::Write(std::string_view bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

bool FcReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  bool written = !failed_;
  if (written && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) {
    Fail(errno);
    written = false;
  }
  // A crash, or a disk that refuses the bytes only when they go to it,
  // would otherwise leave the target empty after a rename that worked.
  if (written && durability_ == Durability::kSynced && !temporary_.empty() && ::fsync(::fileno(file_)) != 0) {
    Fail(errno);
    written = false;
  }
  if (std::fclose(file_) != 0 && written) {
    Fail(errno);
    written = false;
  }
  file_ = nullptr;
  if (temporary_.empty()) return written;
  if (written) {
    SetPermissionsFor(target_, temporary_);
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) Fail(error.value());
    written = !error;
  }
  if (!written) RemoveTempFile(temporary_);
  temporary_.clear();
  return written;
}

void FcReplacingFile::Fail(int error) { Fail(WriteErrorText(error)); }

void FcReplacingFile::Fail(const std::string& text) {
  failed_ = true;
  if (failure_.empty()) failure_ = text;
}

void FcReplacingFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) RemoveTempFile(temporary_);
  temporary_.clear();
}
