#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/dib.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

void PutLe(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The most memory the process has held so far, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A 24-bit bitmap of 30000 x 30000 pixels whose sizes all agree with the
// file, 2.7 GB of it (sparse, so the disk holds only the headers): the
// limit refuses it from its headers, without the file being read.
TEST(DibLoadTest, ABitmapOverThePixelLimitIsRefusedBeforeItsFileIsRead) {
  TempDir dir;
  constexpr std::uint64_t kSide = 30000;
  constexpr std::uint64_t kRows = kSide * ((kSide * 3 + 3) / 4 * 4);
  constexpr std::uint64_t kFileSize = 54 + kRows;
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  PutLe(header, 2, kFileSize, 4);
  PutLe(header, 10, 54, 4);
  PutLe(header, 14, 40, 4);
  PutLe(header, 18, kSide, 4);
  PutLe(header, 22, kSide, 4);
  PutLe(header, 26, 1, 2);
  PutLe(header, 28, 24, 2);
  PutLe(header, 34, kRows, 4);
  const std::string path = dir.Write("huge.bmp", header);
  std::filesystem::resize_file(path, kFileSize);

  const long before = PeakKilobytes();
  CDib picture;
  std::string error;
  EXPECT_FALSE(picture.Load(path, &error));
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
  EXPECT_LT(PeakKilobytes() - before, 256L * 1024);

  const std::string small = WriteBlankBmp(dir.path() + "small.bmp", 3, 2);
  EXPECT_TRUE(picture.Load(small, &error)) << error;
}

}  // namespace
