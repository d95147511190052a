#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/dib.h"
#include "tests/support/bmp_file.h"
#include "tests/support/huge_pictures.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_dir.h"

namespace {

// A 24-bit bitmap of 30000 x 30000 pixels whose sizes all agree with the
// file, 2.7 GB of it (sparse, so the disk holds only the headers): the
// limit refuses it from its headers, without the file being read, whether
// the header is the 40-byte one or the longer form image editors write.
TEST(DibLoadTest, ABitmapOverThePixelLimitIsRefusedBeforeItsFileIsRead) {
  TempDir dir;
  constexpr std::uint64_t kSide = 30000;
  constexpr std::uint64_t kRows = kSide * ((kSide * 3 + 3) / 4 * 4);
  for (const std::uint32_t header_size : {40u, 124u}) {
    SCOPED_TRACE(header_size);
    const std::uint64_t rows_at = 14 + header_size;
    const std::uint64_t file_size = rows_at + kRows;
    std::string header(rows_at, '\0');
    header[0] = 'B';
    header[1] = 'M';
    PutLe(header, 2, file_size, 4);
    PutLe(header, 10, rows_at, 4);
    PutLe(header, 14, header_size, 4);
    PutLe(header, 18, kSide, 4);
    PutLe(header, 22, kSide, 4);
    PutLe(header, 26, 1, 2);
    PutLe(header, 28, 24, 2);
    PutLe(header, 34, kRows, 4);
    const std::string path = dir.Write("huge" + std::to_string(header_size) + ".bmp", header);
    std::filesystem::resize_file(path, file_size);

    const long before = PeakKilobytes();
    CDib picture;
    std::string error;
    EXPECT_FALSE(picture.Load(path, &error));
    EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
    EXPECT_LT(PeakKilobytes() - before, 256L * 1024);
  }

  CDib picture;
  std::string error;
  const std::string small = WriteBlankBmp(dir.path() + "small.bmp", 3, 2);
  EXPECT_TRUE(picture.Load(small, &error)) << error;
}

}  // namespace
