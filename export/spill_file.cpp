#include "export/spill_file.h"

#include "platform/temp_files.h"

std::shared_ptr<FcSpillFile> FcSpillFile::Create(const std::string& folder) {
  const std::string path = CreateTempFile(".spill.", folder);
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "w+b");
  RemoveTempFile(path);
  if (file == nullptr) return nullptr;
  return std::shared_ptr<FcSpillFile>(new FcSpillFile(file));
}

FcSpillFile::~FcSpillFile() { std::fclose(file_); }

bool FcSpillFile::Append(const void* bytes, std::size_t n, FcSpillExtent& at) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (fseeko(file_, static_cast<off_t>(end_), SEEK_SET) != 0) return false;
  if (std::fwrite(bytes, 1, n, file_) != n) return false;
  at = {end_, n};
  end_ += n;
  return true;
}

bool FcSpillFile::ReadAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& into) {
  const std::lock_guard<std::mutex> lock(mutex_);
  into.resize(n);
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(into.data(), 1, n, file_) == n;
}
