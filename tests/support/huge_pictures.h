#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/jpeg_file.h"
#include "tests/support/temp_dir.h"

// Picture files of more pixels than an image definition holds, whose
// headers agree with their sizes; sparse, so that the disk holds little.

// Writes the value's `width` low bytes at the offset, lowest first.
inline void PutLe(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Just over the definition's limit, far under the bitmap's own.
inline constexpr std::uint64_t kHugeSide = 8193;

// A 24-bit BMP of kHugeSide x kHugeSide pixels whose sizes agree with the
// file, a sparse one that holds only its headers on disk.
inline std::string WriteHugeBmp(const TempDir& dir) {
  constexpr std::uint64_t kRows = kHugeSide * ((kHugeSide * 3 + 3) / 4 * 4);
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  PutLe(header, 2, 54 + kRows, 4);
  PutLe(header, 10, 54, 4);
  PutLe(header, 14, 40, 4);
  PutLe(header, 18, kHugeSide, 4);
  PutLe(header, 22, kHugeSide, 4);
  PutLe(header, 26, 1, 2);
  PutLe(header, 28, 24, 2);
  PutLe(header, 34, kRows, 4);
  const std::string path = dir.Write("huge.bmp", header);
  std::filesystem::resize_file(path, 54 + kRows);
  return path;
}

// A JPEG whose header claims kHugeSide x kHugeSide pixels, followed by
// enough (sparse) bytes that the picture could be held in them: the
// decoder would deliver every row.
inline std::string WriteHugeJpeg(const TempDir& dir) {
  const std::vector<std::uint8_t> picture =
      WithClaimedSide(CompressJpeg(8, 8, 1, std::vector<std::uint8_t>(64, 99)), static_cast<int>(kHugeSide));
  const std::string path = dir.Write("huge.jpg", std::string(picture.begin(), picture.end()));
  std::filesystem::resize_file(path, kHugeSide * kHugeSide / 256);
  return path;
}
