#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a run of bytes lies in a spill file.
struct FcSpillExtent {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// A temporary file that holds bytes an export has made but cannot write to
// its output yet (what comes before them in the file is not known until
// the end), so that they wait on the disk instead of in memory. Several
// threads may append at once: each takes its place at the end and writes
// there without waiting for the others. The file has no name once it is
// open, so that nothing is left behind, whatever ends the export.
class FcSpillFile {
 public:
  // In the folder (the system's temporary folder when empty); null when no
  // file can be made there.
  static std::shared_ptr<FcSpillFile> Create(const std::string& folder);
  FcSpillFile(const FcSpillFile&) = delete;
  FcSpillFile& operator=(const FcSpillFile&) = delete;
  ~FcSpillFile();

  // False, with the extent unset, when the write was refused.
  bool Append(const void* bytes, std::size_t n, FcSpillExtent& at);
  // The bytes of the extent passed to the consumer in pieces of at most a
  // megabyte; false when they could not all be read.
  template <typename Consumer>
  bool Read(const FcSpillExtent& extent, Consumer&& consume) {
    std::vector<std::uint8_t> piece;
    for (std::uint64_t done = 0; done < extent.size;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, extent.size - done));
      if (!ReadAt(extent.offset + done, n, piece)) return false;
      consume(piece.data(), n);
      done += n;
    }
    return true;
  }

 private:
  static constexpr std::uint64_t kReadPiece = std::uint64_t{1} << 20;

  explicit FcSpillFile(int descriptor) : descriptor_(descriptor) {}
  bool ReadAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& into);

  const int descriptor_;
  std::atomic<std::uint64_t> end_{0};
};
