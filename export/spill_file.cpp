#include "export/spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/temp_files.h"

std::shared_ptr<FcSpillFile> FcSpillFile::Create(const std::string& folder) {
  const std::string path = CreateTempFile(".spill.", folder);
  if (path.empty()) return nullptr;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  RemoveTempFile(path);
  if (descriptor < 0) return nullptr;
  return std::shared_ptr<FcSpillFile>(new FcSpillFile(descriptor));
}

FcSpillFile::~FcSpillFile() { ::close(descriptor_); }

bool FcSpillFile::Append(const void* bytes, std::size_t n, FcSpillExtent& at) {
  // The place is taken first: a write that fails leaves a gap no extent
  // points into.
  const std::uint64_t offset = end_.fetch_add(n);
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t done = 0; done < n;) {
    const ssize_t written = ::pwrite(descriptor_, p + done, n - done, static_cast<off_t>(offset + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  at = {offset, n};
  return true;
}

bool FcSpillFile::ReadAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& into) {
  into.resize(n);
  for (std::size_t done = 0; done < n;) {
    const ssize_t read = ::pread(descriptor_, into.data() + done, n - done, static_cast<off_t>(offset + done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    done += static_cast<std::size_t>(read);
  }
  return true;
}
