/*
 * Hands out space at the end of an unnamed temporary file: Append reserves a range and fills it,
 * and the extent it sets is what later reads go by.
 */
#include "export/spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/positioned_io.h"
#include "platform/temp_files.h"

std::shared_ptr<FcSpillFile> FcSpillFile::Create(const std::string& folder) {
  const std::string path = CreateTempFile(".spill.", folder);
  if (path.empty()) return nullptr;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // The name goes at once, even when open failed; the open descriptor keeps the data reachable
  // until the destructor closes it.
  RemoveTempFile(path);
  if (descriptor < 0) return nullptr;
  return std::shared_ptr<FcSpillFile>(new FcSpillFile(descriptor));
}

FcSpillFile::~FcSpillFile() { ::close(descriptor_); }

bool FcSpillFile::Append(const void* bytes, std::size_t n, FcSpillExtent& at) {
  // The place is taken first: a write that fails leaves a gap no extent
  // points into.
  const std::uint64_t offset = end_.fetch_add(n);
  if (!WriteAllAt(descriptor_, bytes, n, static_cast<std::int64_t>(offset))) return false;
  at = {offset, n};
  return true;
}

bool FcSpillFile::ReadAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& into) {
  into.resize(n);
  return ReadAllAt(descriptor_, into.data(), n, static_cast<std::int64_t>(offset));
}
