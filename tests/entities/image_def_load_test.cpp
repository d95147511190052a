#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "entities/raster_image.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/jpeg_file.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_dir.h"

namespace {

void PutLe(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Just over the definition's limit, far under the bitmap's own.
constexpr std::uint64_t kSide = 8193;

// A 24-bit BMP of kSide x kSide pixels whose sizes agree with the file, a
// sparse one that holds only its headers on disk.
std::string WriteHugeBmp(const TempDir& dir) {
  constexpr std::uint64_t kRows = kSide * ((kSide * 3 + 3) / 4 * 4);
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  PutLe(header, 2, 54 + kRows, 4);
  PutLe(header, 10, 54, 4);
  PutLe(header, 14, 40, 4);
  PutLe(header, 18, kSide, 4);
  PutLe(header, 22, kSide, 4);
  PutLe(header, 26, 1, 2);
  PutLe(header, 28, 24, 2);
  PutLe(header, 34, kRows, 4);
  const std::string path = dir.Write("huge.bmp", header);
  std::filesystem::resize_file(path, 54 + kRows);
  return path;
}

// A JPEG whose header claims kSide x kSide pixels, followed by enough
// (sparse) bytes that the picture could be held in them: the decoder
// would deliver every row.
std::string WriteHugeJpeg(const TempDir& dir) {
  const std::vector<std::uint8_t> picture =
      WithClaimedSide(CompressJpeg(8, 8, 1, std::vector<std::uint8_t>(64, 99)), static_cast<int>(kSide));
  const std::string path = dir.Write("huge.jpg", std::string(picture.begin(), picture.end()));
  std::filesystem::resize_file(path, kSide * kSide / 256);
  return path;
}

// A picture larger than a definition holds is refused from its header: it
// is never decoded into memory only to be dropped.
TEST(ImageDefLoadTest, APictureOverTheLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  RecordingFrameLink link;
  SetFrameLink(&link);
  for (const std::string& path : {WriteHugeBmp(dir), WriteHugeJpeg(dir)}) {
    SCOPED_TRACE(path);
    link.Clear();
    FcRasterImageDef definition;
    definition.SetFilePath(path);
    const long before = PeakKilobytes();
    EXPECT_FALSE(definition.Load(nullptr));
    EXPECT_LT(PeakKilobytes() - before, 64L * 1024);
    EXPECT_FALSE(definition.IsImageLoaded());
    const std::vector<std::string> lines = link.HistoryLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(std::to_string(kSide) + " x " + std::to_string(kSide)), std::string::npos)
        << lines.back();
  }
  SetFrameLink(nullptr);
}

}  // namespace
